#!/usr/bin/env bash
# A model file damaged on disk (the header words of a node record wiped) is
# reported as a model-file error, not a system error: the run ends with exit
# code 1, its command log closed, and the model file left as it was.
source "$(dirname "$0")/common.bash"

printf 'NODE 1 0 0 0; 2 10 0 0; 3 10 10 0; 4 0 10 0; 5 5 5 5\nEND\nEND\n' >BUILD.JNL
printf 'DELETE UNCONNECTED-NODES\n' >DELETE.JNL
run out1.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=BUILD
[ "$code" -eq 0 ] || fail "building: exit code $code"

# Node 5 stands at (5, 5, 5): three words 5.0 in a row. The eight words
# before them hold its record's header (distance, length, self-pointer, key)
# and first fields: wiped.
perl -0777 -pi -e 'my $c = "\x00\x00\xa0\x40" x 3; my $at = index($_, $c);
  die "no node 5\n" if $at < 32; substr($_, $at - 32, 32) = "\x00" x 32;' M.MOD || fail "node 5 not found"
before=$(md5sum M.MOD)

run out2.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=DELETE
[ "$code" -eq 1 ] || fail "damaged model: exit code $code"
has out2.txt "MODEL FILE ERROR IN ROUTINE" || fail "not reported as a model-file error"
has out2.txt "THE MODEL FILE IS DAMAGED" || fail "damage not named"
has out2.txt "SYSTEM ERROR" && fail "reported as a system error"
has out2.txt "MODEL FILE NOT SAVED" || fail "the windup did not say the file was left"
[ "$(md5sum M.MOD)" = "$before" ] || fail "damaged model file changed"
[ -e M.MOD.RBK ] && fail "rollback file left behind"
tail -n 2 M.JNL | head -n 1 | grep -q '^%% CLOSED DATE: ' || fail "log not closed"
echo "PASS"
