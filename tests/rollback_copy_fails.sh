#!/usr/bin/env bash
# The rollback file cannot take the copy of a page the run changes (a
# file-size limit, `ulimit -f`; a small file system that is full), while the
# model file itself has all the room it needs: the run ends as a model-file
# error naming the rollback file and the system's reason, exit code 1. The
# rollback file stays; the next run, with room again, opens the model
# rolled back to its last save point and says so; and the whole log
# replayed into a new model gives the same model file, byte for byte.
#
# The small file system is a memory file system of its own in a mount
# namespace; where the host allows none, that row is skipped.
if [ -z "${BLM_FULL_DISK_NS:-}" ] && unshare -m true 2>/dev/null; then
  exec unshare -m env BLM_FULL_DISK_NS=1 bash "$0" "$@"
fi
source "$(dirname "$0")/common.bash"
small=""
if [ -n "${BLM_FULL_DISK_NS:-}" ] && mkdir small && mount -t tmpfs -o size=8m tmpfs small 2>/dev/null; then
  small=small
  trap 'cd /; umount "$work/small"; rm -rf "$work"' EXIT
fi

printf 'NODE 1 0 0 0\n2 1 0 0\nEND\nEND\n' >SAVED.JNL
# A node more: pages of the file change, the file does not grow.
printf 'NODE 3 2 0 0\nEND\nEND\n' >CHANGE.JNL
printf 'NODE 9 9 0 0\nEND\nEND\n' >MORE.JNL

# row LIMIT: "ulimit" or "full".
row() {
  local label="$1" reason prefix="" d
  d="$work/$label"
  mkdir "$d"
  cd "$d" || exit 1
  cp ../SAVED.JNL ../CHANGE.JNL ../MORE.JNL .
  case $1 in
    ulimit) reason="609:FILE TOO LARGE" ;;
    full)
      reason="608:NO SPACE LEFT ON DEVICE"
      # The model and its logs on the small file system; the message log,
      # which shows every line, stays beside the command files.
      prefix="/PREFIX=../small/"
      ;;
  esac
  local m="${prefix#/PREFIX=}M"
  run saved.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M $prefix /COMMAND-FILE=SAVED
  [ "$code" -eq 0 ] || fail "$label: the model not made: exit code $code"
  rm -f BELMOKAR.MLG
  if [ "$1" = ulimit ]; then
    # The opening's save point writes within the first records of the
    # model file (written in place) and copies one page (64 kB) to the
    # rollback file; the copies of the pages the node changes, several,
    # end beyond the limit.
    (
      ulimit -f 256
      exec "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=CHANGE \
        </dev/null >change.txt 2>&1
    )
    code=$?
  else
    # The model file has its room; what is left takes the logs' lines and
    # the opening's page copy, not the copies of the pages the node
    # changes.
    dd if=/dev/zero of="$work/small/filler" bs=4k >/dev/null 2>&1
    truncate -s -256K "$work/small/filler"
    "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M $prefix /COMMAND-FILE=CHANGE \
      </dev/null >change.txt 2>&1
    code=$?
    rm -f "$work/small/filler"
  fi
  keep_log change.txt
  [ "$code" -ne 153 ] || fail "$label: killed by the file-size signal"
  [ "$code" -eq 1 ] || fail "$label: exit code $code: $(tail -n 20 change.txt)"
  grep -A1 -x " *FILE: $m\.MOD\.RBK" change.txt | grep -qx " *$reason" ||
    fail "$label: the rollback file's write not named with \"$reason\": $(tail -n 20 change.txt)"
  grep -A1 -F "MODEL FILE NOT SAVED: IT IS AS AT ITS LAST SAVE POINT" change.txt |
    grep -qx " *FILE: $m\.MOD" ||
    fail "$label: the model file not named as unsaved: $(tail -n 20 change.txt)"
  [ -e "$m.MOD.RBK" ] || fail "$label: the rollback file is gone"
  # The failure came at the node's copies, not at the opening.
  grep -qx ' NODE 3 2\.0 0\.0 0\.0' "$m.JNL" || fail "$label: the node was never read"

  # Room again: the model opens rolled back, and says so.
  run more.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M $prefix /COMMAND-FILE=MORE
  [ "$code" -eq 0 ] || fail "$label: the run after the failure: exit code $code"
  has more.txt "MODEL FILE ROLLED BACK TO ITS LAST SAVE POINT" ||
    fail "$label: the rollback not told: $(head -n 30 more.txt)"
  [ -e "$m.MOD.RBK" ] && fail "$label: the rollback file is left after a run that ended well"
  # Node 3 was never saved: the log holds it no more as a command.
  grep -qx ' NODE 3 2\.0 0\.0 0\.0' "$m.JNL" &&
    fail "$label: the node that was not saved is a live line of the log"
  # The whole log replays to the same model file.
  cp "$m.JNL" REPLAY.JNL
  run replay.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=R $prefix /COMMAND-FILE=REPLAY
  [ "$code" -eq 0 ] || fail "$label: the log does not replay: exit code $code"
  cmp -s "$m.MOD" "${m%M}R.MOD" || fail "$label: the replayed model differs: $(cmp "$m.MOD" "${m%M}R.MOD")"
  [ "$1" = full ] && rm -rf "$work/small/"*
  cd "$work" || exit 1
}

row ulimit
if [ -n "$small" ]; then
  row full
else
  echo "SKIP: full disk: no file system of its own here"
fi
echo "PASS"
