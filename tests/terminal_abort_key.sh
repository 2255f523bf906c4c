#!/usr/bin/env bash
# Sessions typed at a terminal (a pseudo-terminal, driven by waiting for
# what the program shows): Ctrl+C acts at the prompt where it is typed,
# without a line typed first. At the command prompt nothing is in hand and
# the prompt comes again; inside a command the abort is asked for at once,
# and the next line typed answers what the program then shows: after NO the
# same question, after YES (or a second Ctrl+C) the command prompt. The
# log of every session replays into a new model to the same model file. A
# termination request at a terminal names the terminal in the stop report.
source "$(dirname "$0")/common.bash"

command -v python3 >/dev/null || fail "python3 is needed to drive a pseudo-terminal"

declare -A steps log asked
labels=()

# row LABEL ASKED STEPS LOG: a session of STEPS (see terminal_session.py);
# ASKED is 1 when it must show the question of the abort key, 0 when it
# must not; LOG the lines of the command log it must leave, comments aside.
row() {
  labels+=("$1")
  asked[$1]=$2
  steps[$1]=$3
  log[$1]=$4
}

row command-prompt 0 $'expect  #
ctrl C
expect  #
type NODE 1 0 0 0
expect NODE NUMBER? /2/ 
type END
expect NODE? 
type END
expect  #
type EXIT' \
$' NODE 1 0.0 0.0 0.0\n END\n END'

# In a fresh NODE the item typed after NO makes the node.
row fresh-node-no 1 $'expect  #
type NODE
expect NODE? 
ctrl C
expect NO to continue 
type NO
expect NODE? 
type 1 0 0 0
expect NODE NUMBER? /2/ 
type END
expect NODE? 
type END
expect  #
type EXIT' \
$' NODE 1 0.0 0.0 0.0\n END\n END'

# After an item, YES ends the command; the next line is a command.
row item-yes 1 $'expect  #
type NODE 1 0 0 0
expect NODE NUMBER? /2/ 
ctrl C
expect NO to continue 
type YES
expect TERMINATED BY CONTROL-C OR <SHIFT><ESC>
expect  #
type NODE 2 1 0 0
expect NODE NUMBER? /3/ 
type END
expect NODE? 
type END
expect  #
type EXIT' \
$' NODE 1 0.0 0.0 0.0\n ..\n NODE 2 1.0 0.0 0.0\n END\n END'

# A second Ctrl+C at the question aborts; nothing of the material is made.
row value-twice 1 $'expect  #
type PROPERTY MATERIAL 1 LINEAR-ELASTIC
expect YOUNGS MODULUS? 
ctrl C
expect NO to continue 
ctrl C
expect TERMINATED BY CONTROL-C OR <SHIFT><ESC>
expect  #
type NODE 1 0 0 0
expect NODE NUMBER? /2/ 
type END
expect NODE? 
type END
expect  #
type EXIT' \
$' PROPERTY MATERIAL 1 LINEAR-ELASTIC ..\n NODE 1 0.0 0.0 0.0\n END\n END'

# typed LABEL STEPS: a run into a new model M at a pseudo-terminal; what it
# showed in LABEL.txt (its message log after it), the exit code in $code.
typed() {
  rm -f M.* BELMOKAR.MLG
  printf '%s\n' "$2" | python3 "$here/terminal_session.py" "$hang_bound" "$1.txt" \
    "$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M >"driver-$1.txt" 2>&1
  code=$?
  [ "$code" -eq 125 ] && fail "$1: $(cat "driver-$1.txt")"
  keep_log "$1.txt"
}

# replays LABEL: the command log of the session, run unattended into a new
# model R, gives the same model file.
replays() {
  rm -f R.*
  cp M.JNL REPLAY.JNL
  run "$1-replay.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=R /COMMAND-FILE=REPLAY
  [ "$code" -eq 0 ] || fail "$1: the log does not replay: exit code $code"
  cmp -s M.MOD R.MOD || fail "$1: the replayed model differs: $(cmp M.MOD R.MOD)"
}

for label in "${labels[@]}"; do
  typed "$label" "${steps[$label]}"
  [ "$code" -eq 0 ] || fail "$label: exit code $code"
  question=0
  has "$label.txt" "Enter YES to abort command, NO to continue" && question=1
  [ "$question" -eq "${asked[$label]}" ] || fail "$label: the question shown: $question"
  got=$(grep -v '^%' M.JNL)
  [ "$got" = "${log[$label]}" ] || fail "$label: the log holds"$'\n'"$got"
  replays "$label"
done

# A termination request at a terminal: the stop report names the terminal.
typed terminated $'expect  #
type NODE 1 0 0 0
expect NODE NUMBER? /2/ 
signal TERM'
[ "$code" -eq 1 ] || fail "terminated: exit code $code"
has terminated.txt "READING OF COMMAND INPUT FILE STOPPED: THE RUN IS BEING TERMINATED" ||
  fail "terminated: no stop report"
has terminated.txt "FILE: THE TERMINAL" || fail "terminated: the terminal not named"
has terminated.txt "FILE: STANDARD INPUT" && fail "terminated: the terminal named standard input"
[ "$(grep -v '^%' M.JNL)" = $' NODE 1 0.0 0.0 0.0\n ..' ] || fail "terminated: the log holds $(cat M.JNL)"
echo "PASS"
