#!/usr/bin/env bash
# What a run that did not end leaves beside a new model (its mark) guards
# the user's model on every road a later run can take: opened from another
# folder, after another process got the run's number, by another user, in
# a copy of the folder, after a signal, and when the mark itself cannot be
# written. Each road ends with the user's model and log byte for byte.
source "$(dirname "$0")/common.bash"

printf 'NODE 1 0 0 0; 2 10 0 0\nEND\nEND\n' >TWO.JNL
printf 'NODE 7 0 0 7\nEND\nEND\nNODE 8 0 0 8\nEND\nEND\n' >ONE.JNL
printf 'WRITE 1\n' >WRI.JNL
printf 'READ\n \nNEW\n1\n' >READ.JNL

# nodes FILE: the number of nodes (GCOORD records) in the interface file.
nodes() { grep -c '^GCOORD' "$1"; }
marks() { ls M.MOD.*.READ 2>/dev/null; }

# original [DIR]: the model M of two nodes in DIR (here by default), kept
# as orig.* (in this folder) to compare.
original() {
  local dir="${1:-.}"
  (cd "$dir" && rm -f M.* T1.FEM* BELMOKAR.MLG* ./.*.blmtmp && cp "$work/TWO.JNL" "$work/ONE.JNL" . 2>/dev/null
   "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=TWO </dev/null >/dev/null 2>&1) ||
    fail "the model to keep was not made in $dir"
  cp "$dir/M.MOD" orig.MOD
  cp "$dir/M.JNL" orig.JNL
}

# killed STEP [RUNNER...]: a new model M over it, here, killed at STEP (a
# kill point; "save-point-synced#2" is after its first save point).
killed() {
  local step="$1"
  shift
  BLM_KILL_AT="$step" "$@" "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=ONE \
    </dev/null >killed.txt 2>&1
  code=$?
  [ "$code" -eq 137 ] || fail "$step: the run was not killed there: exit code $code"
}

# as_original WHAT [DIR]: M.MOD and M.JNL in DIR are the model kept.
as_original() {
  cmp -s orig.MOD "${2:-.}/M.MOD" && cmp -s orig.JNL "${2:-.}/M.JNL" || fail "$1: the model or its log is not the user's"
}
kept_original() {
  cmp -s orig.MOD "${2:-.}/M.MOD.bak" && cmp -s orig.JNL "${2:-.}/M.JNL.bak" ||
    fail "$1: the model or log kept as .bak is not the user's"
}

# refused_twice WHAT: a new model over M is refused, twice, with every
# file as it was.
refused_twice() {
  local f sums
  sums=$(md5sum M.* | grep -v '\.READ$')
  for try in 1 2; do
    run refused.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=TWO
    [ "$code" -eq 1 ] || fail "$1: retry $try was not refused: exit code $code"
    has refused.txt "NO NEW MODEL IS MADE: THE MODEL FILE WAS MADE BY A NEW MODEL OF A RUN" ||
      fail "$1: retry $try: the refusal was not said"
    has refused.txt "KEPT: M.MOD.bak" || fail "$1: retry $try: what is kept was not named"
    [ "$(md5sum M.* | grep -v '\.READ$')" = "$sums" ] || fail "$1: retry $try changed a file"
  done
  kept_original "$1"
}

# opens_and_ends_it WHAT: the killed run's model opens, which ends its
# mark; what it replaced stays kept.
opens_and_ends_it() {
  rm -f T1.FEM
  run opened.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=WRI
  [ "$code" -eq 0 ] || fail "$1: the killed run's model does not open: exit code $code"
  kept_original "$1 (after the opening)"
  [ -z "$(marks)" ] || fail "$1: the opening left the mark"
}

# ---- The log a mark names is the one beside the model, from any folder.
mkdir j1 j2 inner
cp TWO.JNL ONE.JNL j2/
(cd j2 && "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=TWO </dev/null >/dev/null 2>&1)
cp j2/M.JNL j2-orig.JNL
cp j2/M.MOD j2-orig.MOD
# folder|where the killed run starts|its name|where the next one starts|its name
rows=(
  "j1|j1|M|j2|../j1/M"
  "j1|j1|M|.|j1/M"
  "inner|.|inner/M|inner|M"
)
for row in "${rows[@]}"; do
  IFS='|' read -r dir first name then again <<<"$row"
  for status in OLD NEW; do
    what="killed in $first as $name, then $status in $then as $again"
    original "$dir"
    (cd "$first" && BLM_KILL_AT=new-log-made "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME="$name" \
      /COMMAND-FILE="$(realpath --relative-to=. "$work/ONE")" </dev/null >/dev/null 2>&1)
    [ $? -eq 137 ] || fail "$what: the run was not killed"
    (cd "$then" && "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS="$status" /NAME="$again" \
      /COMMAND-FILE="$(realpath --relative-to=. "$work/WRI")" </dev/null >"$work/next.txt" 2>&1)
    code=$?
    cp "$then/BELMOKAR.MLG" next.mlg 2>/dev/null
    [ "$code" -eq 0 ] || fail "$what: exit code $code"
    has next.txt "THE COMMAND LOG IT REPLACED IS BACK: $again.JNL" || fail "$what: the user's log was not put back"
    cmp -s j2-orig.JNL j2/M.JNL && cmp -s j2-orig.MOD j2/M.MOD || fail "$what: the model in j2 was touched"
    if [ "$status" = OLD ]; then
      cmp -s orig.MOD "$dir/M.MOD" || fail "$what: the user's model was not put back"
      # The user's log, written on by this opening.
      cmp -s orig.JNL <(head -c "$(stat -c %s orig.JNL)" "$dir/M.JNL") || fail "$what: the log written is not the user's"
      [ ! -e "$dir/M.JNL.bak" ] || fail "$what: a log is left as .bak"
    else
      kept_original "$what" "$dir"
    fi
    ls "$dir"/M.MOD.*.READ >/dev/null 2>&1 && fail "$what: the mark is still there"
  done
done

# A mark begun under its private name by a run killed before it had its
# own: removed from the model's folder, also when the name gives the
# folder.
sh -c 'exit 0' &
ended=$!
wait "$ended"
: >"inner/.M.MOD.$ended-1.blmtmp"
run swept.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=inner/M /COMMAND-FILE=WRI
[ "$code" -eq 0 ] || fail "the model in inner does not open: exit code $code"
has swept.txt "inner/.M.MOD.$ended-1.blmtmp" && [ ! -e "inner/.M.MOD.$ended-1.blmtmp" ] ||
  fail "the private mark of a killed run was not removed from the model's folder"

# ---- A mark's run is its lock: a free lock is a run that has ended, also
# when a live process has its number.
sleep 600 &
live=$!
trap 'kill $live 2>/dev/null; rm -rf "$work"' EXIT
renumber() {
  local mark
  mark=$(ls "$1".*.READ) || fail "no mark of $1"
  mv "$mark" "$1.$live.READ"
}

# READ killed while it makes its model NEW: never opened as an empty model.
original
rm -f NEW.*
run written.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=WRI
BLM_KILL_AT=new-model-begun "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=READ \
  </dev/null >killed.txt 2>&1
[ $? -eq 137 ] || fail "READ was not killed"
renumber NEW.MOD
run reused.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=NEW /COMMAND-FILE=TWO
[ "$code" -eq 1 ] || fail "the unfinished model of a killed READ opened: exit code $code"
has reused.txt "BY A READ THAT DID NOT END: IT HELD NO MODEL AND HAS BEEN REMOVED" ||
  fail "the unfinished model of a killed READ was not removed"
[ ! -e NEW.MOD ] && ! ls NEW.MOD.*.READ >/dev/null 2>&1 || fail "the killed READ left its model or mark"

# A new model killed after its first save point: the retry is refused.
original
killed save-point-synced#2
renumber M.MOD
refused_twice "a killed new model's mark with a live number"
opens_and_ends_it "a killed new model's mark with a live number"

# ... and before it: the retry keeps the user's model, not the empty one.
original
killed new-model-made
renumber M.MOD
run retry.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=TWO
[ "$code" -eq 0 ] || fail "the retry after an unfinished new model failed: exit code $code"
kept_original "an unfinished new model's mark with a live number"

# ---- Another user's mark guards the model as one's own (the superuser
# tries another user's).
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  mkdir shared
  chmod 777 shared
  cp TWO.JNL ONE.JNL WRI.JNL shared/
  chmod 644 shared/*.JNL
  cd shared
  setpriv --reuid=65534 --regid=65534 --clear-groups "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M \
    /COMMAND-FILE=TWO </dev/null >/dev/null 2>&1 || fail "the other user's model was not made"
  cp M.MOD ../orig.MOD
  cp M.JNL ../orig.JNL
  cp M.MOD orig.MOD
  cp M.JNL orig.JNL
  killed save-point-synced#2 setpriv --reuid=65534 --regid=65534 --clear-groups
  [ "$(stat -c %u "$(marks)")" -eq 65534 ] || fail "the mark is not the other user's"
  refused_twice "another user's killed new model"
  # A model file the next user may not read is never removed on the
  # strength of a mark: it may be the model itself.
  rm -f M.* .M.*
  "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=TWO </dev/null >/dev/null 2>&1
  chmod 600 M.MOD
  cp M.MOD private.MOD
  killed new-model-marked
  setpriv --reuid=65534 --regid=65534 --clear-groups "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M \
    /COMMAND-FILE=WRI </dev/null >unread.txt 2>&1
  code=$?
  [ "$code" -eq 1 ] || fail "a model file the user may not read: exit code $code"
  has unread.txt "NOT REMOVED: M.MOD" || fail "a model file the user may not read: not said"
  cmp -s private.MOD M.MOD || fail "a model file the user may not read was removed or changed"
  [ -n "$(marks)" ] || fail "a model file the user may not read: the mark went"
  # A mark the next user may not read guards the model all the same.
  rm -f M.* .M.*
  "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=TWO </dev/null >/dev/null 2>&1
  killed save-point-synced#2
  chmod 000 "$(marks)"
  sums=$(md5sum M.MOD M.JNL M.MOD.bak M.JNL.bak)
  setpriv --reuid=65534 --regid=65534 --clear-groups "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M \
    /COMMAND-FILE=TWO </dev/null >unreadable.txt 2>&1
  code=$?
  [ "$code" -eq 1 ] || fail "a mark the user may not read: exit code $code"
  has unreadable.txt "NO NEW MODEL IS MADE: A MARK OF A RUN ON THIS MODEL CANNOT BE READ" ||
    fail "a mark the user may not read: not said"
  has unreadable.txt "MARK: $(marks)" || fail "a mark the user may not read: not named"
  [ "$(md5sum M.MOD M.JNL M.MOD.bak M.JNL.bak)" = "$sums" ] || fail "a mark the user may not read: a file changed"
  cd "$work"
else
  echo "NOTE: not the superuser: another user's mark is not tried"
fi

# ---- A copy of the folder, or of the kept files, is guarded as the folder.
original
killed save-point-synced#2
rm -rf copy && mkdir copy && cp -a M.* TWO.JNL WRI.JNL orig.MOD orig.JNL copy/
cd copy
refused_twice "the folder copied after the kill"
# Two killed runs' marks of the model name what they keep once.
cp -p "$(marks)" M.MOD.999999999.READ
run refused.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=TWO
[ "$code" -eq 1 ] && [ "$(grep -c "KEPT: M.MOD.bak" BELMOKAR.MLG)" -eq 1 ] ||
  fail "two marks: not refused, or what is kept named more than once"
cd "$work"
# The kept files copied over themselves: the same bytes under a new inode.
for f in M.MOD.bak M.JNL.bak; do
  cp "$f" "$f.new" && mv "$f.new" "$f"
done
refused_twice "the kept files copied over themselves"

# Killed before anything was moved, or after the model was made: in the
# copy, the user's model is the one that opens.
for step in new-model-marked new-model-made new-log-made; do
  original
  killed "$step"
  rm -rf copy && mkdir copy && cp -a M.* WRI.JNL copy/
  cd copy
  run copied.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=WRI
  [ "$code" -eq 0 ] || fail "$step, copied: the user's model does not open: exit code $code"
  [ "$(nodes T1.FEM)" -eq 2 ] || fail "$step, copied: the model opened is not the user's"
  cmp -s ../orig.MOD M.MOD || fail "$step, copied: the user's model file changed"
  cd "$work"
done

# A mark of an earlier version, which knew files by device and inode
# alone: read as before.
original
killed new-log-made
mark=$(marks)
awk 'NR >= 4 && NF == 4 { $0 = $1 " " $2 } { print }' "$mark" >old-mark && cat old-mark >"$mark"
run older.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=WRI
[ "$code" -eq 0 ] && [ "$(nodes T1.FEM)" -eq 2 ] || fail "an earlier version's mark: the user's model does not open"
has older.txt "THE MODEL FILE IT REPLACED IS BACK: M.MOD" || fail "an earlier version's mark: the model was not put back"
cmp -s orig.MOD M.MOD || fail "an earlier version's mark: the model put back is not the user's"

# ---- A new model stopped by a signal keeps its mark, as a killed one does.
for sig in 15 1 2; do
  original
  BLM_SIGNAL_AT_ABORT_TEST="$sig 1" "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M \
    /COMMAND-FILE=ONE </dev/null >signalled.txt 2>&1
  code=$?
  [ "$code" -ne 0 ] || fail "signal $sig: the run did not say that it stopped"
  has BELMOKAR.MLG "READING OF COMMAND INPUT FILE STOPPED" || fail "signal $sig: the run was not stopped by it"
  refused_twice "a new model stopped by signal $sig"
  opens_and_ends_it "a new model stopped by signal $sig"
done

# ---- A mark that cannot be written: told, and the step it covers is not
# taken. The counts: 1 made, 2 its log, 3 the model made; READ's finish
# removes it, or else writes it finished.
for at in 1 2 3; do
  original
  BLM_FAIL_AT="mark-write#$at" run failed.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=ONE
  [ "$code" -eq 1 ] || fail "mark write $at failed: exit code $code"
  has failed.txt "THE MARK OF THE NEW MODEL COULD NOT BE WRITTEN" || fail "mark write $at: the failure was not told"
  grep -A2 -F "FILE: M.MOD." failed.txt | grep -qF "ERROR DURING WRITE" ||
    fail "mark write $at: the mark and the system's reason were not named"
  as_original "mark write $at"
  [ ! -e M.MOD.bak ] && [ ! -e M.JNL.bak ] || fail "mark write $at: a file is left moved aside"
  [ -z "$(marks)" ] && ! ls .M.MOD.* >/dev/null 2>&1 || fail "mark write $at: a mark is left"
  has failed.txt "NODE 7 0 0 7" && fail "mark write $at: the commands were run without their model"
  [ "$at" -eq 1 ] || has failed.txt "WHAT THE NEW MODEL WAS TO REPLACE IS PUT BACK:" ||
    fail "mark write $at: what was put back was not said"
done
# READ's model made whole, its mark not removed: written finished, the
# model is kept; neither: READ does not keep it.
original
run written.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=WRI
for fails in "mark-remove|0" "mark-remove,mark-write#3|1"; do
  IFS='|' read -r at expected <<<"$fails"
  rm -f NEW.*
  BLM_FAIL_AT="$at" run read-failed.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=READ
  [ "$code" -eq "$expected" ] || fail "READ with $at failing: exit code $code"
  run reopened.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=NEW /COMMAND-FILE=WRI
  if [ "$expected" -eq 0 ]; then
    [ "$code" -eq 0 ] || fail "READ with $at failing: its model does not open: exit code $code"
    has reopened.txt "LEFT UNFINISHED" && fail "READ with $at failing: its model was taken for unfinished"
  else
    has read-failed.txt "THE MARK OF THE NEW MODEL COULD NOT BE REMOVED" || fail "READ with $at: not told"
    has read-failed.txt "NOTHING HAS BEEN READ. THE MODEL IS AS BEFORE READ:" || fail "READ with $at: kept its model"
    [ "$code" -eq 1 ] || fail "READ with $at failing: a model was left: exit code $code"
  fi
done

# A file a killed run made that cannot be removed: the opening is refused
# and the mark stays, until one can.
original
killed new-model-made
BLM_FAIL_AT=remove-unfinished run unremoved.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=WRI
[ "$code" -eq 1 ] || fail "an unfinished model that could not be removed: exit code $code"
has unremoved.txt "IT HOLDS NO MODEL AND IS NOT OPENED" || fail "the unfinished model not removed was not said"
has unremoved.txt "NOT REMOVED: M.MOD" || fail "what could not be removed was not named"
has unremoved.txt "ILLEGAL" && fail "the refusal came with a misuse of a routine"
[ -n "$(marks)" ] || fail "the mark went with the unfinished model still there"
cmp -s orig.MOD M.MOD.bak || fail "the user's model was touched"
rm -f T1.FEM
run removed.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=WRI
[ "$code" -eq 0 ] && [ "$(nodes T1.FEM)" -eq 2 ] || fail "the user's model did not open after: exit code $code"
echo PASS
