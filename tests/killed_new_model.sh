#!/usr/bin/env bash
# A new model (/STATUS=NEW) killed while it is being made, between any two
# of its steps (marked, the old model file moved aside, the new one made,
# the old command log moved aside, the new one made, the model begun but
# not yet at its first save point): the model file it was making never
# passes for a model. The natural retry, /STATUS=NEW again, keeps the model
# and log that were there as .bak, byte for byte, and makes the new model;
# an opening of the name (/STATUS=OLD) says what it found, puts back what
# the killed run moved aside and opens the model that was there.
source "$(dirname "$0")/common.bash"

printf 'NODE 1 0 0 0; 2 10 0 0\nEND\nEND\n' >TWO.JNL
printf 'NODE 7 0 0 7\nEND\nEND\n' >ONE.JNL
printf 'WRITE 1\n' >WRI.JNL

# nodes FILE: the number of nodes (GCOORD records) in the interface file.
nodes() { grep -c '^GCOORD' "$1"; }

# original: the model M of two nodes, made and kept as orig.* to compare.
original() {
  rm -f M.* T1.FEM* BELMOKAR.MLG*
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

# step|what the opening after it says (empty: nothing)
rows=(
  "new-model-marked|"
  "moved-aside:M.MOD|THE MODEL FILE IT REPLACED IS BACK: M.MOD"
  "new-model-made|WAS LEFT UNFINISHED"
  "moved-aside:M.JNL|THE COMMAND LOG IT REPLACED IS BACK: M.JNL"
  "new-log-made|WAS LEFT UNFINISHED"
  "new-model-begun|BY A NEW MODEL THAT DID NOT COME INTO BEING"
)

for row in "${rows[@]}"; do
  IFS='|' read -r step said <<<"$row"

  # The retry keeps the old model and log, whole, and makes the new model.
  original
  killed "$step"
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
  if [ -n "$said" ]; then
    has "$step-old.txt" "$said" || fail "$step: the opening did not say \"$said\""
  fi
  ls M.MOD.*.READ >/dev/null 2>&1 && fail "$step: the mark of the killed run is still there"
done

# Without a model before it: the retry makes the new model and keeps
# nothing as .bak; an opening finds no model file.
for step in new-model-made new-model-begun; do
  rm -f M.* BELMOKAR.MLG*
  killed "$step"
  run "$step-fresh-old.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=WRI
  [ "$code" -eq 1 ] || fail "$step: an unfinished model with nothing before it opened: exit code $code"
  has "$step-fresh-old.txt" "WAS LEFT UNFINISHED" || fail "$step: the unfinished model was not said"
  [ ! -e M.MOD ] && [ ! -e M.JNL ] || fail "$step: the unfinished model or its log is still there"
  killed "$step"
  run "$step-fresh.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=ONE
  [ "$code" -eq 0 ] || fail "$step: the retry failed: exit code $code"
  [ ! -e M.MOD.bak ] && [ ! -e M.JNL.bak ] || fail "$step: the unfinished files were kept as .bak"
done
echo PASS
