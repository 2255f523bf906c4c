#!/usr/bin/env bash
# A model is never saved past its command log. A log the run may not write
# (mode 444) is refused when the model is opened: the system's reason, exit
# code 1, the model file and its log as they were. A log that cannot be
# written any more during the run (made immutable by a shell line) is told,
# and the next save - at a wait for input, at EXIT or at the end of the
# input - is none: the run ends with exit code 1, the model file stays at
# its last save point with its rollback file, and the next opening rolls
# back and says so. Either way the whole log then replays to the same model
# file, byte for byte, and node 3, made after the log failed, is not in the
# model.
source "$(dirname "$0")/common.bash"

pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; chattr -i M.JNL 2>/dev/null; cd /; rm -rf "$work"' EXIT

printf 'NODE 1 0 0 0\nEND\nEND\n' >FIRST.JNL
# Node 3 again: refused as defined already if the model kept it.
printf 'NODE 3 7 7 7\nEND\nEND\n' >AGAIN.JNL

# File modes do not bind the superuser: the read-only rows run as nobody.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

# made: model M of node 1, closed well.
made() {
  rm -f M.* R.* REPLAY.JNL BELMOKAR.MLG* feed
  run made.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=FIRST
  [ "$code" -eq 0 ] || fail "the model: exit code $code"
}

# session LABEL ENDING [USER...]: commands on standard input (a file; a FIFO
# held open for the ending "wait") make node 2, maybe make the log
# immutable, make node 3 and end as ENDING says; the exit code in $code.
session() {
  local label="$1" ending="$2" lines
  shift 2
  lines='NODE 2 1 0 0\nEND\nEND\n'
  [ "$label" = immutable ] && lines+='! chattr +i M.JNL\n'
  lines+='NODE 3 2 0 0\nEND\nEND\n'
  rm -f BELMOKAR.MLG
  case "$ending" in
    exit | input)
      [ "$ending" = exit ] && lines+='EXIT\n'
      printf "$lines" >IN.JNL
      chmod 644 IN.JNL
      "$@" "$prog" /INTERFACE=LINE /STATUS=OLD /NAME=M <IN.JNL >"$label-$ending.txt" 2>&1
      code=$?
      ;;
    wait)
      mkfifo feed
      exec 3<>feed
      "$@" "$prog" /INTERFACE=LINE /STATUS=OLD /NAME=M <feed >"$label-$ending.txt" 2>&1 &
      program=$!
      pid=$program
      printf "$lines" >&3
      wait_end "$label, $ending: the run waiting for more"
      pid=""
      exec 3>&-
      rm -f feed
      ;;
  esac
  keep_log "$label-$ending.txt"
}

# afterwards NAME WHAT: the next run on M (its output NAME-next.txt), then
# the replay of its whole log.
afterwards() {
  run "$1-next.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=AGAIN
  [ "$code" -eq 0 ] || fail "$2: the next run: exit code $code"
  has "$1-next.txt" "ALREADY DEFINED" && fail "$2: node 3 is in the model, not in its log"
  cp M.JNL REPLAY.JNL
  run "$1-replay.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=R /COMMAND-FILE=REPLAY
  [ "$code" -eq 0 ] || fail "$2: the log does not replay: exit code $code"
  cmp -s M.MOD R.MOD || fail "$2: the model differs from its log's replay: $(cmp M.MOD R.MOD)"
}

# Read-only from the start.
if [ "$(id -u)" -ne 0 ] || [ ${#as_user[@]} -gt 0 ]; then
  for ending in exit input wait; do
    made
    [ "$(id -u)" -eq 0 ] && chmod 777 . && chmod 666 M.MOD FIRST.JNL AGAIN.JNL
    chmod 444 M.JNL
    sums=$(md5sum M.MOD M.JNL)
    session read-only "$ending" "${as_user[@]}"
    what="read-only log, $ending"
    [ "$code" -eq 1 ] || fail "$what: exit code $code"
    grep -A2 -F "ERROR WHEN OPENING LOG" "read-only-$ending.txt" | grep -qF "ACCESS NOT ALLOWED" ||
      fail "$what: the log's refusal is not told with the reason"
    [ "$(md5sum M.MOD M.JNL)" = "$sums" ] || fail "$what: the model file or its log changed"
    [ ! -e M.MOD.RBK ] || fail "$what: a rollback file left"
    chmod 644 M.JNL
    afterwards "read-only-$ending" "$what"
  done
else
  echo "NOTE: no setpriv to run as another user; the read-only rows are passed over"
fi

# Immutable during the run, where the file system and the user allow it.
: >probe
if chattr +i probe 2>/dev/null; then
  chattr -i probe
  for ending in exit input wait; do
    made
    session immutable "$ending"
    chattr -i M.JNL
    what="log made immutable, $ending"
    [ "$code" -eq 1 ] || fail "$what: exit code $code"
    grep -A2 -F "FAILED TO WRITE ON LOG FILE" "immutable-$ending.txt" | grep -qF "M.JNL" ||
      fail "$what: the failed log is not named"
    has "immutable-$ending.txt" "NO SAVE POINT: THE COMMAND LOG OF THE MODEL FILE COULD NOT BE WRITTEN" ||
      fail "$what: the failed save is not told"
    [ -e M.MOD.RBK ] || fail "$what: the rollback file is gone"
    afterwards "immutable-$ending" "$what"
    has "immutable-$ending-next.txt" "MODEL FILE ROLLED BACK TO ITS LAST SAVE POINT" || fail "$what: no rollback told"
  done
else
  echo "NOTE: chattr +i is not allowed here; the rows of a log made immutable are passed over"
fi
echo "PASS"
