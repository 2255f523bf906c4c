#!/usr/bin/env bash
# What a run that did not end leaves beside a new model (its mark) guards
# the user's model on every road a later run can take: opened from another
# folder, with the mark held by another program or a live process's
# number, by another user, in a copy of the folder, after a signal, and
# when the mark itself cannot be written. Each road ends with the user's
# model and log byte for byte; a run never passes over a live mark.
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

# ---- A log left under its private name is put in place beside its model,
# from whatever folder the next run opens it; another folder's files are
# never touched.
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
    (cd "$first" && BLM_KILL_AT=new-model-named "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME="$name" \
      /COMMAND-FILE="$(realpath --relative-to=. "$work/ONE")" </dev/null >/dev/null 2>&1)
    [ $? -eq 137 ] || fail "$what: the run was not killed"
    (cd "$then" && "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS="$status" /NAME="$again" \
      /COMMAND-FILE="$(realpath --relative-to=. "$work/WRI")" </dev/null >"$work/next.txt" 2>&1)
    code=$?
    cat "$then/BELMOKAR.MLG" >>next.txt 2>/dev/null
    grep -A1 -F "IS PUT IN PLACE:" next.txt | grep -qF "FILE: $again.JNL" || fail "$what: the new model's log was not put in place"
    cmp -s j2-orig.JNL j2/M.JNL && cmp -s j2-orig.MOD j2/M.MOD || fail "$what: the model in j2 was touched"
    kept_original "$what" "$dir"
    if [ "$status" = OLD ]; then
      [ "$code" -eq 0 ] || fail "$what: exit code $code"
      grep -q "NODE 1" "$dir/M.JNL" && fail "$what: the log at the name is not the new model's"
    else
      [ "$code" -eq 1 ] || fail "$what: the retry was not refused: exit code $code"
      has next.txt "KEPT: $again.MOD.bak" || fail "$what: what is kept was not named"
    fi
    ls -A "$dir" | grep -q '^\.M\.' && fail "$what: a private file is left: $(ls -A "$dir")"
  done
done

# A private file of a killed run: removed from the model's folder, also
# when the name gives the folder.
sh -c 'exit 0' &
ended=$!
wait "$ended"
: >"inner/.M.MOD.$ended-1.blmtmp"
run swept.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=inner/M /COMMAND-FILE=WRI
[ "$code" -eq 0 ] || fail "the model in inner does not open: exit code $code"
has swept.txt "inner/.M.MOD.$ended-1.blmtmp" && [ ! -e "inner/.M.MOD.$ended-1.blmtmp" ] ||
  fail "the private file of a killed run was not removed from the model's folder"

# ---- A mark's run is its lock. One that another program holds, or whose
# number a live process has on a file system without locks, is a live
# run's: a new model or READ of the name is refused as in use, every file
# as it was.
sleep 600 &
live=$!
trap 'kill $live 2>/dev/null; rm -rf "$work"' EXIT
renumber() {
  local mark
  mark=$(ls "$1".*.READ) || fail "no mark of $1"
  mv "$mark" "$1.$live.READ"
}
# in_use WHAT [ENV...]: NEW and READ into M refused as in use, nothing changed.
in_use() {
  local what="$1" sums
  shift
  sums=$(md5sum M.* | grep -v '\.READ$')
  env "$@" "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=TWO </dev/null >in-use.txt 2>&1
  code=$?
  [ "$code" -eq 1 ] || fail "$what: a new model was not refused: exit code $code"
  has in-use.txt "MODEL FILE IN USE: ANOTHER RUN HAS IT OPEN" || fail "$what: not refused as in use"
  has in-use.txt "MARK: M.MOD." || fail "$what: the mark was not named"
  cp orig.MOD O.MOD && cp orig.JNL O.JNL
  printf 'READ\n \nM\n1\n' >READM.JNL
  env "$@" "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=O /COMMAND-FILE=READM </dev/null >in-use-read.txt 2>&1
  code=$?
  [ "$code" -eq 2 ] || fail "$what: READ into the name was not refused: exit code $code"
  # Its model file is there: refused as a name that exists, or as in use.
  grep -qE "MODEL FILE IN USE: ANOTHER RUN HAS IT OPEN|FILE ALREADY EXISTS" in-use-read.txt ||
    fail "$what: READ into the name not refused"
  [ "$(md5sum M.* | grep -v '\.READ$')" = "$sums" ] || fail "$what: a file changed"
  rm -f O.*
}
original
killed save-point-synced#2
mark=$(marks)
flock -x "$mark" sleep 600 &
holder=$!
wait_until "the lock on the mark" "" sh -c "! flock -n -s '$mark' true"
in_use "a killed new model's mark another program holds"
# The lock goes with its sleep, which holds it.
pkill -P "$holder"
wait "$holder" 2>/dev/null
refused_twice "the mark once the other program let it go"
original
killed save-point-synced#2
renumber M.MOD
in_use "a mark with a live number, without locks" BLM_NO_LOCKS=1
refused_twice "a mark with a live number, with locks"
opens_and_ends_it "a mark with a live number, with locks"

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

# ---- A mark of an earlier version that says its model was left
# unfinished cannot tell which file is that run's: every opening is
# refused with the files as they stand, until the mark is moved away.
original
cp orig.MOD M.MOD.bak
printf 'UNFINISHED NEW\nM.JNL\n1\n1 2 655360 0123456789abcdef\n3 4 100 0123456789abcdef\n' >M.MOD.999999998.READ
sums=$(md5sum M.MOD M.JNL M.MOD.bak)
for status in OLD NEW; do
  run earlier.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=$status /NAME=M /COMMAND-FILE=WRI
  [ "$code" -eq 1 ] || fail "an earlier version's mark, $status: exit code $code"
  has earlier.txt "A RUN OF AN EARLIER VERSION THAT DID NOT END" || fail "an earlier version's mark, $status: not said"
  has earlier.txt "MARK: M.MOD.999999998.READ" || fail "an earlier version's mark, $status: not named"
  has earlier.txt "KEPT: M.MOD.bak" || fail "an earlier version's mark, $status: what is kept not named"
  [ "$(md5sum M.MOD M.JNL M.MOD.bak)" = "$sums" ] || fail "an earlier version's mark, $status: a file changed"
done
mv M.MOD.999999998.READ away.READ
rm -f T1.FEM
run earlier-moved.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=WRI
[ "$code" -eq 0 ] && [ "$(nodes T1.FEM)" -eq 2 ] || fail "the mark moved away: the model does not open"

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

# ---- A mark that cannot be written is told as an error, and the step it
# covers is not taken: 1 the mark made, 2 it says what the model replaces.
# A write that fails is never retried for ever.
for at in 1 2; do
  original
  BLM_FAIL_AT="mark-write#$at" run failed.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=ONE
  [ "$code" -eq 1 ] || fail "mark write $at failed: exit code $code"
  has failed.txt "** THE MARK OF THE NEW MODEL COULD NOT BE WRITTEN" || fail "mark write $at: not told as an error"
  grep -A3 -F "FILE: M.MOD." failed.txt | grep -qF "ERROR DURING WRITE" ||
    fail "mark write $at: the mark and the system's reason were not named"
  as_original "mark write $at"
  [ ! -e M.MOD.bak ] && [ ! -e M.JNL.bak ] || fail "mark write $at: a file is kept as .bak"
  [ -z "$(marks)" ] && ! ls -A | grep -q '^\.M\.' || fail "mark write $at: a mark or private file is left: $(ls -A)"
  has failed.txt "NODE 7 0 0 7" && fail "mark write $at: the commands were run without their model"
done
# The mark of a run that ends well cannot be removed: told, exit code 1,
# and the mark stays (a retry is refused, not lost).
original
BLM_FAIL_AT=mark-remove run unremoved.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=ONE
[ "$code" -eq 1 ] || fail "a mark not removed at a good end: exit code $code"
has unremoved.txt "THE MARK OF THE NEW MODEL COULD NOT BE REMOVED" || fail "a mark not removed: not told"
[ -n "$(marks)" ] || fail "a mark not removed: it went"
kept_original "a mark not removed"
echo PASS
