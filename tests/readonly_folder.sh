#!/usr/bin/env bash
# A file that cannot be made in a folder the user may not write, or on a
# read-only file system, is told with the system's reason, whether an older
# file of the name is there (it cannot step aside as .bak either) or not:
# never as a file that already exists. The older file stays as it was, and
# the run ends with exit code 1.
source "$(dirname "$0")/common.bash"

# File modes do not bind the superuser: run as nobody then.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || { echo "SKIP: no setpriv to run as another user"; exit 0; }
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 755 .
fi

# A read-only file system without privileges: a read-only bind mount of
# the folder in a user namespace of the run's own. Where the system allows
# no such namespace, those cases are passed over. (The run steps into
# its folder again once it is mounted over.)
in_ro_mount=()
if command -v unshare >/dev/null && "${as_user[@]}" unshare -rm true 2>/dev/null; then
  # shellcheck disable=SC2016
  in_ro_mount=(unshare -rm bash -c \
    'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && cd "$PWD" && shift && exec "$@"' ro-mount "$work/ro")
else
  echo "NOTE: no user namespace here; the read-only file system cases are passed over"
fi

# The model M, made where the user may write, for the cases that find it.
mkdir made
: >made/NONE.JNL
(cd made && "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=NONE </dev/null >/dev/null 2>&1) ||
  fail "the model could not be made"

# What makes the folder ro read-only (mode: its mode, 555; mount: a
# read-only mount) | what is in it | where the run starts | its options |
# the file it names | the system's reason.
mode_reason="600:ACCESS NOT ALLOWED"
mount_reason="47:WRITE TO READONLY FILE"
cases=(
  "mode||ro|/STATUS=NEW /NAME=M|BELMOKAR.MLG|$mode_reason"
  "mode|BELMOKAR.MLG|ro|/STATUS=NEW /NAME=M|BELMOKAR.MLG|$mode_reason"
  "mode|M.MOD|run|/STATUS=NEW /PREFIX=../ro/ /NAME=M|../ro/M.MOD|$mode_reason"
  "mount||ro|/STATUS=NEW /NAME=M|BELMOKAR.MLG|$mount_reason"
  "mount|BELMOKAR.MLG|ro|/STATUS=NEW /NAME=M|BELMOKAR.MLG|$mount_reason"
  "mount|M.MOD|run|/STATUS=NEW /PREFIX=../ro/ /NAME=M|../ro/M.MOD|$mount_reason"
)
for c in "${cases[@]}"; do
  IFS='|' read -r how older start opts named reason <<<"$c"
  inside=()
  if [ "$how" = mount ]; then
    [ ${#in_ro_mount[@]} -gt 0 ] || continue
    inside=("${in_ro_mount[@]}")
  fi
  rm -rf ro run
  mkdir ro run
  [ -n "$older" ] && cp "made/$older" ro/
  : >ro/NONE.JNL
  [ "$(id -u)" -eq 0 ] && chown -R 65534:65534 ro run
  # Under the mount the folder's mode would let the user write: the
  # reason can only be the file system's.
  if [ "$how" = mode ]; then chmod 555 ro; else chmod 755 ro; fi
  chmod 777 run
  ls -l ro >before.txt
  sums=$(cd ro && md5sum -- * 2>/dev/null)
  # shellcheck disable=SC2086
  (cd "$(realpath "$start")" && "${as_user[@]}" "${inside[@]}" "$prog" /INTERFACE=LINE /FORCED-EXIT $opts \
    /COMMAND-FILE="$(realpath --relative-to=. "$work/ro/NONE")" </dev/null >"$work/run/out.txt" 2>"$work/run/err.txt")
  code=$?
  what="read-only by $how, ${older:-nothing} in the folder"
  [ "$code" -eq 1 ] || fail "$what: exit code $code: $(cat run/err.txt)"
  grep -A2 -F "$named" run/err.txt | grep -qF "$reason" ||
    fail "$what: no system's reason for $named: $(cat run/err.txt)"
  has run/err.txt "FILE ALREADY EXISTS" && fail "$what: told as a file that exists"
  ls -l ro | diff before.txt - >/dev/null || fail "$what: the folder changed"
  [ "$(cd ro && md5sum -- * 2>/dev/null)" = "$sums" ] || fail "$what: a file changed"
  chmod 755 ro
done
echo "PASS"
