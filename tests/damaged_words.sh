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
printf 'EXIT\n' >X.JNL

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

# damaged_each: for every line "RECORD WORD VALUE..." of standard input,
# each VALUE alone poked into a fresh copy of the example's model, which
# then must be damaged.
damaged_each() {
  local record word values value
  while read -r record word values; do
    for value in $values; do
      fresh
      poke "$record" "$word" "$value"
      damaged "record $record word $word = $value"
    done
  done
}

# The sound model writes its interface file.
fresh
run sound.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=EXAMPLE /COMMAND-FILE=W
[ "$code" -eq 0 ] && [ -s T1.FEM ] || fail "the sound model: exit code $code, or no T1.FEM"
rm -f T1.FEM

# record word values: directory words (free-list head, page-list bounds,
# chain links) and header words (slot counts, the number of types, a
# tolerance) that once passed as success, as a NaN tolerance or as a
# system error.
#
# The opening's own checks each have rows at their bounds: the first value
# past each bound here, the last value inside it in the sound edges below,
# so that a bound moved by one either way fails. Record 2 is the file
# header: NI at word 17, NR at 18 (100 each, its length fixes both);
# integer slot K at word 18 + K (1, 2 the open and windup counts 0 to
# 10^9; 3, 5, 37, 38, 39 choices; 10 to 34 colours 0 to 127); real slot K
# at word 119 + K (1 to 4 tolerances, 5 to 29 picture reals, sizes among
# them not negative, 30 on gaps and lengths), reals as their bits:
# 1056964608 is 0.5, 1110704128 45, 2137108966 3E38, -10374681 the real below -3E38,
# 34086121 the real below 1E-37, -2147483647 the negative real nearest 0.
# Record 4 words 35 to 43 are the actual super element of the model's one
# super element: its back link, first child, next sibling, type, instance,
# position, height, value and tag.
damaged_each <<'TABLE'
1 23  0 1 35
1 25  1
1 50  35
3 1   35 2147483647
3 3   0 -1 35 2147483647 -2147483648
3 4   -1
2 121 -1
2 17  2147483647 0 -1 1 35 -2147483648 99 101
2 18  0 -1 1 35 -2147483648 99 101 60
2 19  -1 1000000001
2 20  -1 1000000001
2 21  -1 2
2 23  -1 1 3 35 2147483647 -2147483648
2 28  -1 128
2 52  -1 128
2 55  0 3
2 56  -1 2
2 57  -1 2
2 120 -2147483647 2137108966
2 121 -2147483647 1056964608
2 123 -2147483647 1110704128
2 124 -2147483647 2137108966
2 128 -10374681 2137108966
2 149 34086121 2137108966
4 36  6 31
4 37  6 31
4 38  0 2
4 39  0 2 -1
4 40  0 2
4 41  0 2
TABLE

# The sound edges: every bound above at its last value inside, the lower
# ones in one file and the upper ones in another; each file opens, and the
# run ends with exit code 0. (What a tolerance of 0 does to WRITE is not
# the opening's business.)
while read -r what pokes; do
  fresh
  set -- $pokes
  while [ $# -ge 3 ]; do
    poke "$1" "$2" "$3"
    shift 3
  done
  out="edge-$what.txt"
  run "$out" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=EXAMPLE /COMMAND-FILE=X
  [ "$code" -eq 0 ] || fail "$what edges: exit code $code"
  has "$out" "DAMAGED" && fail "$what edges: taken for damage"
  rm -f "$out"
done <<'EDGES'
lower 2 17 100 2 18 100 2 19 0 2 20 0 2 21 0 2 23 0 2 28 0 2 52 0 2 55 1 2 56 0 2 57 0 2 120 0 2 121 0 2 123 0 2 124 0 2 128 -10374682 2 149 34086122
upper 2 19 1000000000 2 20 1000000000 2 21 1 2 23 2 2 28 127 2 52 127 2 55 2 2 56 1 2 57 1 2 120 2137108965 2 121 1056964607 2 123 1110704127 2 124 2137108965 2 128 2137108965 2 149 2137108965
EDGES

# Words inside records, met on the roads that read them: a node's link to
# its index entry (record 16 words 498, 1767, 2280), which gave another
# node's number; a serial of the name tree (record 8 word 23), which hid
# a set's name; a concept's kind (record 28 word 139) and the first index
# of a concept's list (record 25 words 738, 2306, 1189), which changed
# SCONCEPT records; a name's length (record 24 word 49), which cut a name
# short; reals holding a NaN (2143289344, or -1): a node's coordinate
# (record 16 word 69), a section value (14 24), a mass (18 10), a load
# value (37 148) and a concept attribute's value (30 16); a member's list
# of segments set to none (28 790) or its count lowered (28 360), which
# changed SCONCEPT; a concept's attribute count of 2147483647 with no list
# (28 183), which ran WRITE out of memory; a section's number that its key
# contradicts (14 217, 14 258). Each passed as success or crashed.
damaged_each <<'TABLE'
16 498  -1 35
16 1767 -1
16 2280 35
8 23    0 -1
28 139  0 1 -1 8
25 738  0
25 2306 -1
25 1189 0 2
24 49   1 5
16 69   2143289344 -1
14 24   2143289344
18 10   -1
37 148  2143289344
30 16   2143289344
28 790  -1
28 360  1
28 183  2147483647
14 217  2143289344
14 258  -1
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
