#!/usr/bin/env bash
# A new model (/STATUS=NEW) made over one that a run left when it was
# killed outright keeps the old one as .bak, whole: rolled back to its last
# save point and its command log fitted to it, as its next opening would
# do. Copied under another name without any rollback file, the kept files
# open as a model (exit code 0, nothing left to roll back) whose log
# replays to the same model file, byte for byte. The run says what it kept.
# A rollback file that cannot be used (damaged), or a model file that a run
# of another program left, stops the new model before anything is moved.
source "$(dirname "$0")/common.bash"

pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; cd /; rm -rf "$work"' EXIT

: >NONE.JNL
printf 'NODE 9 9 0 0\nEND\nEND\n' >MORE.JNL

# asked QUESTION: the run waits for the answer to QUESTION (its message log,
# written out before each wait, ends with it).
asked() { local last; last=$(tail -n 1 BELMOKAR.MLG 2>/dev/null) && [[ "$last" == "$1"* ]]; }

# killed LABEL LINES QUESTION: a new model M made from LINES (printf
# escapes), given at once on a FIFO; the run is killed once it asks
# QUESTION.
killed() {
  rm -f M.* X.* R.* REPLAY.JNL BELMOKAR.MLG* feed
  mkfifo feed
  exec 3<>feed
  "$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M <feed >"$1-killed.txt" 2>&1 &
  pid=$!
  printf "$2" >&3
  wait_until "the question \"$3\"" "$pid" asked "$3"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  pid=""
  exec 3>&-
  keep_log "$1-killed.txt"
  [ -f M.MOD.RBK ] || fail "$1: the killed run left no rollback file"
}

# kept LABEL: the files the new model kept, as model X, open and replay.
kept() {
  [ ! -e M.MOD.bak.RBK ] || fail "$1: a rollback file kept beside the old model"
  cp M.MOD.bak X.MOD
  cp M.JNL.bak X.JNL
  run "$1-x.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=X /COMMAND-FILE=MORE
  [ "$code" -eq 0 ] || fail "$1: the kept model does not open: exit code $code"
  has "$1-x.txt" "ROLLED BACK" && fail "$1: the kept model still had to be rolled back"
  has "$1-x.txt" "ABNORMALLY CLOSED" && fail "$1: the kept model opens as abnormally closed"
  cp X.JNL REPLAY.JNL
  run "$1-replay.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=R /COMMAND-FILE=REPLAY
  [ "$code" -eq 0 ] || fail "$1: the kept log does not replay: exit code $code"
  cmp -s X.MOD R.MOD || fail "$1: the kept model differs from its log's replay: $(cmp X.MOD R.MOD)"
}

# label|lines of the killed run|the question it is killed at|a line that
# must stay a live line of the kept log (the save point holds it)
rows=(
  # At an item's question: the log ends inside the command in hand.
  "item|NODE 1 0 0 0\nEND\nEND\nNODE 2 1 0 0\n| NODE NUMBER? /3/| NODE 2 1.0 0.0 0.0"
  # The item in hand has changed the model: no save point at its question,
  # and the command before it is after the last save point.
  "changed|NODE 1 0 0 0\nEND\nEND\nLOAD 1 NODE FORCE 1 NO GLOBAL 1 2 3 0 0 0 END\n| LOAD SUBTYPE?|"
)
for row in "${rows[@]}"; do
  IFS='|' read -r label lines question live <<<"$row"
  killed "$label" "$lines" "$question"
  run "$label-new.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=NONE
  [ "$code" -eq 0 ] || fail "$label: the new model: exit code $code"
  has "$label-new.txt" "MODEL FILE ROLLED BACK TO ITS LAST SAVE POINT" ||
    fail "$label: the rollback of the old model is not said"
  has "$label-new.txt" "FILE: M.MOD, LEFT BY A RUN THAT DID NOT END" || fail "$label: the old model is not named"
  has "$label-new.txt" "ERROR" && fail "$label: an error told with the rollback"
  has "$label-new.txt" "THE MODEL FILE THAT WAS THERE IS KEPT: M.MOD.bak" || fail "$label: the kept model is not said"
  has "$label-new.txt" "THE COMMAND LOG THAT WAS THERE IS KEPT: M.JNL.bak" || fail "$label: the kept log is not said"
  [ -z "$live" ] || grep -qxF -- "$live" M.JNL.bak || fail "$label: \"$live\" is no live line of the kept log"
  [ ! -e M.MOD.RBK ] || fail "$label: the new model left a rollback file"
  kept "$label"
done

# A model that was closed well: kept as it was, and said so.
rm -f M.* X.* R.* REPLAY.JNL BELMOKAR.MLG*
run made.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=MORE
[ "$code" -eq 0 ] || fail "the first model: exit code $code"
before=$(md5sum <M.MOD)
run again.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=NONE
[ "$code" -eq 0 ] || fail "a new model over one closed well: exit code $code"
has again.txt "ROLLED BACK" && fail "a model closed well was rolled back"
has again.txt "THE MODEL FILE THAT WAS THERE IS KEPT: M.MOD.bak" || fail "the kept model is not said"
[ "$(md5sum <M.MOD.bak)" = "$before" ] || fail "the model closed well was changed as it was kept"

# A killed run's model that cannot be settled: no new model, nothing moved
# or changed, and what stops it told. The rollback file damaged; or the
# model file's header naming another program (the run killed at a wait,
# whose save point leaves nothing to roll back, so the header stays as
# given): the kept model's status -8. The words given go at a byte of the
# file (from 0) where it held the words before them; the program's name in
# the header is held four characters to a word, each word's backwards.
while IFS='|' read -r label file at before given told; do
  killed "$label" 'NODE 1 0 0 0\nEND\nEND\nNODE 2 1 0 0\n' " NODE NUMBER? /3/"
  [ "$(dd if="$file" bs=1 skip="$at" count=${#before} status=none)" = "$before" ] ||
    fail "$label: $file does not hold \"$before\" at byte $at"
  printf '%s' "$given" | dd of="$file" bs=1 seek="$at" conv=notrunc status=none
  sums=$(md5sum M.MOD M.JNL M.MOD.RBK)
  run "$label-new.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=NONE
  [ "$code" -eq 1 ] || fail "$label: a new model over it: exit code $code"
  grep -Eq "$told" "$label-new.txt" || fail "$label: not told: $told"
  grep -A2 -F "THE MODEL FILE, LEFT BY A RUN THAT DID NOT END, COULD NOT BE ROLLED BACK" "$label-new.txt" |
    grep -qF "NO NEW MODEL IS MADE IN ITS PLACE" || fail "$label: the refusal is not said"
  [ "$(md5sum M.MOD M.JNL M.MOD.RBK)" = "$sums" ] || fail "$label: the old model's files were changed"
  [ ! -e M.MOD.bak ] && [ ! -e M.JNL.bak ] || fail "$label: the old model's files were moved"
done <<'ROWS'
damaged|M.MOD.RBK|0|BLMRBK02|NOT A ROLLBACK FILE|ROLLBACK FILE OF THE MODEL FILE DAMAGED
another-program|M.MOD|65576|05YQ  84|VRIT  LA|THE MODEL FILE CANNOT BE OPENED AS A MODEL, STATUS: +-8$
ROWS
# An old model or log that the user may not write: the old model cannot be
# rolled back with its log, so no new model is made and nothing is moved;
# the reason is told.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
if [ "$(id -u)" -ne 0 ] || [ ${#as_user[@]} -gt 0 ]; then
  for file in M.MOD M.JNL; do
    killed "read-only-$file" 'NODE 1 0 0 0\nEND\nEND\nNODE 2 1 0 0\n' " NODE NUMBER? /3/"
    [ "$(id -u)" -eq 0 ] && chmod 777 . && chmod 666 M.MOD M.JNL M.MOD.RBK NONE.JNL
    chmod 444 "$file"
    before=$(md5sum <"$file")
    sums=$(md5sum M.MOD M.JNL M.MOD.RBK)
    rm -f BELMOKAR.MLG*
    "${as_user[@]}" "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=NONE \
      </dev/null >"read-only-$file.txt" 2>&1
    code=$?
    keep_log "read-only-$file.txt"
    [ "$code" -eq 1 ] || fail "read-only $file: exit code $code"
    grep -A2 -F "ERROR WHEN OPENING" "read-only-$file.txt" | grep -qF "ACCESS NOT ALLOWED" ||
      fail "read-only $file: the reason is not told"
    [ "$(md5sum <"$file")" = "$before" ] || fail "read-only $file: it was changed"
    # Found before anything was written: the model file is not rolled back.
    [ "$(md5sum M.MOD M.JNL M.MOD.RBK)" = "$sums" ] || fail "read-only $file: the old model's files were written"
    [ -e M.MOD.RBK ] || fail "read-only $file: the rollback file is gone"
    [ ! -e M.MOD.bak ] && [ ! -e M.JNL.bak ] || fail "read-only $file: the old model's files were moved"
    chmod 644 "$file"
  done
else
  echo "NOTE: no setpriv to run as another user; the read-only rows are passed over"
fi

# A rollback file cut short or emptied: what it still holds may not give
# back the last save point. The new model judges the old one as its
# opening would (an opening of a copy, here): where that opening calls it
# damaged, no new model is made, nothing is moved, the log and rollback
# file stay as they were, and a second try says the same; where it opens,
# the new model is made and keeps it.
printf 'NODE 1 0 0 0; 2 10 0 0; 3 20 0 0\nEND\nEND\nELEMENT BEAM 1 1 2; 2 2 3\nEND\nEND\n' >BIG.JNL
printf 'PROPERTY MATERIAL 1 LINEAR-ELASTIC 2.1E11 0.3 7850 0 1.2E-5\nEND\n' >>BIG.JNL
refused=0
for cut in half short empty; do
  rm -f M.* O.* X.* BELMOKAR.MLG*
  # Killed at its first save point after the opening's, once the model
  # file holds it and before the rollback file leaves the one before.
  BLM_KILL_AT='save-point-synced#2' "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M \
    /COMMAND-FILE=BIG </dev/null >"cut-$cut-killed.txt" 2>&1
  code=$?
  [ "$code" -eq 137 ] || fail "cut $cut: the run was not killed at its save point: exit code $code"
  size=$(stat -c %s M.MOD.RBK)
  [ "$size" -gt 512 ] || fail "cut $cut: the rollback file holds no copies"
  case $cut in
    half) truncate -s $((size / 2)) M.MOD.RBK ;;
    short) truncate -s $((size - 1)) M.MOD.RBK ;;
    empty) truncate -s 0 M.MOD.RBK ;;
  esac
  for f in MOD JNL MOD.RBK; do cp "M.$f" "O.$f"; done
  run "cut-$cut-old.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=O /COMMAND-FILE=NONE
  opened=$code
  sums=$(md5sum M.JNL M.MOD.RBK)
  run "cut-$cut-new.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=NONE
  has "cut-$cut-new.txt" "SYSTEM ERROR" && fail "cut $cut: a system error"
  if [ "$opened" -ne 0 ]; then
    has "cut-$cut-old.txt" "THE MODEL FILE IS DAMAGED" || fail "cut $cut: the opening failed otherwise: exit code $opened"
    refused=$((refused + 1))
    for try in 1 2; do
      [ "$try" -eq 1 ] || run "cut-$cut-new-$try.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=NONE
      out="cut-$cut-new.txt"
      [ "$try" -eq 1 ] || out="cut-$cut-new-$try.txt"
      [ "$code" -eq 1 ] || fail "cut $cut, try $try: a new model over a model found damaged: exit code $code"
      grep -A2 -F "THE MODEL FILE, LEFT BY A RUN THAT DID NOT END, IS DAMAGED:" "$out" |
        grep -A1 -F "NO NEW MODEL IS MADE IN ITS PLACE" | grep -qF "FILE: M.MOD" ||
        fail "cut $cut, try $try: the refusal is not said, naming the model file"
      has "$out" "IS KEPT" && fail "cut $cut, try $try: a kept model said"
      [ ! -e M.MOD.bak ] && [ ! -e M.JNL.bak ] || fail "cut $cut, try $try: the old model's files were moved"
      [ "$(md5sum M.JNL M.MOD.RBK)" = "$sums" ] || fail "cut $cut, try $try: the log or rollback file was changed"
    done
  else
    [ "$code" -eq 0 ] || fail "cut $cut: a new model over a model that opens: exit code $code"
    cp M.MOD.bak X.MOD
    cp M.JNL.bak X.JNL
    run "cut-$cut-x.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=X /COMMAND-FILE=MORE
    [ "$code" -eq 0 ] || fail "cut $cut: the kept model does not open: exit code $code"
  fi
done
[ "$refused" -gt 0 ] || fail "no cut rollback file left a model that its opening calls damaged"
echo "PASS"
