#!/usr/bin/env bash
# READ in unattended runs: a whole interface file replaces the model with a
# new model file; a damaged one (a record that names a node the file does
# not have, a value that is no number, an integer beyond the 32-bit range)
# and a truncated one (no IEND) leave the model before READ as it was, in
# its own file, and the run ends with exit code 1. The messages name the
# record, its line and the value, and give no counts of a read that is not
# kept.
source "$(dirname "$0")/common.bash"

# The interface file T1.FEM: two nodes and a beam between them, card
# images as the writer writes them; $1 "damaged" makes the beam's second
# node 9, "garbled" spoils the digits of that value, "overflowing" puts
# 4.29E9, beyond the 32-bit integers, in the beam's integer value 4,
# "truncated" leaves IEND out.
interface_file() {
  local second="2.00000000E+00" fourth="0.00000000E+00"
  [ "${1:-}" = damaged ] && second="9.00000000E+00"
  [ "${1:-}" = garbled ] && second="2.000O0000E+00"
  [ "${1:-}" = overflowing ] && fourth="4.29000000E+09"
  {
    echo "IDENT     1.00000000E+00  1.00000000E+00  3.00000000E+00  0.00000000E+00"
    echo "GNODE     1.00000000E+01  1.00000000E+00  6.00000000E+00  1.23456000E+05"
    echo "GNODE     2.00000000E+01  2.00000000E+00  6.00000000E+00  1.23456000E+05"
    echo "GCOORD    1.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00"
    echo "GCOORD    2.00000000E+00  1.00000000E+01  0.00000000E+00  0.00000000E+00"
    echo "GELMNT1   1.00000000E+02  1.00000000E+00  1.50000000E+01  $fourth"
    echo "          1.00000000E+00  $second  0.00000000E+00  0.00000000E+00"
    [ "${1:-}" = truncated ] || echo "IEND      0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00"
  } >T1.FEM
}

# The model M with node 5, then READ into the new model file NEW (blank
# prefix, super element 1).
cat >READ.JNL <<'CMDS'
NODE 5 1 2 3
END
END
READ
 
NEW
1
CMDS

# run_node FILE NUMBER: reopens model FILE and gives NODE NUMBER again; true
# when the model already has that node.
has_node() {
  printf 'NODE %s 7 7 7\nEND\nEND\n' "$2" >CHECK.JNL
  run check.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME="$1" /COMMAND-FILE=CHECK
  has check.txt "NODE $(printf '%6s' "$2") ALREADY DEFINED"
}

for damage in damaged garbled overflowing truncated; do
  rm -f M.* NEW.*
  interface_file "$damage"
  run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=READ
  [ "$code" -eq 1 ] || fail "$damage file: exit code $code"
  has out.txt "NOTHING HAS BEEN READ. THE MODEL IS AS BEFORE READ:" || fail "$damage file: no word of the old model"
  [ -f NEW.MOD ] && fail "$damage file: a half-read model file is left"
  has_node M 5 || fail "$damage file: the model before READ lost node 5"
  has out.txt "NODES READ" && fail "$damage file: counts of a read not kept"
  has out.txt "UNKNOWN IDENTIFIER" && fail "$damage file: a record taken for an unknown one"
  case $damage in
    damaged | truncated)
      # The refused record, or the last one, is named with the last line
      # of its cards.
      grep -qE "NEAR LINE +7, CARD : GELMNT1" out.txt || fail "$damage file: the record and its line are not named"
      ;;
    overflowing)
      grep -qE "NEAR LINE +7, CARD : GELMNT1" out.txt || fail "$damage file: the record and its line are not named"
      grep -qE "IN VALUE +4 OF THE RECORD, AN INTEGER OUTSIDE THE 32-BIT RANGE" out.txt ||
        fail "$damage file: the value is not named"
      ;;
    garbled)
      # Value 6 of the beam's record, on line 7.
      has out.txt "INTERFACE FILE  LINE NUMBER =          7" || fail "the garbled line is not named"
      has out.txt "CARD : GELMNT1 , VALUE      6" || fail "the garbled value is not named"
      ;;
  esac
done
has out.txt "UNEXPECTED END-OF-FILE" || fail "the truncated file is not named so"

rm -f M.* NEW.*
interface_file
run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=READ
[ "$code" -eq 0 ] || fail "whole file: exit code $code"
has out.txt "2 NODES READ" || fail "whole file: nodes not counted"
has out.txt "1 BASIC ELEMENTS READ" || fail "whole file: elements not counted"
has_node NEW 20 || fail "the new model has not node 20 of the file"
has_node NEW 5 && fail "the new model has node 5 of the model before READ"
has_node M 5 || fail "the model before READ is not kept in its file"

# A file that is not there: READ fails as a command that could not read
# its file (exit code 1), the command file stops there, and the model
# before READ is open again.
rm -f M.* NEW.* T1.FEM
{
  cat READ.JNL
  printf 'NODE 6 1 2 3\nEND\nEND\n'
} >MISSING.JNL
run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=MISSING
[ "$code" -eq 1 ] || fail "missing file: exit code $code"
grep -A1 -F "ERROR WHEN OPENING INTERFACE" out.txt | grep -qF "T1.FEM" || fail "missing file: not named"
has out.txt "FILE NOT FOUND" || fail "missing file: no reason given"
has out.txt "READING OF COMMAND INPUT FILE STOPPED: A COMMAND FAILED" || fail "missing file: the command file went on"
has out.txt "NOTHING HAS BEEN READ. THE MODEL IS AS BEFORE READ:" || fail "missing file: no word of the old model"
[ -f NEW.MOD ] && fail "missing file: a new model file is left"
has_node M 5 || fail "missing file: the model before READ lost node 5"
has_node M 6 && fail "missing file: the command after READ was run"
echo "PASS"
