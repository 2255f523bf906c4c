#!/usr/bin/env bash
# Ctrl+C while the commands come from a pipe that waits for its next line
# (its writer keeps it open and writes no more): the wait ends at once, the
# input stops with its report, and the run saves its model and ends with
# exit code 2. The writer holds the pipe open until the run has ended, so
# neither a line nor the end of the pipe can be what ended the wait; it is
# closed afterwards.
source "$(dirname "$0")/common.bash"

# waiting PID: the process is blocked in the kernel on its input, a wait
# (poll) or a read of a pipe.
waiting() { grep -qE 'poll|pipe' "/proc/$1/wchan" 2>/dev/null; }

# interrupted NAME WAY COMMANDS: runs into a new model M the COMMANDS,
# given by a writer through the named pipe PIPE.JNL, as the command file
# (WAY "file") or on standard input (WAY "stdin"); once the run has logged
# the last line and waits for the next, sends SIGINT. Output in NAME.txt
# (with the message log) and err-NAME.txt, the exit code in $code.
interrupted() {
  local name="$1" way="$2" commands="$3"
  rm -f M.* BELMOKAR.MLG gate PIPE.JNL
  mkfifo gate PIPE.JNL
  { printf '%s' "$commands"; read -r go <gate; } >PIPE.JNL &
  writer=$!
  if [ "$way" = file ]; then
    "$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M /COMMAND-FILE=PIPE </dev/null >"$name.txt" 2>"err-$name.txt" &
  else
    "$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M <PIPE.JNL >"$name.txt" 2>"err-$name.txt" &
  fi
  program=$!
  # The comment that ends the commands reaches the log before the run
  # waits for more.
  wait_for M.JNL "ALL WRITTEN" "$program"
  wait_until "$name: the wait for the pipe's next line" "$program" waiting "$program"
  kill -INT "$program"
  wait_end "$name: Ctrl+C in the wait for a pipe's line"
  echo go >gate
  wait "$writer"
  keep_log "$name.txt"
}

# count FILE TEXT: how many lines of FILE hold TEXT.
count() { grep -cF -- "$2" "$1"; }

# stopped NAME FILE LINE: the run NAME ended with exit code 2 and said once
# on the terminal and in the message log, and on standard error, that the
# input FILE stopped at Ctrl+C after line LINE; the model was saved and its
# log closed.
stopped() {
  [ "$code" -eq 2 ] || fail "$1: exit code $code"
  [ "$(count "$1.txt" "READING OF COMMAND INPUT FILE STOPPED: CONTROL-C OR <SHIFT><ESC> WAS PRESSED")" -eq 2 ] ||
    fail "$1: the stop not told once (terminal and message log)"
  [ "$(count "$1.txt" "READING OF COMMAND INPUT FILE STOPPED")" -eq 2 ] || fail "$1: more than one stop reason"
  has "err-$1.txt" "READING OF COMMAND INPUT FILE STOPPED: CONTROL-C OR <SHIFT><ESC> WAS PRESSED" ||
    fail "$1: the stop not on standard error"
  has "err-$1.txt" "FILE: $2" || fail "$1: file not named"
  has "err-$1.txt" "LINE $3; WHAT FOLLOWS IT NOT READ" || fail "$1: line not told"
  has "$1.txt" "THE FILE ENDED INSIDE A COMMAND" && fail "$1: a second, wrong reason"
  has "$1.txt" "TERMINATION REQUESTED" && fail "$1: told as a termination"
  tail -n 2 M.JNL | head -n 1 | grep -q '^%% CLOSED DATE: ' || fail "$1: log not closed"
  grep -qx ' NODE 1 0.0 0.0 0.0' M.JNL || fail "$1: node 1 lost"
}

# Between two commands nothing is in hand: the file stops, no command is
# abandoned.
between='NODE 1 0 0 0
END
END
% all written
'
for way in file stdin; do
  interrupted "between-$way" "$way" "$between"
  file=PIPE.JNL
  [ "$way" = stdin ] && file="STANDARD INPUT"
  stopped "between-$way" "$file" 4
  has "between-$way.txt" "TERMINATED BY CONTROL-C" && fail "between-$way: a command abandoned where none was"
done

# Inside NODE, which waits for its next node: it is abandoned at that
# question and marked in the log, which replays to the same model.
interrupted inside file 'NODE 1 0 0 0
% all written
'
stopped inside PIPE.JNL 2
[ "$(count inside.txt "TERMINATED BY CONTROL-C OR <SHIFT><ESC>")" -eq 2 ] || fail "inside: the abort not told once"
grep -q '^ *\.\.' M.JNL || fail "inside: the abandoned command not marked in the log"
mv M.JNL ONE.JNL
rm -f M.* BELMOKAR.MLG
run replay.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=ONE
[ "$code" -eq 0 ] || fail "inside: the log does not replay (exit code $code)"
grep -qx ' NODE 1 0.0 0.0 0.0' M.JNL || fail "inside: the replay lost node 1"

# At a terminal the abort is asked for first. NODE waits for its next node
# from the pipe when Ctrl+C comes (sent once the run waits there, as the
# terminal sends it). After NO the wait goes on, and a termination request
# then ends the run on its own road; after YES the file stops and the
# terminal takes over (EXIT: exit code 2, the file cut short).
command -v python3 >/dev/null || fail "python3 is needed to drive a pseudo-terminal"
# at_terminal NAME STEPS: a session of STEPS (see terminal_session.py) of a
# run whose command file is the pipe PIPE.JNL, NODE 1 written to it and the
# pipe then held open; SIGINT once the run waits for the next line. The
# transcript in NAME.txt, the exit code in $code.
at_terminal() {
  rm -f M.* BELMOKAR.MLG gate PIPE.JNL
  mkfifo gate PIPE.JNL
  { printf 'NODE 1 0 0 0\n%% all written\n'; read -r go <gate; } >PIPE.JNL &
  writer=$!
  printf '%s\n' "$2" >"$1.steps"
  python3 "$here/terminal_session.py" "$hang_bound" "$1.txt" \
    "$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M /COMMAND-FILE=PIPE <"$1.steps" &
  local session=$!
  # The driver may start through helpers of its own: the program is found by
  # its name.
  local name
  name=$(basename "$prog")
  wait_until "$1: the program started" "$session" pgrep -x -P "$session" "$name" >/dev/null
  program=$(pgrep -x -P "$session" "$name")
  wait_for M.JNL "ALL WRITTEN" "$program"
  wait_until "$1: the wait for the pipe's next line" "$program" waiting "$program"
  kill -INT "$program"
  wait "$session"
  code=$?
  program=0
  echo go >gate
  wait "$writer"
}

at_terminal terminal-no $'expect Enter YES to abort command, NO to continue
type NO
signal TERM'
[ "$code" -eq 1 ] || fail "terminal-no: exit code $code"
has terminal-no.txt "READING OF COMMAND INPUT FILE STOPPED: THE RUN IS BEING TERMINATED" ||
  fail "terminal-no: not stopped by the request"
has terminal-no.txt "CONTROL-C OR <SHIFT><ESC> WAS PRESSED" && fail "terminal-no: stopped by the key answered NO"
has terminal-no.txt "TERMINATED BY CONTROL-C" && fail "terminal-no: NODE abandoned by the key answered NO"

at_terminal terminal-yes $'expect Enter YES to abort command, NO to continue
type YES
expect  #
type EXIT'
[ "$code" -eq 2 ] || fail "terminal-yes: exit code $code"
has terminal-yes.txt "READING OF COMMAND INPUT FILE STOPPED: CONTROL-C OR <SHIFT><ESC> WAS PRESSED" ||
  fail "terminal-yes: no stop report"
has terminal-yes.txt "TERMINATED BY CONTROL-C OR <SHIFT><ESC>" || fail "terminal-yes: NODE not abandoned"
grep -qx ' NODE 1 0.0 0.0 0.0' M.JNL || fail "terminal-yes: node 1 lost"
echo "PASS"
