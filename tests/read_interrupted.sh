#!/usr/bin/env bash
# A READ interrupted while it reads its file: Ctrl+C (SIGINT) or SIGTERM
# arrives at a record of the first pass, raised there by the test hook
# BLM_SIGNAL_AT_CARD="SIGNAL N". READ takes the whole file or nothing, so it
# is abandoned whole: the new model file is gone, the model before READ is
# open again as it was, the command file stops there with its report and
# nothing after READ is run; an unattended run ends with exit code 2 after
# Ctrl+C, 1 after SIGTERM. So with READ as the last command of the file and
# with a command after it. No message says that a READ which then completes
# was terminated, and the new model's name is free again for the next READ.
source "$(dirname "$0")/common.bash"

# T1.FEM: three nodes with their coordinates (records 2 to 7, IEND 8).
cat >T1.FEM <<'FEM'
IDENT     1.00000000E+00  1.00000000E+00  3.00000000E+00  0.00000000E+00
GNODE     1.00000000E+01  1.00000000E+00  6.00000000E+00  1.23456000E+05
GNODE     2.00000000E+01  2.00000000E+00  6.00000000E+00  1.23456000E+05
GNODE     3.00000000E+01  3.00000000E+00  6.00000000E+00  1.23456000E+05
GCOORD    1.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00
GCOORD    2.00000000E+00  1.00000000E+01  0.00000000E+00  0.00000000E+00
GCOORD    3.00000000E+00  2.00000000E+01  0.00000000E+00  0.00000000E+00
IEND      0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00
FEM

# has_node NUMBER: model M has node NUMBER (giving it again is refused).
has_node() {
  printf 'NODE %s 7 7 7\nEND\nEND\n' "$1" >CHECK.JNL
  run check.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=CHECK
  has check.txt "NODE $(printf '%6s' "$1") ALREADY DEFINED"
}

# interrupted LABEL SIGNAL CARD AFTER: model M with node 5, then READ of
# T1.FEM into the new model NEW (its last answer on line 7), AFTER lines
# behind it, SIGNAL raised at the CARDth record of the first pass (with
# hook=BLM_SIGNAL_AT_ABORT_TEST: at the CARDth abort test after that
# answer, which the reader's tests count).
interrupted() {
  local label="$1" signal="$2" card="$3" after="$4"
  rm -f M.* NEW.* BELMOKAR.MLG
  printf 'NODE 5 1 2 3\nEND\nEND\nREAD\n \nNEW\n1\n%s' "$after" >READ.JNL
  local lines_after
  lines_after=$(printf '%s' "$after" | wc -l)
  env "${hook:-BLM_SIGNAL_AT_CARD}=$(kill -l "$signal") $card" "$prog" /INTERFACE=LINE /FORCED-EXIT \
    /STATUS=NEW /NAME=M /COMMAND-FILE=READ </dev/null >"$label.txt" 2>"err-$label.txt"
  code=$?
  keep_log "$label.txt"
  local reason="CONTROL-C OR <SHIFT><ESC> WAS PRESSED" want=2
  [ "$signal" = TERM ] && reason="THE RUN IS BEING TERMINATED" want=1
  [ "$code" -eq "$want" ] || fail "$label: exit code $code"
  local where="LINE 7; NO LINE AFTER IT"
  [ "$lines_after" -gt 0 ] && where="LINE 7; $lines_after LINES AFTER IT NOT READ"
  for line in "READING OF COMMAND INPUT FILE STOPPED: $reason" "FILE: READ.JNL" "$where"; do
    has "err-$label.txt" "$line" || fail "$label: \"$line\" not on standard error"
  done
  local told=0
  [ "$signal" = INT ] && told=1
  [ "$(grep -c "TERMINATED BY CONTROL-C OR <SHIFT><ESC>" "err-$label.txt")" -eq "$told" ] ||
    fail "$label: the abort is not told once"
  has "$label.txt" "NOTHING HAS BEEN READ. THE MODEL IS AS BEFORE READ:" || fail "$label: no word of the old model"
  for bad in "NODES READ" "ERRORS DURING READ" "ABORTED READING" "COMPLETED BEFORE THE ABORT" \
    "COULD NOT BE OPENED AGAIN"; do
    has "$label.txt" "$bad" && fail "$label: says \"$bad\""
  done
  [ -e NEW.MOD ] && fail "$label: the new model file of the interrupted READ is left"
  # READ is no command of the log: nothing marks it there.
  grep -q '\.\.' M.JNL && fail "$label: the model's log holds an abort mark: $(cat M.JNL)"
  has_node 5 || fail "$label: the model before READ lost node 5"
  has_node 6 && fail "$label: the command after READ was run"
  has check.txt "ABNORMALLY CLOSED" && fail "$label: the model before READ was not closed as at EXIT"
  return 0
}

for signal in INT TERM; do
  interrupted "$signal-last" "$signal" 3 ""
  interrupted "$signal-before-node" "$signal" 3 $'NODE 6 4 5 6\nEND\nEND\n'
done
# At the file's last record (IEND), the other passes still to come.
interrupted "INT-at-iend" INT 8 $'NODE 6 4 5 6\nEND\nEND\n'
# In the second pass: a loop that passes the abort test by where nothing
# can be found still counts the tests when the test hook asks for them.
hook=BLM_SIGNAL_AT_ABORT_TEST interrupted "INT-at-abort-test" INT 10 ""

# The new model's name is free: a READ without a signal makes it whole.
printf 'READ\n \nNEW\n1\n' >AGAIN.JNL
run again.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=AGAIN
[ "$code" -eq 0 ] || fail "READ after the interrupted one: exit code $code"
has again.txt "3 NODES READ" || fail "READ after the interrupted one: not read whole"
has again.txt "LEFT UNFINISHED" && fail "READ after the interrupted one: a model file was left behind"
echo "PASS"
