#!/usr/bin/env bash
# Runs building a model, a new one and then the same one reopened again
# and again, each killed outright (SIGKILL) in the middle of its work. The
# commands come through a pipe that the test holds open, so a run has read
# exactly what the test gave it when it dies: first whole NODE commands, at
# whose end the run waits for input and so makes a save point; then, once
# that save point is on disk, more commands and a command cut off after some
# of its items, which the run models and journals without a save point at
# their end: a shell line ("!", which tells the test and waits) holds the
# run there, not waiting for input (a wait would make a save point). Every
# reopening succeeds: it reports the save point it rolled the model back to (a line
# of the command log) and the command lines after it, and the model then
# holds exactly the nodes of the log's lines up to that save point, which
# are the nodes of the whole commands before it. The nodes are counted on a
# copy of the files, by DELETE UNCONNECTED-NODES, which reports how many it
# deleted: no node here has an element.
source "$(dirname "$0")/common.bash"

RANDOM=4711
printf 'DELETE UNCONNECTED-NODES\n' >COUNT.JNL

# commands FIRST COUNT: COUNT NODE commands of 100 items each, node numbers
# from FIRST on.
commands() {
  awk -v n="$1" -v c="$2" 'BEGIN {
    for (b = 0; b < c; b++) {
      print "NODE"
      for (k = 0; k < 100; k++) { printf "%d %d.0 %d.0 0.0\n", n, n % 1000, b; n++ }
      print "END"; print "END"
    }
  }'
}

# The node item lines of log lines FROM..TO.
node_lines() { sed -n "$1,$2p" M.JNL | grep -cE '^ (NODE )?[0-9]+ ' || true; }

# The polls below run while a save point may become due, so they start few
# processes: log_state sets JOURNALLED (the node item lines this run has
# journalled, from its opening on), LOG_BYTES and LOG_LINES of the command
# log; save_tag sets TAG, the tag of the last save point (the length of the
# log then), bytes 24 to 31 of the rollback file's header; now sets NOW,
# hundredths of a second since the machine started (a clock that setting
# the time of day does not move); nap waits a twentieth of a second.
log_state() {
  read -r JOURNALLED LOG_BYTES LOG_LINES < <(LC_ALL=C awk '
    /^%% OPENED DATE: / { n = 0 }
    /^ (NODE )?[0-9]+ / { n++ }
    { b += length($0) + 1 }
    END { print n + 0, b + 0, NR }' M.JNL 2>/dev/null)
  JOURNALLED=${JOURNALLED:-0}
}
save_tag() { read -r TAG < <(od -An -t d8 --endian=little -j 24 -N 8 M.MOD.RBK 2>/dev/null); }
now() {
  local up
  read -r up _ </proc/uptime
  NOW=${up/./}
}
mkfifo nap
exec 9<>nap
nap() { read -r -t 0.05 -u 9 || true; }

# The shell line that holds a run: held open read and write by the test, so
# that its writes and reads never wait for an open.
mkfifo hook gate
exec 7<>hook 8<>gate
hook_line='!echo at-hook >hook; read word <gate'
pid=""
hooked=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; [ -n "$hooked" ] && echo go >&8; cd /; rm -rf "$work"' EXIT
# at_hook: waits until the run stands at its shell line (only asks whether
# the word has come: a timed read could split it).
at_hook() {
  local said="" until=$((SECONDS + hang_bound))
  until read -r -t 0 <&7; do
    ended "$pid" && fail "round $round: the run ended before its shell line: $(cat "build$round.txt")"
    [ $SECONDS -lt $until ] || fail "round $round: the run never came to its shell line"
    nap
  done
  read -r said <&7
  [ "$said" = at-hook ] || fail "round $round: no word from the shell line: $said"
  hooked=1
}

expected=0
for round in 0 1 2 3 4 5; do
  status=OLD
  [ "$round" -eq 0 ] && status=NEW
  first=$((round * 100000 + 1))
  whole=$((20 + RANDOM % 20))  # commands before the save point
  more=$((RANDOM % 2))         # whole commands after it
  items=$((RANDOM % 50))       # items of the command cut off
  # The rest, to go in one write (less than 4096 bytes, which a pipe passes
  # whole), so that the run never finds the pipe empty at the end of an
  # item: the whole commands, the items of the cut command and the shell
  # line.
  {
    commands $((first + whole * 100)) "$more"
    echo NODE
    for ((k = 0; k < items; k++)); do echo "$((first + (whole + more) * 100 + k)) 1.0 2.0 0.0"; done
    echo "$hook_line"
  } >rest.txt
  [ "$(stat -c %s rest.txt)" -lt 4096 ] || fail "round $round: the rest does not fit one write"

  rm -f BELMOKAR.MLG pipe
  mkfifo pipe
  exec 3<>pipe
  "$prog" /INTERFACE=LINE /STATUS=$status /NAME=M <pipe >"build$round.txt" 2>&1 &
  pid=$!

  # The whole commands, then the save point made at their end: the log
  # holds all their nodes and has not grown since. SINCE: the last moment
  # the save point was seen not yet made.
  now
  since=$NOW
  commands "$first" "$whole" >&3
  saved=0
  begun=$NOW
  # Each poll waits for a state the run reaches, and ends when the run
  # does; its bound (ten minutes) only ends a hang.
  while [ $((NOW - begun)) -lt 60000 ]; do
    now
    log_state
    if [ "$JOURNALLED" -eq $((whole * 100)) ]; then
      save_tag
      [ "$TAG" = "$LOG_BYTES" ] && saved=1 && break
    fi
    since=$NOW
    kill -0 "$pid" 2>/dev/null || fail "round $round: the run ended early: $(cat "build$round.txt")"
    nap
  done
  [ "$saved" -eq 1 ] || fail "round $round: no save point at the end of the whole commands"
  saved_lines=$LOG_LINES

  cat rest.txt >&3
  at_hook
  log_state
  [ "$JOURNALLED" -eq $(((whole + more) * 100 + items)) ] ||
    fail "round $round: the commands after the save point were not journalled"
  kill -KILL "$pid" 2>/dev/null
  now
  killed=$NOW
  wait "$pid" 2>/dev/null
  pid=""
  # The shell line's shell, left waiting, is let go.
  echo go >&8
  hooked=""
  exec 3>&-
  # A save point is due two seconds after the last one, at the end of an
  # item: the last one before the kill is that after the whole commands
  # when the run was killed less than two seconds after it.
  only_theirs=$((killed - since < 190))
  # This run's lines of the log begin at its opening.
  start=$(grep -n '^%% OPENED DATE: ' M.JNL | tail -n 1 | cut -d: -f1)

  rm -rf check && mkdir check && cp M.* COUNT.JNL check/
  (cd check && "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=COUNT \
    </dev/null >out.txt 2>&1; echo "$?" >code.txt; cat BELMOKAR.MLG >>out.txt)
  [ "$(cat check/code.txt)" -eq 0 ] || fail "round $round: reopening ended with $(cat check/code.txt)"
  has check/out.txt "MODEL FILE ROLLED BACK TO ITS LAST SAVE POINT" || fail "round $round: no rollback reported"
  line=$(grep -o 'AT LINE *[0-9]* OF THE LOG' check/out.txt | head -n 1 | grep -o '[0-9][0-9]*')
  lost=$(grep -o 'NOT IN THE MODEL: *[0-9]*' check/out.txt | head -n 1 | grep -o '[0-9][0-9]*')
  total=$(wc -l <M.JNL)
  [ "$line" -ge "$saved_lines" ] || fail "round $round: rolled back to line $line, before the save point at $saved_lines"
  [ $((total - line)) -ge "$lost" ] || fail "round $round: more lines reported lost than follow the save point"
  expected=$((expected + $(node_lines "$start" "$line")))
  counted=$(grep -o '[0-9]* nodes deleted' check/out.txt | head -n 1 | grep -o '[0-9]*' || echo 0)
  [ "$counted" -eq "$expected" ] ||
    fail "round $round: $counted nodes in the model, $expected in the log up to line $line"
  if [ "$only_theirs" -eq 1 ]; then
    # The model holds the whole commands before the save point and nothing
    # after it: the log lines of the rest are lost, 102 of a whole command
    # (an item a line, the first after NODE, and two ENDs) and one an item
    # of the cut command.
    [ "$line" -eq "$saved_lines" ] || fail "round $round: rolled back to line $line, not $saved_lines"
    [ "$(node_lines "$start" "$line")" -eq $((whole * 100)) ] ||
      fail "round $round: the save point does not hold the $((whole * 100)) nodes of the whole commands"
    [ "$lost" -eq $((more * 102 + items)) ] ||
      fail "round $round: $lost command lines reported lost, not $((more * 102 + items))"
  fi
done
echo "PASS"
