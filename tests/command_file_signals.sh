#!/usr/bin/env bash
# Signals while an unattended run reads its command file, sent at an
# arranged moment: a shell line of the file (written after blanks, which
# still makes it a shell line) tells the test it has been reached and then
# waits until the test opens a gate. The run then reads the next line and
# stops there, telling one reason, the true one, once, with the file, the
# line and the lines not read.
source "$(dirname "$0")/common.bash"

cat >SIG.JNL <<'CMDS'
NODE 1 0 0 0
   !: >reached; read go <gate
2 10 0 0
END
END
NODE 3 20 0 0
END
END
CMDS

# signalled SIGNAL: runs SIG.JNL into a new model M, sends SIGNAL once the
# shell line is reached, then opens the gate; output in SIGNAL.txt and
# err-SIGNAL.txt, the exit code in $code.
signalled() {
  rm -f M.* BELMOKAR.MLG reached gate
  mkfifo gate
  "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=SIG \
    </dev/null >"$1.txt" 2>"err-$1.txt" &
  local pid=$!
  wait_until "$1: the shell line" "$pid" test -e reached
  kill -"$1" "$pid"
  echo go >gate
  wait "$pid"
  code=$?
  keep_log "$1.txt"
}

# count FILE TEXT: how many lines of FILE hold TEXT.
count() { grep -cF -- "$2" "$1"; }

signalled TERM
[ "$code" -eq 1 ] || fail "SIGTERM: exit code $code"
[ "$(count TERM.txt "READING OF COMMAND INPUT FILE STOPPED: THE RUN IS BEING TERMINATED")" -eq 2 ] ||
  fail "SIGTERM: the stop not told once (terminal and message log)"
[ "$(count TERM.txt "READING OF COMMAND INPUT FILE STOPPED")" -eq 2 ] || fail "SIGTERM: more than one stop reason"
has TERM.txt "CONTROL-C" && fail "SIGTERM told as Control-C"
has TERM.txt "LINE 3; 5 LINES AFTER IT NOT READ" || fail "SIGTERM: line or rest not told"
[ "$(count TERM.txt "TERMINATION REQUESTED (SIGNAL  15)")" -eq 2 ] || fail "SIGTERM: the signal not told once"
has TERM.txt "FILES SAVED BY \"BELMOKAR:WINDUP\"" || fail "SIGTERM: the model not saved"
has err-TERM.txt "LINE 3; 5 LINES AFTER IT NOT READ" || fail "SIGTERM: the stop not on standard error"
has err-TERM.txt "TERMINATION REQUESTED (SIGNAL  15)" || fail "SIGTERM: the signal not on standard error"
grep -qx ' NODE 1 0.0 0.0 0.0' M.JNL || fail "SIGTERM: node 1 lost"
grep -q '^ 2 10' M.JNL && fail "SIGTERM: node 2 made after the signal"

signalled INT
[ "$code" -eq 2 ] || fail "SIGINT: exit code $code"
[ "$(count INT.txt "TERMINATED BY CONTROL-C OR <SHIFT><ESC>")" -eq 2 ] || fail "SIGINT: the abort not told once"
has INT.txt "READING OF COMMAND INPUT FILE STOPPED: CONTROL-C OR <SHIFT><ESC> WAS PRESSED" ||
  fail "SIGINT: no stop report"
has INT.txt "FILE: SIG.JNL" || fail "SIGINT: file not named"
has INT.txt "LINE 3; 5 LINES AFTER IT NOT READ" || fail "SIGINT: line or rest not told"
has INT.txt "THE FILE ENDED INSIDE A COMMAND" && fail "SIGINT: a second, wrong reason"
tail -n 2 M.JNL | head -n 1 | grep -q '^%% CLOSED DATE: ' || fail "SIGINT: log not closed"
grep -q "NODE 3" M.JNL && fail "SIGINT: lines after the stop were run"

# A pipe as the command file, whose writer keeps it open and writes no
# more: SIGTERM while the run waits for its next line ends the wait, and
# the run stops as above, with the lines read so far.
rm -f M.* BELMOKAR.MLG gate PIPE.JNL
mkfifo gate PIPE.JNL
{ printf 'NODE 1 0 0 0\nEND\nEND\n%% all written\n'; read -r go <gate; } >PIPE.JNL &
writer=$!
trap 'kill "$writer" 2>/dev/null; rm -rf "$work"' EXIT
"$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=PIPE </dev/null >pipe.txt 2>err-pipe.txt &
program=$!
wait_for pipe.txt "% ALL WRITTEN" "$program"
# All that was written has been read: a wait for the pipe's input (a poll
# of it, or a read) is the wait for the next line (standard input is
# empty, the outputs are files).
in_pipe_read() { grep -qE 'poll|pipe' "/proc/$program/wchan" 2>/dev/null; }
wait_until "the wait for the pipe's next line" "$program" in_pipe_read
kill -TERM "$program"
wait_end "SIGTERM in the wait for a pipe's line"
echo go >gate
wait "$writer"
[ "$code" -eq 1 ] || fail "SIGTERM, pipe: exit code $code"
has err-pipe.txt "READING OF COMMAND INPUT FILE STOPPED: THE RUN IS BEING TERMINATED" || fail "SIGTERM, pipe: no stop report"
has err-pipe.txt "FILE: PIPE.JNL" || fail "SIGTERM, pipe: file not named"
has err-pipe.txt "LINE 4; WHAT FOLLOWS IT NOT READ" || fail "SIGTERM, pipe: line not told"
has err-pipe.txt "TERMINATION REQUESTED (SIGNAL  15)" || fail "SIGTERM, pipe: the signal not told"
grep -qx ' NODE 1 0.0 0.0 0.0' M.JNL || fail "SIGTERM, pipe: node 1 lost"
echo "PASS"
