#!/usr/bin/env bash
# Lines given at once (a pipe, a FIFO, a paste at a terminal) run whole
# commands without a wait between them and then wait inside a command. A
# run killed outright (SIGKILL) at that wait keeps what was complete before
# it: after one more run the commands and items ended before the wait are
# in the model (live lines of the log, not comment lines), the rollback
# report names no more than the item in hand, and the whole log replayed
# into a new model gives the same model file, byte for byte.
#
# A row whose item in hand has changed the model before the wait
# (stored-load), or whose command in hand has changed a setting and written
# a part of itself to the log (setting-comment-in-hand), keeps no save
# point there: it only has to replay. A selection's marks change the model
# too, but what ended before its command is saved before the marks are
# made.
source "$(dirname "$0")/common.bash"

command -v python3 >/dev/null || fail "python3 is needed to drive a pseudo-terminal"

printf 'NODE 9 9 0 0\nEND\nEND\n' >MORE.JNL

pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; cd /; rm -rf "$work"' EXIT

declare -A given question kept before asked_before
labels=()
# row LABEL GIVEN QUESTION KEPT [BEFORE ASKED]: the lines GIVEN (printf
# escapes) reach the run at once; it is killed once it asks QUESTION; KEPT:
# the lines of the log (|-separated) that must stay live command lines
# after the kill. BEFORE: lines given first, once the run waits at ASKED
# (which makes a save point) followed by GIVEN.
row() {
  labels+=("$1")
  given[$1]=$2
  question[$1]=$3
  kept[$1]=$4
  before[$1]=${5:-}
  asked_before[$1]=${6:-}
}

# The recipe of the report: NODE asks for X of node 5.
row node-answer 'NODE 1 0 0 0; 2 1 0 0\nEND\nEND\nNODE\n5\n' " X COORDINATE?" \
  ' NODE 1 0.0 0.0 0.0| 2 1.0 0.0 0.0| END'
# A command that waits at its first question.
row load-case 'NODE 1 0 0 0\nEND\nEND\nLOAD\n' " LOAD CASE?" ' NODE 1 0.0 0.0 0.0| END'
# Items of the command in hand ended before the wait, a comment line in the
# middle of the answer in hand: the log holds a part of it.
row inside-answer 'NODE 1 0 0 0\n2 1 0 0\n3 2\n%% a note\n' " Y COORDINATE?" \
  ' NODE 1 0.0 0.0 0.0| 2 1.0 0.0 0.0'
# A setting changed by the command in hand before it asks again: the model
# file keeps the settings of the commands before it.
row setting-in-hand "$(pipe_section)"'\nNODE 1 0 0 0\nEND\nEND\nSET LINEAR-DEPENDENCY-MODE NO-FORCE-TO-SUPER\n' \
  " SET?" ' PROPERTY SECTION 1 PIPE 1.0 0.05 1.0 1.0| NODE 1 0.0 0.0 0.0'
# Each default that SET DEFAULT sets is an item: both are kept at the wait
# for the next one.
row set-default "$(pipe_section)"'\nNODE 1 0 0 0\nEND\nEND\nSET DEFAULT MATERIAL 1\nSECTION 1\n' " DEFAULT?" \
  ' NODE 1 0.0 0.0 0.0| SET DEFAULT MATERIAL 1| SECTION 1'
# A setting changed by the command in hand, which has then written a part
# of itself to the log (a comment line in the middle of it): no save point
# at its wait, as a replay of the log, the command ended by the abort
# characters, may keep the setting. The log replays to the same model.
row setting-comment-in-hand "$(pipe_section)"'\nNODE 1 0 0 0\nEND\nEND\nSET LINEAR-DEPENDENCY-MODE NO-FORCE-TO-SUPER\n%% a note\n' \
  " SET?" ''
# Only a setting changed after the last wait: the save point at the next
# wait holds it.
row setting-only 'END\nSET DEFAULT SECTION 1\nEND\nEND\nNODE\n5\n' " X COORDINATE?" \
  ' SET DEFAULT SECTION 1| END END' "$(pipe_section)"'\nNODE 1 0 0 0\nEND\nEND\nNODE\n' " NODE?"
row stored-load 'NODE 1 0 0 0\nEND\nEND\nLOAD 1 NODE FORCE 1 NO GLOBAL 1 2 3 0 0 0 END\n' " LOAD SUBTYPE?" ''
# A setting of reals only, then a command whose answer has changed a
# setting (a plot's first text line) before it asks again: the save point
# there holds the tolerance, which the command before set.
row setting-real-then-plot 'NODE 1 0 0 0\nEND\nEND\nSET COORDINATE-TOLERANCE 0.5\nEND\nPLOT NONE YES NO NONE NONE NONE NONE FIRST\n' \
  " TEXT LINE 2?" ' NODE 1 0.0 0.0 0.0| SET COORDINATE-TOLERANCE 0.5'
# A selection marks the nodes (a change of the model) before it asks for
# more: the command before it, given with it, is kept.
row selection-delete 'NODE 3 2 0 0\nEND\nEND\nDELETE NODE 1\n' " SELECT MORE NODES?" ' NODE 3 2.0 0.0 0.0' \
  'NODE 1 0 0 0; 2 1 0 0\nEND\nEND\n' " #"
row selection-boundary 'NODE 3 2 0 0\nEND\nEND\nBOUNDARY FIXED FIXED FIXED FIXED FIXED FIXED GLOBAL 1\n' \
  " SELECT MORE NODES?" ' NODE 3 2.0 0.0 0.0' 'NODE 1 0 0 0; 2 1 0 0\nEND\nEND\n' " #"

# asked QUESTION: the run waits for the answer to QUESTION (its message log,
# written out before each wait, ends with it).
asked() { local last; last=$(tail -n 1 BELMOKAR.MLG 2>/dev/null) && [[ "$last" == "$1"* ]]; }

# fifo LABEL: the lines written into the run's standard input, a FIFO the
# test holds open, then the kill.
fifo() {
  rm -f feed
  mkfifo feed
  exec 3<>feed
  "$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M <feed >"$1.txt" 2>&1 &
  pid=$!
  if [ -n "${before[$1]}" ]; then
    printf "${before[$1]}" >&3
    wait_until "the question \"${asked_before[$1]}\"" "$pid" asked "${asked_before[$1]}"
  fi
  printf "${given[$1]}" >&3
  wait_until "the question \"${question[$1]}\"" "$pid" asked "${question[$1]}"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  pid=""
  exec 3>&-
  keep_log "$1.txt"
}

# terminal LABEL SHOWN...: the lines pasted at a terminal (one write of them
# all), the kill once the terminal has shown each SHOWN in turn, the last
# the question the run waits at.
terminal() {
  local label="$1" lines
  shift
  lines=$(printf "${given[$label]}")
  {
    printf 'expect  #\npaste %s\n' "${lines//$'\n'/\\n}"
    printf 'expect %s\n' "$@"
    printf 'signal KILL\n'
  } | python3 "$here/terminal_session.py" "$hang_bound" "$label-terminal.txt" "$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M
  [ $? -eq 137 ] || fail "$label: the session did not end by the kill"
}

# check LABEL NAME: the run after the kill and the replay (outputs NAME-*).
check() {
  local label="$1" name="$2" line count
  run "$name-more.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=MORE
  [ "$code" -eq 0 ] || fail "$name: the run after the kill: exit code $code"
  if [ -n "${kept[$label]}" ]; then
    IFS='|' read -r -a lines <<<"${kept[$label]}"
    for line in "${lines[@]}"; do
      grep -qxF -- "$line" M.JNL || fail "$name: \"$line\" is no live line of the log"
    done
    # The item in hand at most: never a command ended before the wait.
    count=$(sed -n 's/.*COMMAND LINES OF THE LOG AFTER IT, NOT IN THE MODEL: *//p' "$name-more.txt" | head -n 1)
    [ -z "$count" ] || [ "$count" -le 1 ] || fail "$name: $count command lines not in the model"
  fi
  cp M.JNL REPLAY.JNL
  run "$name-replay.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=R /COMMAND-FILE=REPLAY
  [ "$code" -eq 0 ] || fail "$name: the log does not replay: exit code $code"
  cmp -s M.MOD R.MOD || fail "$name: the replayed model differs: $(cmp M.MOD R.MOD)"
}

for label in "${labels[@]}"; do
  rm -f M.* R.* REPLAY.JNL BELMOKAR.MLG*
  fifo "$label"
  check "$label" "$label"
done

# The defaults kept reach a new element (the interface file names none
# missing).
rm -f M.* R.* REPLAY.JNL BELMOKAR.MLG*
fifo set-default
printf 'NODE 2 1 0 0\nEND\nEND\nELEMENT BEAM 1 1 2\nEND\nEND\nWRITE 1\n' >DEFAULTS.JNL
run defaults.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=DEFAULTS
grep -Eq 'HAS NO (SECTION|MATERIAL)' defaults.txt && fail "set-default: the new element has not got the defaults"
[ -f T1.FEM ] || fail "set-default: no interface file: exit code $code"

# At the terminal the comment line is shown with the part of the answer
# before it, and the question then comes again.
rm -f M.* R.* REPLAY.JNL BELMOKAR.MLG*
terminal node-answer " X COORDINATE?"
check node-answer node-answer-terminal
rm -f M.* R.* REPLAY.JNL BELMOKAR.MLG*
terminal inside-answer " 3 2.0" " Y COORDINATE?"
check inside-answer inside-answer-terminal
echo "PASS"
