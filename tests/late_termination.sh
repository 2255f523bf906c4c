#!/usr/bin/env bash
# A request to end the run (SIGTERM, or SIGHUP of a closed terminal) that
# comes as the run winds up after EXIT: the model stays saved, and the run
# ends as a terminated run, with exit code 1 and the request said on the
# terminal and standard error. The test seam sends the signal at the step it
# names: just after EXIT's save (the message log is still open and says it
# too), and as the process ends (the message log is closed by then).
source "$(dirname "$0")/common.bash"

printf 'NODE 1 0 0 0\nEND\nEND\n' >RUN.JNL
# A refused answer stops the file: a run that would end with exit code 2.
printf 'NODE 1 0 0 0\nEND\nEND\nNODE 1 BAD\n' >CUT.JNL
: >NONE.JNL

# late NAME FILE STEP SIGNAL: runs FILE into a new model M, the signal
# numbered SIGNAL sent at STEP; output in NAME.txt, standard error in
# err-NAME.txt, the message log in NAME.MLG, the exit code in $code.
late() {
  rm -f M.* BELMOKAR.MLG
  BLM_SIGNAL_AT="$3" BLM_SIGNAL="$4" "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M \
    /COMMAND-FILE="$2" </dev/null >"$1.txt" 2>"err-$1.txt"
  code=$?
  cp BELMOKAR.MLG "$1.MLG" 2>/dev/null || : >"$1.MLG"
}

# count FILE TEXT: how many lines of FILE hold TEXT.
count() { grep -cF -- "$2" "$1"; }

# saved NAME: the model of the run NAME reopens as one closed at EXIT, with
# node 1 in its log.
saved() {
  grep -qx ' NODE 1 0.0 0.0 0.0' M.JNL || fail "$1: node 1 lost"
  tail -n 2 M.JNL | head -n 1 | grep -q '^%% CLOSED DATE: ' || fail "$1: log not closed"
  run "reopen-$1.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=NONE
  [ "$code" -eq 0 ] || fail "$1: reopening: exit code $code"
  has "reopen-$1.txt" "ABNORMALLY CLOSED" && fail "$1: the saved model reported abnormally closed"
  return 0
}

term="TERMINATION REQUESTED (SIGNAL  15): PROGRAM TERMINATED"
hup="TERMINAL CLOSED (SIGNAL   1): PROGRAM TERMINATED"

# Without a signal the run ends well and says nothing of one.
late plain RUN none 15
[ "$code" -eq 0 ] || fail "plain: exit code $code"
has plain.txt "PROGRAM TERMINATED" && fail "plain: a termination told"

for step in exit-saved process-end; do
  for signal in 15 1; do
    name="$step-$signal"
    said="$term"
    [ "$signal" -eq 1 ] && said="$hup"
    late "$name" RUN "$step" "$signal"
    [ "$code" -eq 1 ] || fail "$name: exit code $code"
    [ "$(count "err-$name.txt" "$said")" -eq 1 ] || fail "$name: the request not said once on standard error"
    [ "$(count "$name.txt" "$said")" -eq 1 ] || fail "$name: the request not said once on the terminal"
    if [ "$step" = exit-saved ]; then
      has "$name.MLG" "$said" || fail "$name: the request not in the message log"
    fi
    has "$name.txt" "READING OF COMMAND INPUT FILE STOPPED" && fail "$name: a stop told for a file run to its end"
    saved "$name"
  done
done

# A run whose file stopped (exit code 2 without the signal) ends as
# terminated too; its stop report stays as it was.
late cut CUT exit-saved 15
[ "$code" -eq 1 ] || fail "cut: exit code $code"
has err-cut.txt "READING OF COMMAND INPUT FILE STOPPED: AN ANSWER WAS NOT ACCEPTED" || fail "cut: the stop report lost"
has err-cut.txt "$term" || fail "cut: the request not said"
echo "PASS"
