#!/usr/bin/env bash
# An unattended run has no print window: PRINT with the default
# destination (the window) puts its pages into the print file, says so once
# for the run, and asks nothing between pages, so the command file is read
# on in step after a table longer than a page.
source "$(dirname "$0")/common.bash"

{
  echo "NODE 1 0 0 0"
  for n in $(seq 2 40); do echo "$n $n 0 0"; done
  printf 'END\nEND\n'
  printf 'PRINT NODE COORDINATE ALL\nEND\nEND\n'
  printf 'NODE 41 1 1 0\nEND\nEND\n'
  printf 'PRINT STATUS YES\nEND\n'
  printf 'NODE 42 2 1 0\nEND\nEND\n'
} >RUN.JNL
run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=FRAME /COMMAND-FILE=RUN
[ "$code" -eq 0 ] || fail "exit code $code"
has out.txt "ILLEGAL" && fail "the command file was read out of step"
has out.txt "CONTINUE or END" && fail "a page question in an unattended run"
[ "$(grep -c "NO PRINT WINDOW IN THIS RUN" BELMOKAR.MLG)" -eq 1 ] || fail "not said once that the print file is used"
# Both commands after the printouts were run.
grep -q "^ NODE 41 " FRAME.JNL || fail "NODE 41 not run"
grep -q "^ NODE 42 " FRAME.JNL || fail "NODE 42 not run"
# The print file holds all 40 rows of the table, and the overview.
[ -s FRAME.LIS ] || fail "no print file"
for n in 2 24 25 40; do
  grep -qE "^ +$n +$n +$n\\.0+ +0\\.0+ +0\\.0+ " FRAME.LIS || fail "node $n not in the print file"
done
grep -q "^ *STATUS *\$" FRAME.LIS || fail "no STATUS in the print file"
echo "PASS"
