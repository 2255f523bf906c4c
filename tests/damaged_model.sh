#!/usr/bin/env bash
# A model file damaged on disk (the header words of a node record wiped) is
# reported as a model-file error, not a system error, naming the file: the
# run ends with exit code 1, its command log closed, and the model file left
# as it was. A file whose header is wiped is refused at its opening, also
# named.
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
grep -A1 -F "THE MODEL FILE IS DAMAGED" out2.txt | grep -qx "      FILE: M.MOD" || fail "the damaged file not named"
has out2.txt "SYSTEM ERROR" && fail "reported as a system error"
has out2.txt "MODEL FILE NOT SAVED" || fail "the windup did not say the file was left"
[ "$(md5sum M.MOD)" = "$before" ] || fail "damaged model file changed"
[ -e M.MOD.RBK ] && fail "rollback file left behind"
tail -n 2 M.JNL | head -n 1 | grep -q '^%% CLOSED DATE: ' || fail "log not closed"

# The header's words wiped.
run out3.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=H /COMMAND-FILE=BUILD
dd if=/dev/zero of=H.MOD bs=1 count=64 seek=100 conv=notrunc 2>/dev/null
run out4.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=H
[ "$code" -eq 1 ] || fail "wiped header: exit code $code"
grep -A1 -F "ERROR WHEN INITIALIZING MODEL,BACKUP FILES" out4.txt | grep -qx "      FILE: H.MOD" ||
  fail "the file with a wiped header not named"

# A damaged model whose command log has gone, refused at its opening: cut
# short (the pages it lists are missing), or with a settings word out of
# range (record 2, word 19: the open count). The refusal makes nothing, not
# even a new command log.
run out5.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=CUT /COMMAND-FILE=BUILD
[ "$code" -eq 0 ] || fail "building CUT: exit code $code"
mv CUT.MOD sound.MOD
for damage in cut settings; do
  rm -f CUT.*
  if [ "$damage" = cut ]; then
    head -c 100000 sound.MOD >CUT.MOD
  else
    cp sound.MOD CUT.MOD
    perl -e 'open(my $f, "+<", "CUT.MOD") or die; binmode $f; seek($f, 65536 + 18 * 4, 0) or die;
      print $f pack("l<", -1) or die; close $f or die' || fail "cannot damage CUT.MOD"
  fi
  run "out-$damage.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=CUT
  [ "$code" -eq 1 ] || fail "$damage: exit code $code"
  has "out-$damage.txt" "FILE: CUT.MOD" || fail "$damage: the refused file not named"
  [ "$(ls CUT.*)" = CUT.MOD ] || fail "$damage: the refusal left $(ls CUT.*)"
done
echo "PASS"
