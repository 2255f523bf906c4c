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

# The two data checks of a clean model, unattended: each is in the print
# file under its own heading with "Nothing to report", and the message log
# says it for both.
rm -f FRAME.*
{
  printf 'NODE 1 0 0 0; 2 10 0 0\nEND\nEND\n'
  pipe_defaults
  printf 'ELEMENT BEAM 1 1 2\nEND\nEND\n'
  printf 'PRINT DATA-CHECK BEAM-ELEMENTS\nNODES\nEND\nEND\n'
} >RUN.JNL
run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=FRAME /COMMAND-FILE=RUN
[ "$code" -eq 0 ] || fail "clean data checks: exit code $code"
for title in "BEAM ELEMENTS WITHOUT MATERIAL OR SECTION" "NODES NOT CONNECTED TO ELEMENTS"; do
  grep -A12 "^ *$title *\$" FRAME.LIS | grep -q "^ *Nothing to report *\$" ||
    fail "the print file does not say of \"$title\" that it found nothing: $(cat FRAME.LIS)"
done
[ "$(grep -c "Nothing to report" BELMOKAR.MLG)" -eq 2 ] || fail "the message log does not say it twice"
echo "PASS"
