#!/usr/bin/env bash
# A model file that cannot grow in the middle of a command that adds to the
# model (a file-size limit, `ulimit -f`; a small file system that is full):
# the run ends at once as a model-file error that names the file and the
# system's reason, with exit code 1; the command in hand is not logged as
# accepted and nothing after it is run; the command log holds no NUL and no
# cut line. One more run, with room again, opens the model rolled back to
# its last save point and says so, and the whole log replayed into a new
# model gives the same model file, byte for byte. Each for a new model (no
# save point but the one its opening made, unless the clock brought one)
# and for a model saved by an earlier run.
#
# The small file system is a memory file system of its own in a mount
# namespace; where the host allows none, those rows are skipped.
if [ -z "${BLM_FULL_DISK_NS:-}" ] && unshare -m true 2>/dev/null; then
  exec unshare -m env BLM_FULL_DISK_NS=1 bash "$0" "$@"
fi
source "$(dirname "$0")/common.bash"
small=""
if [ -n "${BLM_FULL_DISK_NS:-}" ] && mkdir small && mount -t tmpfs -o size=8m tmpfs small 2>/dev/null; then
  small=small
  trap 'cd /; umount "$work/small"; rm -rf "$work"' EXIT
fi

# NODE with nodes FROM to TO on a line, each "n n.5 0 0" (journalled as
# " n n.5 0.0 0.0"), and its two ENDs.
nodes() {
  echo "NODE $1 $1.5 0 0"
  for n in $(seq $(($1 + 1)) "$2"); do echo "$n $n.5 0 0"; done
  printf 'END\nEND\n'
}
nodes 1 100 >SAVED.JNL
# Nodes enough to grow the model file by more than a megabyte (some 260
# bytes each; a new model file starts at 640 kB), then a command that must
# not run after the failure.
{
  nodes 1001 6000
  printf 'SET COORDINATE-TOLERANCE 0.05\nEND\n'
} >GROW.JNL
nodes 9001 9002 >MORE.JNL

# No room left on the small file system but ROOM kilobytes.
fill_but() {
  dd if=/dev/zero of="$work/small/filler" bs=64k >/dev/null 2>&1
  truncate -s "-$1K" "$work/small/filler"
}

# row LIMIT MODEL: LIMIT is "ulimit" or "full"; MODEL "new" or "saved".
row() {
  local label="$1-$2" d reason prefix=""
  case $1 in
    ulimit) reason="609:FILE TOO LARGE" ;;
    full) reason="608:NO SPACE LEFT ON DEVICE" ;;
  esac
  d="$work/$label"
  mkdir "$d"
  cd "$d" || exit 1
  cp ../SAVED.JNL ../GROW.JNL ../MORE.JNL .
  # The model and its log on the small file system; the message log, which
  # shows every line, stays beside the command files.
  if [ "$1" = full ]; then
    rm -rf "$work/small/"*
    prefix="/PREFIX=../small/"
  fi
  local m="${prefix#/PREFIX=}M"
  local status=/STATUS=NEW
  if [ "$2" = saved ]; then
    run "$label-saved.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M $prefix /COMMAND-FILE=SAVED
    [ "$code" -eq 0 ] || fail "$label: the first run: exit code $code"
    status=/STATUS=OLD
  fi
  local out="$label-grow.txt"
  rm -f BELMOKAR.MLG
  if [ "$1" = ulimit ]; then
    # Room for 6 records of 64 kB beyond the start of a new model file
    # (640 kB), 2 beyond the saved one; and for the command and message
    # logs of all 5,000 nodes.
    (
      ulimit -f 1024
      exec "$prog" /INTERFACE=LINE /FORCED-EXIT $status /NAME=M $prefix /COMMAND-FILE=GROW </dev/null >"$out" 2>&1
    )
    code=$?
  else
    # Room for the opening and some records: the 5,000 nodes need some
    # 1.3 MB more of the model file alone, whenever the save points come.
    fill_but 1000
    "$prog" /INTERFACE=LINE /FORCED-EXIT $status /NAME=M $prefix /COMMAND-FILE=GROW </dev/null >"$out" 2>&1
    code=$?
    rm -f "$work/small/filler"
  fi
  keep_log "$out"
  [ "$code" -ne 153 ] || fail "$label: killed by the file-size signal"
  [ "$code" -eq 1 ] || fail "$label: exit code $code: $(tail -n 20 "$out")"
  # The model-file error: the run ends saying the file stays as at its last
  # save point, and the write that failed is named with the system's reason
  # (the model file's, or its rollback file's or log's when one of those
  # found no room first).
  grep -A1 -F "MODEL FILE NOT SAVED: IT IS AS AT ITS LAST SAVE POINT" "$out" | grep -qx " *FILE: $m\.MOD" ||
    fail "$label: the model file not named as unsaved: $(tail -n 20 "$out")"
  grep -A1 -E "^ *(FILE: )?$m\.(MOD|MOD\.RBK|JNL)$" "$out" | grep -qx " *$reason" ||
    fail "$label: the failed write not named with \"$reason\": $(tail -n 20 "$out")"
  # Nothing is run after the failure: no further item, no END, no command.
  has "$out" "ILLEGAL COMMAND" && fail "$label: input read on after the failure"
  has "$out" "SET COORDINATE-TOLERANCE" && fail "$label: the command after the failure was run"
  # The log: no NUL, every line whole, the command in hand not complete in
  # it (its ENDs never taken), none of its last items.
  [ "$(tr -d '\000' <"$m.JNL" | wc -c)" -eq "$(wc -c <"$m.JNL")" ] || fail "$label: NUL bytes in the log"
  [ "$(tail -c 1 "$m.JNL" | od -An -c | tr -d ' ')" = '\n' ] || fail "$label: the log ends in a cut line"
  grep -Ev '^ ?%|^$' "$m.JNL" | grep -vEx ' (NODE )?[0-9]+ [0-9]+\.5 0\.0 0\.0| END' >cut.txt &&
    fail "$label: cut or foreign lines in the log: $(head -n 3 cut.txt)"
  local ends=0
  [ "$2" = saved ] && ends=2
  [ "$(grep -cx ' END' "$m.JNL")" -eq "$ends" ] || fail "$label: the command in hand is complete in the log"
  grep -qx ' 6000 6000\.5 0\.0 0\.0' "$m.JNL" && fail "$label: the last item logged: the failure came too late"

  # Room again: the model opens rolled back and says so.
  run "$label-more.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M $prefix /COMMAND-FILE=MORE
  [ "$code" -eq 0 ] || fail "$label: the run after the failure: exit code $code"
  has "$label-more.txt" "MODEL FILE ROLLED BACK TO ITS LAST SAVE POINT" ||
    fail "$label: the rollback not told: $(head -n 30 "$label-more.txt")"
  # The whole log replays to the same model file.
  cp "$m.JNL" REPLAY.JNL
  run "$label-replay.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=R $prefix /COMMAND-FILE=REPLAY
  [ "$code" -eq 0 ] || fail "$label: the log does not replay: exit code $code"
  cmp -s "$m.MOD" "${m%M}R.MOD" || fail "$label: the replayed model differs: $(cmp "$m.MOD" "${m%M}R.MOD")"
  [ "$1" = full ] && rm -rf "$work/small/"*
  cd "$work" || exit 1
}

for model in new saved; do
  row ulimit "$model"
  if [ -n "$small" ]; then
    row full "$model"
  else
    echo "SKIP: full disk, $model model: no file system of its own here"
  fi
done
echo "PASS"
