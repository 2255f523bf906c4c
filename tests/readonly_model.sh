#!/usr/bin/env bash
# A model file the user may not write is refused at its opening: message -5
# names it with the status text, the program stops with exit code 1 and the
# file is left as it was (no system error at the first save).
source "$(dirname "$0")/common.bash"

: >NONE.JNL
run out1.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=NONE
[ "$code" -eq 0 ] || fail "first run: exit code $code"
chmod 444 M.MOD
before=$(md5sum M.MOD)

# File modes do not bind the superuser: run as nobody then.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || { echo "SKIP: no setpriv to run as another user"; exit 0; }
  chmod 777 .
  chmod 666 M.JNL NONE.JNL
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
rm -f BELMOKAR.MLG
"${as_user[@]}" "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=NONE \
  </dev/null >out2.txt 2>&1
code=$?
keep_log out2.txt
[ "$code" -eq 1 ] || fail "read-only model: exit code $code"
has out2.txt "ERROR WHEN OPENING MODEL" || fail "no refusal at the opening"
has out2.txt "M.MOD" || fail "file not named"
has out2.txt "ACCESS NOT ALLOWED" || fail "no status text"
has out2.txt "SYSTEM ERROR" && fail "a system error instead of a refusal"
[ "$(md5sum M.MOD)" = "$before" ] || fail "refused model file changed"
echo "PASS"
