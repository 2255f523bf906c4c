#!/usr/bin/env bash
# A run killed outright (SIGKILL) leaves a command log that replays to the
# model the next opening rolls back to: after one more run on that model,
# the whole log replayed into a new model gives the same model file, byte
# for byte, and the replay ends with exit code 0. A command unfinished at
# the last save point must be ended there, and the commands logged after
# that save point (not in the model) must not be replayed.
#
# The run reads its commands from a pipe that the test fills and is killed
# where the test chooses: waiting for the next item of a command, waiting
# for an answer inside an item, waiting for a command, or at a shell line
# ("!", which tells the test and waits) with commands after the last save
# point. A wait for input is a save point, so what follows the last wait
# before the shell line is not in the model. The commands may come from a
# command file that is a pipe too: the logs are written out, and the save
# point made, before each wait for its next line, as at standard input.
source "$(dirname "$0")/common.bash"

printf 'NODE 9 9 0 0\nEND\nEND\n' >MORE.JNL
mkfifo hook gate
# Held open read and write by the test: the shell line's writes and reads
# never wait for an open.
exec 7<>hook 8<>gate
hook_line='!echo at-hook >hook; read word <gate'

# A run left at its hook when the test ends is killed, its shell let go.
pid=""
hooked=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; [ -n "$hooked" ] && echo go >&8; cd /; rm -rf "$work"' EXIT

# feed TEXT: TEXT (printf escapes) written into the run's pipe.
feed() { printf "$1" >&3; }
# asks QUESTION: waits until the run waits for its answer to QUESTION (its
# message log, written out before each wait, ends with it).
asked() { local last; last=$(tail -n 1 BELMOKAR.MLG 2>/dev/null) && [[ "$last" == "$1"* ]]; }
asks() { wait_until "the question \"$1\"" "$pid" asked "$1"; }
# at_hook: waits until the run stands at its shell line.
at_hook() {
  local said="" until=$((SECONDS + hang_bound))
  # Only asks whether the word has come: a read that times out part way
  # through the line would split the word between two reads.
  until read -r -t 0 <&7; do
    ended "$pid" && fail "$label: the run ended before its shell line"
    [ $SECONDS -lt $until ] || fail "$label: the run never came to its shell line"
    sleep 0.05
  done
  read -r said <&7
  [ "$said" = at-hook ] || fail "$label: no word from the shell line: $said"
  hooked=1
}

# The kill points, each driving a run from its start to the kill.
items() {
  feed 'NODE 1 0 0 0\nEND\nEND\nNODE 2 1 0 0\n'
  asks " NODE NUMBER? /3/"
}
file_items() { items; }
answer() {
  feed 'NODE 1 0 0 0\n2 1 0 0\n'
  asks " NODE NUMBER? /3/"
  feed '3 2\n'
  asks " Y COORDINATE?"
}
# The question of a command word is asked at the start too: the command
# must be in the log first.
node_done() { [ -f M.JNL ] && [ "$(grep -c '^ END$' M.JNL)" -eq 2 ] && asked " #"; }
between() {
  feed 'NODE 1 0 0 0\nEND\nEND\n'
  wait_until "the question of the next command" "$pid" node_done
}
# The same from a command file on a FIFO, its lines given one wait at a
# time: the last save point inside the command is not the last one.
file_between() {
  feed 'NODE 1 0 0 0\nEND\n'
  asks " NODE?"
  feed 'END\n'
  wait_until "the question of the next command" "$pid" node_done
}
# The last save point inside NODE, then the end of NODE and a whole
# command after it.
after_save_point() {
  feed 'NODE 1 0 0 0\n2 1 0 0\n'
  asks " NODE NUMBER? /3/"
  feed "3 2 0 0\nEND\nEND\nNODE 4 3 0 0\nEND\nEND\n$hook_line\n"
  at_hook
}
# Commands after the save point made at the opening, and one unfinished.
after_opening() {
  feed "NODE 1 0 0 0\nEND\nEND\nNODE 2 1 0 0\n3 2 0 0\n$hook_line\n"
  at_hook
}

for label in items file_items answer between file_between after_save_point after_opening; do
  rm -f M.* R.* REPLAY.JNL BELMOKAR.MLG* feed
  mkfifo feed
  exec 3<>feed
  if [[ "$label" == file_* ]]; then
    "$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M /COMMAND-FILE=feed </dev/null >"$label.txt" 2>&1 &
  else
    "$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M <feed >"$label.txt" 2>&1 &
  fi
  pid=$!
  "$label"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  pid=""
  # The shell line's shell, left waiting, is let go.
  [ -n "$hooked" ] && echo go >&8
  hooked=""
  exec 3>&-
  keep_log "$label.txt"

  run "$label-more.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=MORE
  [ "$code" -eq 0 ] || fail "$label: the run after the kill: exit code $code"
  has "$label-more.txt" "MODEL FILE ROLLED BACK TO ITS LAST SAVE POINT" || fail "$label: no rollback"
  cp M.JNL REPLAY.JNL
  run "$label-replay.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=R /COMMAND-FILE=REPLAY
  [ "$code" -eq 0 ] || fail "$label: the log does not replay: exit code $code"
  cmp -s M.MOD R.MOD || fail "$label: the replayed model differs: $(cmp M.MOD R.MOD)"
  # Nothing typed is lost from the log: the commands the model does not
  # hold stay in it as comment lines ("%" in place of the blank in front).
  if [ "$label" = after_opening ]; then
    grep -Eqx '[ %]NODE 2 1\.0 0\.0 0\.0' M.JNL && grep -Eqx '[ %]3 2\.0 0\.0 0\.0' M.JNL ||
      fail "$label: commands of the killed run lost from the log"
  fi
  # The item read before the wait is in the log however the input came.
  if [ "$label" = items ] || [ "$label" = file_items ]; then
    grep -Eqx '[ %]NODE 2 1\.0 0\.0 0\.0' M.JNL || fail "$label: the item before the wait lost from the log"
  fi
  # Killed at the prompt after a finished command, whose save point came
  # after its end: nothing was unfinished there, and nothing of it is
  # after the save point.
  if [ "$label" = between ] || [ "$label" = file_between ]; then
    grep -qx ' *\.\.' M.JNL && fail "$label: the finished command marked abandoned in the log"
    has "$label-more.txt" "UNFINISHED" && fail "$label: the finished command called unfinished"
    grep -Eq 'COMMAND LINES OF THE LOG AFTER IT, NOT IN THE MODEL: +0$' "$label-more.txt" ||
      fail "$label: lines of the finished command called not in the model"
    grep -q '^%END' M.JNL && fail "$label: an END of the finished command made a comment line"
  fi
done
echo "PASS"
