#!/usr/bin/env bash
# READ takes every element type the type tables know, but the interface
# file has no property reference record for some of them (the plane types
# among them, in a space model and in a plane one). WRITE of a model read
# with one such element names the element and its type, leaves no new
# interface file (an older one of the name stays as it was), stops the
# command file there and ends the run with exit code 1: a failed output,
# not a program fault.
source "$(dirname "$0")/common.bash"

# interface_file TYPE NODES: T1.FEM with four nodes, a beam 7 from node 1
# to 2 and element 100 of TYPE on the first NODES nodes.
interface_file() {
  local type="$1" nodes="$2" k
  e() { printf '%16.8E' "$1"; }
  {
    echo "IDENT   $(e 1)$(e 1)$(e 3)$(e 0)"
    for k in 1 2 3 4; do echo "GNODE   $(e "$k")$(e "$k")$(e 6)$(e 123456)"; done
    for k in 1 2 3 4; do echo "GCOORD  $(e "$k")$(e "$k")$(e $((k % 2)))$(e 0)"; done
    echo "GELMNT1 $(e 7)$(e 1)$(e 15)$(e 0)"
    echo "        $(e 1)$(e 2)$(e 0)$(e 0)"
    local list=(0 0 0 0)
    for ((k = 0; k < nodes; ++k)); do list[k]=$((k + 1)); done
    echo "GELMNT1 $(e 100)$(e 2)$(e "$type")$(e 0)"
    echo "        $(e "${list[0]}")$(e "${list[1]}")$(e "${list[2]}")$(e "${list[3]}")"
    echo "IEND    $(e 0)$(e 0)$(e 0)$(e 0)"
  } >T1.FEM
}

# type, node count, write mode (3DIMENSIONAL or 2DIMENSIONAL)
cases="2:2:3 5:4:3 22:2:3 46:2:3 47:1:3 51:2:3 52:4:3 2:2:2 46:2:2 47:1:2"
for c in $cases; do
  IFS=: read -r type nodes dim <<<"$c"
  what="type $type in a ${dim}-dimensional write"
  rm -f ./*
  interface_file "$type" "$nodes"
  echo "AN OLDER FILE" >T3.FEM
  printf 'READ\n \nNEW\n1\nSET WRITE-MODE %sDIMENSIONAL\nEND\nWRITE NO-OPTIMIZATION 3\nNODE 77 1 1 1\nEND\nEND\n' \
    "$dim" >RW.JNL
  before=$(ls -A)
  run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RW
  [ "$code" -eq 1 ] || fail "$what: exit code $code"
  has out.txt "2 BASIC ELEMENTS READ" || fail "$what: the file was not read whole"
  has out.txt "SYSTEM ERROR" && fail "$what: a system error"
  has out.txt "ELEMENT TYPE $(printf '%6d' "$type") IS NOT IMPLEMENTED" || fail "$what: the type is not named"
  has out.txt "ELEMENT      100 CAN NOT BE WRITTEN" || fail "$what: the element is not named"
  write_stopped "$what" T3.FEM "NODE 77"
  # The new model's files, the message log and the output: nothing else,
  # no part of the interface file under another name.
  after=$(ls -A | grep -vxE '(M|NEW)\.(MOD|JNL)|BELMOKAR\.MLG|out\.txt')
  [ "$after" = "$before" ] || fail "$what: files left behind: $(ls -A | tr '\n' ' ')"
done
echo "PASS"
