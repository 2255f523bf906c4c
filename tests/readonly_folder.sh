#!/usr/bin/env bash
# A file that cannot be made in a folder the user may not write is told
# with the system's reason, whether an older file of the name is there (it
# cannot step aside as .bak either) or not: never as a file that already
# exists. The older file stays as it was, and the run ends with exit code 1.
source "$(dirname "$0")/common.bash"

# File modes do not bind the superuser: run as nobody then.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || { echo "SKIP: no setpriv to run as another user"; exit 0; }
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 755 .
fi

# The model M, made where the user may write, for the cases that find it.
mkdir made
: >made/NONE.JNL
(cd made && "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=NONE </dev/null >/dev/null 2>&1) ||
  fail "the model could not be made"

# What is in the read-only folder | where the run starts | its options |
# the file it names.
cases=(
  "|ro|/STATUS=NEW /NAME=M|BELMOKAR.MLG"
  "BELMOKAR.MLG|ro|/STATUS=NEW /NAME=M|BELMOKAR.MLG"
  "M.MOD|run|/STATUS=NEW /PREFIX=../ro/ /NAME=M|../ro/M.MOD"
)
for c in "${cases[@]}"; do
  IFS='|' read -r older start opts named <<<"$c"
  rm -rf ro run
  mkdir ro run
  [ -n "$older" ] && cp "made/$older" ro/
  : >ro/NONE.JNL
  [ "$(id -u)" -eq 0 ] && chown -R 65534:65534 ro run
  chmod 555 ro
  chmod 777 run
  ls -l ro >before.txt
  sums=$(cd ro && md5sum -- * 2>/dev/null)
  # shellcheck disable=SC2086
  (cd "$(realpath "$start")" && "${as_user[@]}" "$prog" /INTERFACE=LINE /FORCED-EXIT $opts \
    /COMMAND-FILE="$(realpath --relative-to=. "$work/ro/NONE")" </dev/null >"$work/run/out.txt" 2>"$work/run/err.txt")
  code=$?
  what="${older:-nothing} in the folder"
  [ "$code" -eq 1 ] || fail "$what: exit code $code: $(cat run/err.txt)"
  grep -A2 -F "$named" run/err.txt | grep -qF "600:ACCESS NOT ALLOWED" ||
    fail "$what: no system's reason for $named: $(cat run/err.txt)"
  has run/err.txt "FILE ALREADY EXISTS" && fail "$what: told as a file that exists"
  ls -l ro | diff before.txt - >/dev/null || fail "$what: the folder changed"
  [ "$(cd ro && md5sum -- * 2>/dev/null)" = "$sums" ] || fail "$what: a file changed"
  chmod 755 ro
done
echo "PASS"
