#!/usr/bin/env bash
# A command that fails stops the command file as a refused answer does: a
# READ of an interface file cut short leaves the model as before READ, and
# the lines after it are not run (node 999 must not end up in the old
# model), with the stop told on the terminal and standard error and exit
# code 1. A READ abandoned with ".." is no failure: the file goes on and
# the run ends with 0.
source "$(dirname "$0")/common.bash"

# An interface file cut short: no IEND, the last node's record incomplete.
{
  echo "IDENT     1.00000000E+00  1.00000000E+00  3.00000000E+00  0.00000000E+00"
  echo "GNODE     1.00000000E+01  1.00000000E+00  6.00000000E+00  1.23456000E+05"
  echo "GNODE     2.00000000E+01  2.00000000E+00  6.00000000E+00  1.23456000E+05"
  echo "GCOORD    1.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00"
  printf "GCOORD    2.00000000E+00  1.000"
} >T1.FEM

# has_node MODEL NUMBER: true when MODEL already has node NUMBER.
has_node() {
  printf 'NODE %s 7 7 7\nEND\nEND\n' "$2" >CHECK.JNL
  run check.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME="$1" /COMMAND-FILE=CHECK
  has check.txt "NODE $(printf '%6s' "$2") ALREADY DEFINED"
}

printf 'NODE 5 0 0 0\nEND\nEND\nREAD\n\nNEWM\n1\nNODE 999 1 1 1\nEND\nEND\n' >CUT.JNL
"$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=CUT </dev/null >out.txt 2>err.txt
code=$?
keep_log out.txt
[ "$code" -eq 1 ] || fail "cut-short READ: exit code $code"
has out.txt "NOTHING HAS BEEN READ. THE MODEL IS AS BEFORE READ:" || fail "cut-short READ: the old model not named"
for line in "READING OF COMMAND INPUT FILE STOPPED: A COMMAND FAILED" "FILE: CUT.JNL" \
  "LINE 7; 3 LINES AFTER IT NOT READ"; do
  has out.txt "$line" || fail "cut-short READ: \"$line\" not told"
  has err.txt "$line" || fail "cut-short READ: \"$line\" not on standard error"
done
[ -e NEWM.MOD ] && fail "cut-short READ: a half-read model is left"
has_node M 5 || fail "cut-short READ: the model before READ lost node 5"
has_node M 999 && fail "cut-short READ: the command file went on after the failed READ"

# READ abandoned at its first question: the next commands run.
printf 'NODE 5 0 0 0\nEND\nEND\nREAD\n..\nNODE 6 1 1 1\nEND\nEND\n' >ABANDON.JNL
run out2.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=A /COMMAND-FILE=ABANDON
[ "$code" -eq 0 ] || fail "abandoned READ: exit code $code"
has out2.txt "READING OF COMMAND INPUT FILE STOPPED" && fail "abandoned READ stopped the file"
has_node A 6 || fail "abandoned READ: the command after it was not run"
echo "PASS"
