#!/usr/bin/env bash
# A model file the user may not write is refused at its opening: message -5
# names it with the status text, the program stops with exit code 1 and the
# file is left as it was (no system error at the first save). A folder
# that turns read-only during a run leaves the rollback file, which is told.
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

# The folder of the model turns read-only during a run: the model file is
# saved at the end, but its rollback file cannot be removed. That is told
# with the file's name and the system's reason, and the run ends with exit
# code 1; the file left rolls nothing back at the next opening.
mkdir ro
[ "$(id -u)" -eq 0 ] && chown 65534:65534 ro
printf 'NODE 1 0 0 0\nEND\nEND\n! chmod 555 .\nNODE 2 1 0 0\nEND\nEND\n' >ro/RUN.JNL
: >ro/NONE.JNL
chmod 644 ro/RUN.JNL ro/NONE.JNL
(cd ro && "${as_user[@]}" "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RUN \
  </dev/null >../out3.txt 2>&1)
code=$?
chmod 755 ro
[ "$code" -eq 1 ] || fail "rollback file left: exit code $code"
grep -A2 -F "THE ROLLBACK FILE OF THE MODEL FILE COULD NOT BE REMOVED" out3.txt | grep -qF "M.MOD.RBK" ||
  fail "the rollback file left is not named"
has out3.txt "ACCESS NOT ALLOWED" || fail "no status text for the rollback file"
printf 'NODE 2 7 7 7\nEND\nEND\n' >ro/CHECK.JNL
chmod 644 ro/CHECK.JNL
(cd ro && "${as_user[@]}" "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=CHECK \
  </dev/null >../out4.txt 2>&1)
code=$?
# Node 2 is refused as defined already: the command file stops there.
[ "$code" -eq 2 ] || fail "reopened after the rollback file was left: exit code $code"
has out4.txt "ROLLED BACK" && fail "the rollback file left rolled the model back"
has out4.txt "NODE      2 ALREADY DEFINED" || fail "node 2 of the run lost"
[ ! -e ro/M.MOD.RBK ] || fail "the rollback file is still there after a run that could remove it"
echo "PASS"
