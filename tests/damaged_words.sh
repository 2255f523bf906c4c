#!/usr/bin/env bash
# Words of a model file that the program uses as counts, pointers, sizes,
# tolerances or switches, damaged one at a time in the shipped example's
# model: the run that opens it and is asked to WRITE must end with the
# damaged-model report and exit code 1, write no interface file, never call
# it a system error, and leave the model file as it was, byte for byte.
# Records are of 64 KiB counted from 1, words little-endian 32-bit counted
# from 1: record 1 is the root directory, record 2 the file header with
# the settings, record 3 the first page the directory lists.
source "$(dirname "$0")/common.bash"

cp "$here/../examples/JACKET.JNL" .
run build.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=EXAMPLE /COMMAND-FILE=JACKET
[ "$code" -eq 0 ] || fail "building the example: exit code $code"
mkdir sound
mv EXAMPLE.MOD EXAMPLE.JNL sound/
rm -f T1.FEM
printf 'WRITE NO-OPTIMIZATION 1\nEXIT\n' >W.JNL

# poke RECORD WORD VALUE: overwrites one word of EXAMPLE.MOD.
poke() {
  perl -e 'my ($r, $w, $v) = @ARGV; open(my $f, "+<", "EXAMPLE.MOD") or die;
    binmode $f; seek($f, ($r - 1) * 65536 + ($w - 1) * 4, 0) or die;
    print $f pack("l<", $v) or die; close $f or die' "$@" || fail "cannot poke $*"
}

# damaged WHAT: the WRITE run on the prepared EXAMPLE.MOD ends as a damaged
# model, its file untouched.
damaged() {
  local what="$1" out
  out="out-$(echo "$what" | tr -c 'A-Za-z0-9\n' '_').txt"
  cp EXAMPLE.MOD given
  run "$out" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=EXAMPLE /COMMAND-FILE=W
  [ "$code" -eq 1 ] || fail "$what: exit code $code"
  has "$out" "THE MODEL FILE IS DAMAGED" || fail "$what: no damaged-model report"
  has "$out" "SYSTEM ERROR" && fail "$what: reported as a system error"
  [ -e T1.FEM ] && fail "$what: an interface file was written"
  cmp -s EXAMPLE.MOD given || fail "$what: the damaged model file was written to"
  [ -e EXAMPLE.MOD.RBK ] && fail "$what: rollback file left behind"
  rm -f "$out" given
}

fresh() { cp sound/EXAMPLE.MOD sound/EXAMPLE.JNL .; }

# The sound model writes its interface file.
fresh
run sound.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=EXAMPLE /COMMAND-FILE=W
[ "$code" -eq 0 ] && [ -s T1.FEM ] || fail "the sound model: exit code $code, or no T1.FEM"
rm -f T1.FEM

# record word values: directory words (free-list head, page-list bounds,
# chain links) and header words (slot counts, the number of types, a
# tolerance) that once passed as success, as a NaN tolerance or as a
# system error.
while read -r record word values; do
  for value in $values; do
    fresh
    poke "$record" "$word" "$value"
    damaged "record $record word $word = $value"
  done
done <<'TABLE'
1 23  0 1 35
1 25  1
1 50  35
3 1   35 2147483647
3 3   0 -1 35 2147483647 -2147483648
3 4   -1
2 121 -1
2 17  2147483647 0 -1 1 35 -2147483648
2 18  0 -1 1 35 -2147483648
2 23  -1 1 35 2147483647 -2147483648
TABLE

# Pages at 64, 128 and 192 KiB (records 2, 3 and 4) overwritten at their
# start.
fresh
perl -e 'open(my $f, "+<", "EXAMPLE.MOD") or die; binmode $f;
  for my $at (65536, 131072, 196608) { seek($f, $at, 0); print $f "\xff" x 64 }
  close $f or die' || fail "cannot damage the pages"
damaged "pages at 64, 128 and 192 KiB"

# Damage the opening does not see, met by WRITE after some nodes are
# written (a record pointer of -1; record 16 word 2351 of this example's
# model, tests/model_words.cpp "what" tells what a word is): the file was
# marked opened at the opening's save point, and still ends as given.
fresh
poke 16 2351 -1
cp EXAMPLE.MOD given
run late.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=EXAMPLE /COMMAND-FILE=W
grep -q "NODES WRITTEN" late.txt || fail "the damage was not met during WRITE (the example's layout moved?)"
[ "$code" -eq 1 ] || fail "damage met during WRITE: exit code $code"
has late.txt "THE MODEL FILE IS DAMAGED" || fail "damage met during WRITE: no damaged-model report"
cmp -s EXAMPLE.MOD given || fail "damage met during WRITE: the model file was written to"
[ -e T1.FEM ] && fail "damage met during WRITE: an interface file was left"
echo "PASS"
