#!/usr/bin/env bash
# SIGTERM and SIGHUP at each stage of reading a command, at moments the test
# arranges: from a command file, a shell line of the file sends the signal,
# so that it is pending when the next line is read (the command word, an
# answer inside a dialogue, an item deep in a long command); from a pipe,
# the test writes up to a point, waits until the program has taken it (its
# logs are written out before it waits for more) and signals it while it
# waits between two commands, inside a dialogue, or with the start of a
# line already read. Every time the run ends with exit code 1 and the stop
# report on standard error before the termination line, the command log
# ends at a command boundary or with the abandoned command marked by the
# abort characters, no line after the signal is run, and after one more
# short run the whole log replays into a new model to the same model file.
source "$(dirname "$0")/common.bash"

printf 'SET COORDINATE-TOLERANCE 0.05\nEND\n' >MORE.JNL

# Nodes 1 to 41 on a line, then one ELEMENT command of 40 beams between
# them; the signal comes after the 30th beam.
{
  for i in $(seq 1 41); do printf 'NODE %d %d 0 0\nEND\nEND\n' "$i" "$i"; done
  pipe_section
  printf 'ELEMENT BEAM 1 1 2\n'
  for i in $(seq 2 30); do printf '%d %d %d\n' "$i" "$i" $((i + 1)); done
  printf '!kill -SIG $PPID\n'
  for i in $(seq 31 40); do printf '%d %d %d\n' "$i" "$i" $((i + 1)); done
  printf 'END\nEND\n'
} >long.txt

# filed LABEL SIG TEXT: TEXT (a command file whose "!kill -SIG" lines send
# SIG) run unattended into a new model M.
filed() {
  rm -f M.* BELMOKAR.MLG
  printf '%s' "${3//SIG/$2}" >RUN.JNL
  "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RUN \
    </dev/null >"$1.txt" 2>"err-$1.txt"
  code=$?
  keep_log "$1.txt"
}

# fed LABEL SIG TEXT WAIT...: a run into a new model M reading its commands
# from a pipe; TEXT is written into it at once, and SIG is sent once the
# command WAIT... (given the run's process id as its last argument) finds
# that the program has taken it.
fed() {
  local label=$1 sig=$2 text=$3
  shift 3
  rm -f M.* BELMOKAR.MLG feed
  mkfifo feed
  exec 3<>feed
  "$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M <feed >"$label.txt" 2>"err-$label.txt" &
  local pid=$!
  printf '%s' "$text" >&3
  "$@" "$pid"
  kill -"$sig" "$pid"
  wait "$pid"
  code=$?
  exec 3>&-
  keep_log "$label.txt"
}

# waiting_for_word PID: the program waits for a command word after the
# NODE 1 command: its log holds the command, and the message log ends with
# the prompt (written out only once the read has begun).
word_awaited() {
  [ -f M.JNL ] && [ -f BELMOKAR.MLG ] && [ "$(grep -c '^ END$' M.JNL)" -eq 2 ] &&
    [ "$(tail -n 1 BELMOKAR.MLG)" = " #" ]
}
waiting_for_word() { wait_until "the wait for the next command" "$1" word_awaited; }

# stopped LABEL SIG FILE LAST: the checks on the signalled run: the stop
# report for FILE, then the termination line, on standard error; LAST the
# last journalled line; then one more run and the replay of the whole log.
stopped() {
  local label=$1 sig=$2 file=$3 last=$4
  local err="err-$label.txt"
  local said="TERMINATION REQUESTED (SIGNAL  15)"
  [ "$sig" = HUP ] && said="TERMINAL CLOSED (SIGNAL   1)"
  [ "$code" -eq 1 ] || fail "$label: exit code $code"
  local report ended
  report=$(grep -nF "READING OF COMMAND INPUT FILE STOPPED: THE RUN IS BEING TERMINATED" "$err" | cut -d: -f1)
  ended=$(grep -nF "$said" "$err" | cut -d: -f1)
  [ -n "$report" ] || fail "$label: no stop report on standard error"
  [ "$(wc -l <<<"$report")" -eq 1 ] || fail "$label: the stop reported more than once"
  [ -n "$ended" ] || fail "$label: the termination not told on standard error"
  [ "$report" -lt "$ended" ] || fail "$label: the stop report after the termination line"
  has "$err" "FILE: $file" || fail "$label: the file not named"
  [ "$(grep -v '^%' M.JNL | tail -n 1)" = "$last" ] || fail "$label: the log ends in \"$(grep -v '^%' M.JNL | tail -n 1)\""
  has "$label.txt" 'FILES SAVED BY "BELMOKAR:WINDUP"' || fail "$label: the model not saved"

  run "$label-more.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=MORE
  [ "$code" -eq 0 ] || fail "$label: the run after it: exit code $code"
  rm -f R.*
  cp M.JNL REPLAY.JNL
  run "$label-replay.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=R /COMMAND-FILE=REPLAY
  [ "$code" -eq 0 ] || fail "$label: the log does not replay: exit code $code"
  cmp -s M.MOD R.MOD || fail "$label: the replayed model differs: $(cmp M.MOD R.MOD)"
}

for sig in TERM HUP; do
  # The command word read with the request pending.
  filed "word-$sig" "$sig" $'NODE 1 0 0 0\nEND\nEND\n!kill -SIG $PPID\nNODE 2 1 0 0\nEND\nEND\n'
  stopped "word-$sig" "$sig" RUN.JNL " .."
  has "err-word-$sig.txt" "LINE 5; 2 LINES AFTER IT NOT READ" || fail "word-$sig: line not told"
  grep -q '^ NODE 2' M.JNL && fail "word-$sig: node 2 made after the signal"

  # An answer inside a dialogue.
  filed "answer-$sig" "$sig" $'NODE 1 0 0 0\n2 1 0 0\n!kill -SIG $PPID\n3 2 0 0\nEND\nEND\n'
  stopped "answer-$sig" "$sig" RUN.JNL " .."
  grep -q '^ 3 2' M.JNL && fail "answer-$sig: node 3 made after the signal"

  # Deep inside a long command.
  filed "long-$sig" "$sig" "$(cat long.txt)"
  stopped "long-$sig" "$sig" RUN.JNL " .."
  grep -q '^ 30 30 31$' M.JNL || fail "long-$sig: beams before the signal lost"
  grep -q '^ 31 ' M.JNL && fail "long-$sig: a beam made after the signal"

  # Waiting between two commands.
  fed "between-$sig" "$sig" $'NODE 1 0 0 0\nEND\nEND\n' waiting_for_word
  stopped "between-$sig" "$sig" "STANDARD INPUT" " END"
  has "err-between-$sig.txt" "LINE 3; WHAT FOLLOWS IT NOT READ" || fail "between-$sig: line not told"

  # Waiting inside a dialogue, the start of the next answer read.
  fed "dialogue-$sig" "$sig" $'NODE 1 0 0 0\n2 1 0 0\n3 2' wait_for M.JNL " 2 1.0 0.0 0.0"
  stopped "dialogue-$sig" "$sig" "STANDARD INPUT" " .."
  grep -q '^ 3 ' M.JNL && fail "dialogue-$sig: node 3 made from a cut line"

  # Waiting for a command word with the start of a shell line read: the
  # cut line is not run.
  rm -f cut
  fed "cut-$sig" "$sig" $'NODE 1 0 0 0\nEND\nEND\n!touch cut' waiting_for_word
  [ -e cut ] && fail "cut-$sig: the start of a line was run as a shell line"
  stopped "cut-$sig" "$sig" "STANDARD INPUT" " END"
done
echo "PASS"
