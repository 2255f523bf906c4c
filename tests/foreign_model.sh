#!/usr/bin/env bash
# A model file made by another program is refused: the owner named in its
# header is reported (message -8), the program stops without touching the
# file, and the exit code says that no model could be opened.
source "$(dirname "$0")/common.bash"

: >NONE.JNL
run out1.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=NONE
[ "$code" -eq 0 ] || fail "first run: exit code $code"
# The owner's identifier stands in the file header four characters to a
# 32-bit word, the first character in the word's high byte, words stored
# little-endian: "QY5048" is the bytes "05YQ" "  84". It becomes "XZ9911".
grep -q '05YQ  84' M.MOD || fail "owner not found in the model file header"
perl -0777 -pi -e 's/05YQ  84/99ZX  11/' M.MOD
before=$(md5sum M.MOD)

run out2.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=NONE
[ "$code" -eq 1 ] || fail "refused model: exit code $code"
has out2.txt "MODEL FILE NOT MADE BY BELMOKAR" || fail "no refusal"
has out2.txt "PROGRAM WHICH MADE THE MODEL FILE :" || fail "no owner line"
has out2.txt "XZ9911" || fail "owner not named"
has out2.txt "READING COMMAND INPUT FILE" && fail "commands read after the refusal"
[ "$(md5sum M.MOD)" = "$before" ] || fail "refused model file changed"
echo "PASS"
