#!/usr/bin/env bash
# A rollback file is applied only to the model file it was made for. The
# user's model (the shipped example, 90 nodes) is put back by hand over a
# killed run's model: after a new model killed at its second save point
# (the model and log it kept as .bak moved back), and after a session of
# the model killed with pages in its rollback file (a copy made before
# that session put back). The next opening sets the rollback file aside
# under a name it tells, and the user's model opens with its nodes, no
# line of its log made a comment; a new model made over it instead keeps
# the user's model and log as .bak, byte for byte.
source "$(dirname "$0")/common.bash"

cp "$here/../examples/JACKET.JNL" .
{ cat JACKET.JNL; printf 'NODE 9001 0 0 100\nEND\nEND\n'; } >LARGER.JNL
printf 'NODE 9002 0 0 110\nEND\nEND\n' >MORE.JNL
printf 'NODE 9003 0 0 120\nEND\nEND\nNODE 9004 0 0 130\nEND\nEND\n' >EVEN_MORE.JNL
printf 'NODE 1 0 0 0\nEND\nEND\n' >ONE.JNL
printf 'WRITE NO-OPTIMIZATION 1\n' >W.JNL

# nodes FILE: the number of nodes (GCOORD records) in the interface file.
nodes() { grep -c '^GCOORD' "$1"; }

run made.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=JACKET
[ "$code" -eq 0 ] || fail "the user's model was not made: exit code $code"
cp M.MOD user.MOD
cp M.JNL user.JNL

# killed WHAT STATUS COMMANDS: a run on M killed after the sync of its
# second save point, its rollback file kept as killed.RBK.
killed() {
  BLM_KILL_AT=save-point-synced#2 "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS="$2" /NAME=M \
    /COMMAND-FILE="$3" </dev/null >"$1-killed.txt" 2>&1
  code=$?
  [ "$code" -eq 137 ] || fail "$1: the run was not killed: exit code $code"
  [ "$(stat -c %s M.MOD.RBK)" -gt 512 ] || fail "$1: the killed run's rollback file holds no pages"
  cp M.MOD.RBK killed.RBK
}

# set_aside WHAT OUT: the run's output OUT tells that the rollback file was
# set aside, which is the killed run's, and nothing was rolled back.
set_aside() {
  has "$2" "THE ROLLBACK FILE BESIDE THE MODEL FILE WAS MADE FOR ANOTHER FILE:" || fail "$1: the setting aside not told"
  has "$2" "SET ASIDE AS: M.MOD.RBK.SET-ASIDE" || fail "$1: the name set aside not told"
  cmp -s killed.RBK M.MOD.RBK.SET-ASIDE || fail "$1: what was set aside is not the killed run's rollback file"
  has "$2" "ROLLED BACK" && fail "$1: the user's model was rolled back"
  return 0
}

# opens_as_given WHAT: an opening of M takes the user's model as it is.
opens_as_given() {
  rm -f T1.FEM
  run "$1-old.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=W
  [ "$code" -eq 0 ] || fail "$1: the user's model does not open: exit code $code"
  set_aside "$1" "$1-old.txt"
  [ "$(nodes T1.FEM)" -eq 90 ] || fail "$1: the model opened is not the user's with its 90 nodes"
  cmp -n "$(stat -c %s user.JNL)" user.JNL M.JNL || fail "$1: the user's log was changed"
}

# kept_as_given WHAT: a new model made over M keeps the user's model and
# log as .bak, byte for byte.
kept_as_given() {
  run "$1-new.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=ONE
  [ "$code" -eq 0 ] || fail "$1: no new model over the user's: exit code $code"
  set_aside "$1" "$1-new.txt"
  cmp -s user.MOD M.MOD.bak && cmp -s user.JNL M.JNL.bak || fail "$1: the user's files were not kept as they were"
}

# A new model killed at its second save point; the files it kept moved
# back by hand.
rm -f M.*
cp user.MOD M.MOD
cp user.JNL M.JNL
killed "new" NEW LARGER
mv M.MOD.bak M.MOD
mv M.JNL.bak M.JNL
opens_as_given "new"

# A session that changed the model, killed with pages in its rollback
# file; a copy made before the model's last session put back.
for road in old new; do
  rm -f M.*
  cp user.MOD M.MOD
  cp user.JNL M.JNL
  run more.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=MORE
  [ "$code" -eq 0 ] || fail "the session before the killed one failed: exit code $code"
  killed "$road-session" OLD EVEN_MORE
  cp user.MOD M.MOD
  cp user.JNL M.JNL
  if [ "$road" = old ]; then opens_as_given "session"; else kept_as_given "session"; fi
done
echo PASS
