#!/usr/bin/env bash
# A new model (/STATUS=NEW) killed while it is being made, between any two
# of its steps (marked, its model file and its log made under private
# names, the model begun, at its first save point, its mark saying what it
# replaces, what it replaces kept as .bak): the user's model and log stay
# at their names, byte for byte, and nothing unfinished ever stands at a
# user's name. The natural retry, /STATUS=NEW again, keeps them as .bak and
# makes the new model; an opening of the name (/STATUS=OLD) opens the model
# that was there and leaves no private file behind.
source "$(dirname "$0")/common.bash"

printf 'NODE 1 0 0 0; 2 10 0 0\nEND\nEND\n' >TWO.JNL
printf 'NODE 7 0 0 7\nEND\nEND\n' >ONE.JNL
printf 'WRITE 1\n' >WRI.JNL

# nodes FILE: the number of nodes (GCOORD records) in the interface file.
nodes() { grep -c '^GCOORD' "$1"; }

# original: the model M of two nodes, made and kept as orig.* to compare.
original() {
  rm -f M.* .M.* T1.FEM* BELMOKAR.MLG*
  run made.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=TWO
  [ "$code" -eq 0 ] || fail "the model to keep was not made: exit code $code"
  cp M.MOD orig.MOD
  cp M.JNL orig.JNL
}

# killed STEP: a new model M over it, killed at STEP.
killed() {
  BLM_KILL_AT="$1" "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=ONE \
    </dev/null >"$1-killed.txt" 2>&1
  code=$?
  [ "$code" -eq 137 ] || fail "$1: the run was not killed there: exit code $code"
}

for step in new-model-marked new-model-made new-log-made new-model-begun new-model-saved new-model-kept; do
  # At the kill the user's files are at their names as they were.
  original
  killed "$step"
  cmp -s orig.MOD M.MOD && cmp -s orig.JNL M.JNL || fail "$step: the user's files are not at their names"

  # The retry keeps the old model and log, whole, and makes the new model.
  run "$step-retry.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=ONE
  [ "$code" -eq 0 ] || fail "$step: the retry failed: exit code $code"
  cmp -s orig.MOD M.MOD.bak || fail "$step: the kept model file is not the model that was there"
  cmp -s orig.JNL M.JNL.bak || fail "$step: the kept command log is not the log that was there"
  has "$step-retry.txt" "THE MODEL FILE THAT WAS THERE IS KEPT: M.MOD.bak" ||
    fail "$step: the retry did not say what it kept"
  run "$step-new.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=WRI
  [ "$code" -eq 0 ] || fail "$step: the retry's model does not open: exit code $code"
  [ "$(nodes T1.FEM)" -eq 1 ] || fail "$step: the retry's model is not the new one of one node"

  # An opening instead: the model that was there, with its two nodes.
  original
  killed "$step"
  rm -f T1.FEM
  run "$step-old.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=WRI
  [ "$code" -eq 0 ] || fail "$step: the model that was there does not open: exit code $code"
  [ "$(nodes T1.FEM)" -eq 2 ] || fail "$step: the opening did not open the model that was there"
  has "$step-old.txt" "DAMAGED" && fail "$step: the opening called the model damaged"
  has "$step-old.txt" "ABNORMALLY CLOSED" && fail "$step: the opening called the model abnormally closed"
  cmp -s orig.JNL <(head -c "$(stat -c %s orig.JNL)" M.JNL) || fail "$step: the user's log was not appended to"
  ls -A | grep -q '^\.M\.' && fail "$step: a private file of the killed run is left: $(ls -A)"
  ls M.MOD.*.READ >/dev/null 2>&1 && fail "$step: the mark of the killed run is still there"
done

# A file the user puts at the name while the killed run's files are
# private is never removed: it opens, or is refused, as it stands.
original
cp M.MOD other.MOD
killed new-model-begun
printf 'NODE 9 9 9 9\nEND\nEND\n' >NINE.JNL
run other-made.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=OTHER /COMMAND-FILE=NINE
cp OTHER.MOD M.MOD
cp M.MOD copied.MOD
rm -f T1.FEM
run copied.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=WRI
[ "$code" -eq 0 ] && [ "$(nodes T1.FEM)" -eq 1 ] || fail "the model copied to the name does not open: exit code $code"

# Without a model before it: an opening finds no model file, and the retry
# makes the new model and keeps nothing as .bak.
for step in new-model-made new-model-begun; do
  rm -f M.* .M.* BELMOKAR.MLG*
  killed "$step"
  [ ! -e M.MOD ] && [ ! -e M.JNL ] || fail "$step: a file at the user's names: $(ls -A)"
  run "$step-fresh-old.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=WRI
  [ "$code" -eq 1 ] || fail "$step: a model with nothing before it opened: exit code $code"
  has "$step-fresh-old.txt" "FILE NOT FOUND" || fail "$step: the missing model was not said"
  killed "$step"
  run "$step-fresh.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=ONE
  [ "$code" -eq 0 ] || fail "$step: the retry failed: exit code $code"
  [ ! -e M.MOD.bak ] && [ ! -e M.JNL.bak ] || fail "$step: something was kept as .bak"
  ls -A | grep -q '^\.M\.' && fail "$step: a private file is left: $(ls -A)"
done

# Killed between its model's rename and its log's: the model has its
# name, and the next opening puts its log in place (the user's log is
# kept as .bak).
original
killed new-model-named
cmp -s orig.MOD M.MOD.bak && cmp -s orig.JNL M.JNL.bak || fail "named: what it replaced is not kept"
cmp -s orig.JNL M.JNL || fail "named: the log at the name is not the user's"
rm -f T1.FEM
run named.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=WRI
[ "$code" -eq 0 ] || fail "named: the new model does not open: exit code $code"
grep -A1 -F "IS PUT IN PLACE:" named.txt | grep -qF "FILE: M.JNL" || fail "named: the log put in place was not said"
[ "$(nodes T1.FEM)" -eq 0 ] || fail "named: the model opened is not the new one"
cmp -s orig.JNL M.JNL.bak || fail "named: the user's log is not kept"
has M.JNL " NODE 1" && fail "named: the new model's log holds the user's commands"
ls -A | grep -q '^\.M\.' && fail "named: a private file is left: $(ls -A)"

# Killed after its first save point (at its next one, before its command
# is read), the new model came into being, and what it replaced is kept
# as .bak. A retry is refused before anything is moved or rolled back, each
# time, the files byte for byte as they were; an opening of the name opens
# the killed run's model, rolled back, which ends that; a new model after
# it keeps that model as .bak, one generation as before. Moving the kept
# files away ends it too.
after_first_save_point() {
  original
  BLM_KILL_AT=save-point-synced#2 "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M \
    /COMMAND-FILE=ONE </dev/null >after-killed.txt 2>&1
  code=$?
  [ "$code" -eq 137 ] || fail "after the first save point: the run was not killed there: exit code $code"
  [ -f M.MOD.RBK ] || fail "after the first save point: the killed model has no rollback file"
  for f in M.MOD M.JNL M.MOD.bak M.JNL.bak M.MOD.RBK; do cp "$f" "killed-$f"; done
}
after_first_save_point
cmp -s orig.MOD M.MOD.bak && cmp -s orig.JNL M.JNL.bak || fail "the killed run did not keep the model it replaced"
for try in 1 2; do
  run "refused-$try.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=TWO
  [ "$code" -eq 1 ] || fail "retry $try over the killed new model: exit code $code"
  for line in "** NO NEW MODEL IS MADE: THE MODEL FILE WAS MADE BY A NEW MODEL OF A RUN" "FILE: M.MOD" \
    "KEPT: M.MOD.bak" "KEPT: M.JNL.bak" "OPEN THE MODEL WITH /STATUS=OLD, OR MOVE WHAT IS KEPT AWAY, FIRST"; do
    has "refused-$try.txt" "$line" || fail "retry $try: not said: $line"
  done
  has "refused-$try.txt" "ILLEGAL USE" && fail "retry $try: the refusal came with a misuse of a routine"
  for f in M.MOD M.JNL M.MOD.bak M.JNL.bak M.MOD.RBK; do
    cmp -s "killed-$f" "$f" || fail "retry $try: $f is not as the killed run left it"
  done
done
# The opening: the killed run's model, rolled back to a save point before
# its node.
rm -f T1.FEM
run opened.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=WRI
[ "$code" -eq 0 ] || fail "the killed new model does not open: exit code $code"
has opened.txt "ROLLED BACK TO ITS LAST SAVE POINT" || fail "the opening did not roll the killed model back"
[ "$(nodes T1.FEM)" -eq 0 ] || fail "the opening did not open the killed run's model"
cmp -s orig.MOD M.MOD.bak || fail "the opening touched the kept model"
# Then a new model keeps it as .bak.
run after-old.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=TWO
[ "$code" -eq 0 ] || fail "a new model after the opening failed: exit code $code"
has after-old.txt "THE MODEL FILE THAT WAS THERE IS KEPT: M.MOD.bak" || fail "the new model after the opening kept nothing"
cp M.MOD.bak K.MOD
cp M.JNL.bak K.JNL
rm -f T1.FEM
run kept.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=K /COMMAND-FILE=WRI
[ "$code" -eq 0 ] && [ "$(nodes T1.FEM)" -eq 0 ] || fail "the model kept after the opening is not the killed run's"

# READ into the name, the killed model's file removed by hand: a new log
# there would put the killed run's log in place of the kept one. Refused
# the same way; a command file stops there, as at any refused name, and
# the model before READ is open again.
after_first_save_point
rm -f M.MOD M.MOD.RBK
printf 'READ\n \nM\n \nN2\n1\n' >READ.JNL
cp orig.MOD O.MOD
cp orig.JNL O.JNL
run written.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=O /COMMAND-FILE=WRI
[ "$code" -eq 0 ] || fail "the file to read was not written: exit code $code"
run read.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=R /COMMAND-FILE=READ
[ "$code" -eq 2 ] || fail "READ into the name of the killed model: exit code $code"
has read.txt "NO NEW MODEL IS MADE: THE MODEL FILE WAS MADE BY A NEW MODEL OF A RUN" ||
  fail "READ into the name of the killed model was not refused"
has read.txt "READING OF COMMAND INPUT FILE STOPPED: AN ANSWER WAS NOT ACCEPTED" ||
  fail "the command file did not stop at the refused name"
has read.txt "NOTHING HAS BEEN READ. THE MODEL IS AS BEFORE READ:" || fail "the model before READ is not open again"
has read.txt "NODES READ" && fail "READ went on with the lines after the refused name"
[ ! -e N2.MOD ] || fail "READ took the lines after the refused name as answers"
for f in M.JNL M.MOD.bak M.JNL.bak; do
  cmp -s "killed-$f" "$f" || fail "READ: $f is not as the killed run left it"
done

# The kept files moved away: the retry makes the new model.
after_first_save_point
mv M.MOD.bak away.MOD
mv M.JNL.bak away.JNL
run moved.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=TWO
[ "$code" -eq 0 ] || fail "the retry after the kept files were moved away failed: exit code $code"
has moved.txt "NO NEW MODEL IS MADE" && fail "the retry after the kept files were moved away was refused"
cmp -s orig.MOD away.MOD || fail "the model moved away is not the one the killed run replaced"
ls M.MOD.*.READ >/dev/null 2>&1 && fail "a mark is left after the retry"

# A run that ends well leaves no mark: the next new model keeps its model.
original
run again.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=ONE
[ "$code" -eq 0 ] || fail "a new model over a model closed well failed: exit code $code"
ls M.MOD.*.READ >/dev/null 2>&1 && fail "a run that ended well left its mark"
# Every end but exit code 0 keeps the mark: a command file that stops at a
# refused answer (exit 2) or inside a command, and the retry that mends it
# is refused with the files as they were; the user's model is still kept.
printf 'NODE 7 0 0 7\nEND\nEND\nELEMNT BEAM 1 1 2\n' >STOPS.JNL
printf 'NODE 7 0 0 7; END\n' >INSIDE.JNL
for file in STOPS INSIDE; do
  original
  run "$file-stopped.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=$file
  [ "$code" -eq 2 ] || fail "$file: the command file did not stop: exit code $code"
  ls M.MOD.*.READ >/dev/null 2>&1 || fail "$file: the stopped run dropped its mark"
  run "$file-retry.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=ONE
  [ "$code" -eq 1 ] || fail "$file: the retry after the stop: exit code $code"
  has "$file-retry.txt" "KEPT: M.MOD.bak" || fail "$file: the retry was not refused"
  cmp -s orig.MOD M.MOD.bak && cmp -s orig.JNL M.JNL.bak || fail "$file: the user's model is not kept"
done
# No message line is cut inside a word by the line wrap.
grep -n ' &$' ./*.txt && fail "a message line is cut by the wrap"
echo PASS
