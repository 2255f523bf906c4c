#!/usr/bin/env bash
# A new model over a saved one on a file system with room for none, one,
# two ... more files: wherever it cannot make a file (its mark, the model
# file, the log, the rollback file), nothing at the user's names has been
# touched, what it made under private names is gone, it says which file
# failed, and the run ends with exit code 1; where it can make them all,
# it keeps the model and log as .bak. The user's model opens afterwards,
# with its two nodes, either way.
source "$(dirname "$0")/full_disk.bash"

printf 'NODE 1 0 0 0; 2 10 0 0\nEND\nEND\n' >TWO.JNL
printf 'NODE 7 0 0 7\nEND\nEND\n' >ONE.JNL
printf 'WRITE 1\n' >WRI.JNL
"$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=TWO </dev/null >/dev/null 2>&1 ||
  fail "the model to keep was not made"
orig="$terminal_out"
cp M.MOD M.JNL "$orig/"

# free N: room for N more files, as many bytes as before; false where the
# file count cannot be set.
free() {
  local used
  mount -o remount,nr_inodes=1000000 "$work" 2>/dev/null || return 1
  used=$(df --output=iused "$work" | tail -n 1 | tr -d ' ')
  [ -n "$used" ] && mount -o remount,nr_inodes=$((used + $1)) "$work" 2>/dev/null
}
if ! free 1000000; then
  echo "SKIP: the file count of this file system cannot be set"
  exit 0
fi

mark_failed=0
model_failed=0
log_failed=0
init_failed=0
made=0
for n in 0 1 2 3 4 5 6 7 8; do
  free 1000000 || fail "the file system cannot be given its room back"
  rm -f M.* BELMOKAR.MLG* T1.FEM ./.*.blmtmp
  cp "$orig/M.MOD" "$orig/M.JNL" .
  free "$n" || fail "room for $n cannot be set"
  "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=ONE </dev/null >"$orig/out$n.txt" 2>&1
  code=$?
  free 1000000 || fail "the file system cannot be given its room back"
  cp "$orig/out$n.txt" out.txt
  keep_log out.txt
  if [ "$code" -eq 0 ]; then
    made=1
    cmp -s "$orig/M.MOD" M.MOD.bak && cmp -s "$orig/M.JNL" M.JNL.bak || fail "room for $n: the model kept is not the user's"
    continue
  fi
  [ "$code" -eq 1 ] || fail "room for $n: exit code $code"
  cmp -s "$orig/M.MOD" M.MOD || fail "room for $n: the user's model file is not at its name"
  cmp -s "$orig/M.JNL" M.JNL || fail "room for $n: the user's command log is not at its name"
  [ ! -e M.MOD.bak ] && [ ! -e M.JNL.bak ] || fail "room for $n: a file is kept as .bak"
  ls M.MOD.*.READ .M.MOD.* .M.JNL.* >/dev/null 2>&1 && fail "room for $n: a mark or private file is left: $(ls -A)"
  has out.txt "THE MARK OF THE NEW MODEL COULD NOT BE WRITTEN" && mark_failed=1
  # Told as "ERROR WHEN OPENING MODEL FILE", the words padded.
  has out.txt "ERROR WHEN OPENING MODEL " && model_failed=1
  has out.txt "ERROR WHEN OPENING LOG " && log_failed=1
  has out.txt "ERROR WHEN INITIALIZING MODEL" && init_failed=1
  run old.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=WRI
  [ "$code" -eq 0 ] && [ "$(grep -c '^GCOORD' T1.FEM)" -eq 2 ] || fail "room for $n: the user's model does not open"
done
[ "$mark_failed" -eq 1 ] || fail "no room left that failed the mark's create"
[ "$model_failed" -eq 1 ] || fail "no room left that failed the model file's create"
[ "$log_failed" -eq 1 ] || fail "no room left that failed the log's create"
[ "$init_failed" -eq 1 ] || fail "no room left that failed the rollback file's create"
[ "$made" -eq 1 ] || fail "no room that made the new model"

# READ's new model that cannot be made: the disk is the cause, told with
# the file and the system's reason, and the run ends with exit code 1 (not
# as a refused name); the model before READ is open again.
printf 'READ\n \nN\n1\n' >READ.JNL
rm -f T1.FEM
cp "$orig/M.MOD" "$orig/M.JNL" .
"$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=WRI </dev/null >/dev/null 2>&1 ||
  fail "the file to read was not written"
read_failed=0
for n in 0 1 2 3 4 5 6; do
  rm -f N.* .N.* M.MOD.bak M.JNL.bak BELMOKAR.MLG*
  free "$n" || fail "room for $n cannot be set"
  "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=READ </dev/null >"$orig/read$n.txt" 2>&1
  code=$?
  free 1000000 || fail "the file system cannot be given its room back"
  cp "$orig/read$n.txt" read$n.txt
  keep_log read$n.txt
  [ "$code" -eq 0 ] && continue
  # No room for the run's own files (its message log, the model before
  # READ): it never came to READ.
  grep -qx 'READ' read$n.txt || continue
  read_failed=1
  [ "$code" -eq 1 ] || fail "READ with room for $n: exit code $code"
  has read$n.txt "AN ANSWER WAS NOT ACCEPTED" && fail "READ with room for $n: told as a refused name"
  has read$n.txt "NOTHING HAS BEEN READ. THE MODEL IS AS BEFORE READ:" || fail "READ with room for $n: the model before is not back"
  [ ! -e N.MOD ] && ! ls -A | grep -q '^\.N\.' || fail "READ with room for $n: a file is left: $(ls -A)"
done
[ "$read_failed" -eq 1 ] || fail "no room left that failed READ's new model"
echo PASS
