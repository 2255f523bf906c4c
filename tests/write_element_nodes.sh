#!/usr/bin/env bash
# Element types without a fixed node count hold as many nodes as the file
# they were read from gave them. WRITE puts every one of them into the
# element's GELMNT1 record, four to a continuation card with zeros padding
# the last, also when the record is longer than the writer's value buffer;
# and a READ of the written file gives the same element back.
source "$(dirname "$0")/common.bash"

e() { printf '%16.8E' "$1"; }

# interface_file TYPE NODES: T1.FEM with max(NODES, 2) nodes, a beam 7 from
# node 1 to 2 and element 100 of TYPE on nodes 1..NODES.
interface_file() {
  local type="$1" nodes="$2" total k
  total=$((nodes > 2 ? nodes : 2))
  {
    echo "IDENT   $(e 1)$(e 1)$(e 3)$(e 0)"
    for ((k = 1; k <= total; ++k)); do echo "GNODE   $(e "$k")$(e "$k")$(e 6)$(e 123456)"; done
    for ((k = 1; k <= total; ++k)); do echo "GCOORD  $(e "$k")$(e "$k")$(e $((k % 7)))$(e 0)"; done
    echo "GELMNT1 $(e 7)$(e 1)$(e 15)$(e 0)"
    echo "        $(e 1)$(e 2)$(e 0)$(e 0)"
    echo "GELMNT1 $(e 100)$(e 2)$(e "$type")$(e 0)"
    for ((k = 1; k <= nodes; k += 4)); do
      local card="        " j
      for ((j = k; j < k + 4; ++j)); do card+="$(e $((j <= nodes ? j : 0)))"; done
      echo "$card"
    done
    echo "IEND    $(e 0)$(e 0)$(e 0)$(e 0)"
  } >T1.FEM
}

# element_cards FILE TYPE: the continuation cards of the GELMNT1 record of
# TYPE in FILE, one line each, the four values as integers.
element_cards() {
  awk -v type="$2" '
    function v(k) { return substr($0, 9 + 16 * k, 16) + 0 }
    inside && substr($0, 1, 8) != "        " { exit }
    inside { print v(0), v(1), v(2), v(3) }
    substr($0, 1, 8) == "GELMNT1 " && v(2) == type { inside = 1 }
  ' "$1"
}

# The cards a record with nodes 1..N must have: ceil(N / 4) of them.
expected_cards() {
  local n="$1" k j line
  for ((k = 1; k <= n; k += 4)); do
    line=""
    for ((j = k; j < k + 4; ++j)); do line+="$((j <= n ? j : 0)) "; done
    echo "${line% }"
  done
}

# type:node count. PILS and AXIS above their nominal count (the PILS one
# past the 599-value buffer), AXDA below it, AXIS at it.
cases="45:250 16:3 17:1 16:2 45:1"
for c in $cases; do
  IFS=: read -r type nodes <<<"$c"
  what="type $type with $nodes nodes"
  rm -f ./*
  interface_file "$type" "$nodes"
  printf 'READ\n \nNEW\n1\nWRITE NO-OPTIMIZATION 3\n' >RW.JNL
  run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RW
  [ "$code" -eq 0 ] || fail "$what: exit code $code"
  has out.txt "2 BASIC ELEMENTS READ" || fail "$what: the file was not read whole"
  [ -f T3.FEM ] || fail "$what: no T3.FEM"
  want=$(expected_cards "$nodes")
  got=$(element_cards T3.FEM "$type")
  [ "$got" = "$want" ] || fail "$what: GELMNT1 cards
$got
instead of
$want"

  # The written file read into a new model and written again: the same
  # element record.
  read_again "$what" 2
  again=$(element_cards T4.FEM "$type")
  [ "$again" = "$want" ] || fail "$what: read back as
$again"
done
echo "PASS"
