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

# The model the rows damage: EXAMPLE unless said otherwise.
model=EXAMPLE

# poke RECORD WORD VALUE: overwrites one word of the model's file.
poke() {
  perl -e 'my ($m, $r, $w, $v) = @ARGV; open(my $f, "+<", "$m.MOD") or die;
    binmode $f; seek($f, ($r - 1) * 65536 + ($w - 1) * 4, 0) or die;
    print $f pack("l<", $v) or die; close $f or die' "$model" "$@" || fail "cannot poke $*"
}

# damaged WHAT [COMMAND-FILE]: the run of the command file (W: the WRITE)
# on the prepared model ends as a damaged model, its file untouched.
damaged() {
  local what="$1" commands="${2:-W}" out
  out="out-$(echo "$what" | tr -c 'A-Za-z0-9\n' '_').txt"
  cp "$model.MOD" given
  run "$out" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME="$model" /COMMAND-FILE="$commands"
  [ "$code" -eq 1 ] || fail "$what: exit code $code"
  has "$out" "THE MODEL FILE IS DAMAGED" || fail "$what: no damaged-model report"
  has "$out" "SYSTEM ERROR" && fail "$what: reported as a system error"
  has "$out" "TOO OLD" && fail "$what: called a file of an older version"
  [ -e T1.FEM ] && fail "$what: an interface file was written"
  cmp -s "$model.MOD" given || fail "$what: the damaged model file was written to"
  [ -e "$model.MOD.RBK" ] && fail "$what: rollback file left behind"
  rm -f "$out" given
}

fresh() { cp "sound/$model.MOD" "sound/$model.JNL" .; }

# damaged_each [COMMAND-FILE]: for every line "RECORD WORD VALUE..." of
# standard input, each VALUE alone poked into a fresh copy of the model,
# which then must be damaged.
damaged_each() {
  local record word values value
  while read -r record word values; do
    for value in $values; do
      fresh
      poke "$record" "$word" "$value"
      damaged "record $record word $word = $value" "$@"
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
# at word 119 + K (1 to 4 tolerances, 5 to 29 picture reals, of which the
# sizes 5 to 8 and 11 to 17 are not negative, rows at both ends of each
# range and the slots beside them taking negatives; 30 on gaps and
# lengths), reals as their bits:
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
2 127 -2147483647 2137108966
2 130 -2147483647 2137108966
2 136 -2147483647 2137108966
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
lower 2 17 100 2 18 100 2 19 0 2 20 0 2 21 0 2 23 0 2 28 0 2 52 0 2 55 1 2 56 0 2 57 0 2 120 0 2 121 0 2 123 0 2 124 0 2 127 0 2 128 -10374682 2 129 -10374682 2 130 0 2 136 0 2 137 -10374682 2 149 34086122
upper 2 19 1000000000 2 20 1000000000 2 21 1 2 23 2 2 28 127 2 52 127 2 55 2 2 56 1 2 57 1 2 120 2137108965 2 121 1056964607 2 123 1110704127 2 124 2137108965 2 127 2137108965 2 128 2137108965 2 130 2137108965 2 136 2137108965 2 149 2137108965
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

# Links that must be there, set to none: a segment's parent (record 28
# word 33 of member LEG1A's first segment, word 375 of a pile element's),
# a segment's list of its element (28 41) and that element in it (record
# 25 word 180), a joint's list of its node (28 76), the first segment and
# the first joint a member lists (25 236, 25 404). Each was written as
# element, node or concept 0.
damaged_each <<'TABLE'
28 33   -1
28 375  -1
28 41   -1
25 180  -1
28 76   -1
25 236  -1
25 404  -1
TABLE

# Pages at 64, 128 and 192 KiB (records 2, 3 and 4) overwritten at their
# start.
fresh
perl -e 'open(my $f, "+<", "EXAMPLE.MOD") or die; binmode $f;
  for my $at (65536, 131072, 196608) { seek($f, $at, 0); print $f "\xff" x 64 }
  close $f or die' || fail "cannot damage the pages"
damaged "pages at 64, 128 and 192 KiB"

# A node's element count against its ring of links, in a model of three
# nodes and a beam from node 1 to node 2, built here: loose node 3's count
# (record 12 word 85) raised from 0, which DELETE UNCONNECTED-NODES took
# for a connected node it could never delete; node 1's (record 12 word 31)
# raised from 1, whose ring DELETE ELEMENT walks, which ended as a system
# error.
printf 'NODE\n1 0 0 0\n2 10 0 0\n3 20 0 0\nEND\nEND\nELEMENT BEAM\n1 1 2\nEND\nEND\n' >SMALL.JNL
run small.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=SMALL /COMMAND-FILE=SMALL
[ "$code" -eq 0 ] || fail "building the small model: exit code $code"
mv SMALL.MOD SMALL.JNL sound/
model=SMALL
printf 'DELETE UNCONNECTED-NODES\n' >LOOSE.JNL
printf 'DELETE ELEMENT ALL\nDELETE UNCONNECTED-NODES\n' >ALL.JNL
fresh
run loose.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=SMALL /COMMAND-FILE=LOOSE
[ "$code" -eq 0 ] && has loose.txt "1 nodes deleted" || fail "the small model's loose node: exit code $code"
damaged_each LOOSE <<'TABLE'
12 85  1 2 35
TABLE
damaged_each ALL <<'TABLE'
12 31  2
TABLE
model=EXAMPLE

# A first record of random bytes, and format words of no version where
# the header's format word stands (record 2 word 9), are a damaged file
# (or none of this program's), not one of an older version; a format word
# that is an older version's date is that, and no damage.
fresh
perl -e 'srand(5048); open(my $f, "+<", "EXAMPLE.MOD") or die; binmode $f;
  print $f join("", map { chr(int(rand(256))) } 1 .. 65536); close $f or die' ||
  fail "cannot write the random record"
damaged "record 1 of random bytes"
damaged_each <<'TABLE'
2 9   0 -1 830904 831302 1234567
TABLE
fresh
poke 2 9 830902
cp EXAMPLE.MOD given
run old.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=EXAMPLE /COMMAND-FILE=W
[ "$code" -eq 1 ] || fail "older format: exit code $code"
has old.txt "VERSION OF MODEL FILE TOO OLD =    830902" || fail "older format: not called too old"
has old.txt "DAMAGED" && fail "older format: called damaged"
cmp -s EXAMPLE.MOD given || fail "older format: the file was written to"

# A description's length word. Descriptions come into a model by READ
# only: an interface file names pipe section 12 and gives it a description
# of 30 characters, 8 words of text, and READ makes the model DESC of it. The
# length stands two words before the text, found by its first eight
# characters (four to a word, the first in the word's high byte, words
# little-endian). A length whose text takes other words than the record
# has (7 or 9), or none, is damage where WRITE reads the description.
card() { printf '%-8s%16.8E%16.8E%16.8E%16.8E\n' "$@"; }
{
  card IDENT 1 1 3 0
  card GNODE 10 1 6 123456
  card GNODE 20 2 6 123456
  card GCOORD 1 0 0 0
  card GCOORD 2 10 0 0
  card GELMNT1 100 1 15 0
  card "" 1 2 0 0
  card GPIPE 12 0 1 0.02
  card "" 1 1 0 0
  card TDSECT 4 12 106 130
  printf '        %s\n' PIPE12 "ZZDESCR1 OF SECTION 12 IN 30 C"
  card IEND 0 0 0 0
} >T1.FEM
printf 'READ\n \nDESC\n1\n' >READ.JNL
rm -f M.*
run read.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=READ
[ "$code" -eq 0 ] && [ -f DESC.MOD ] || fail "READ of the described section: exit code $code"
mv DESC.MOD DESC.JNL sound/
at=$(perl -e 'local $/; open(my $f, "<", "sound/DESC.MOD") or die; binmode $f; my $d = <$f>;
  my $i = index($d, "EDZZ1RCS"); die "text not found\n" if $i < 0;
  my $at = $i - 8; die "length not 30\n" if unpack("l<", substr($d, $at, 4)) != 30;
  printf "%d %d\n", int($at / 65536) + 1, ($at % 65536) / 4 + 1') || fail "the description's length word not found"
model=DESC
fresh
rm -f T1.FEM
run described.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=DESC /COMMAND-FILE=W
[ "$code" -eq 0 ] && grep -q "ZZDESCR1 OF SECTION 12 IN 30 C" T1.FEM ||
  fail "the described section: exit code $code, or its description not written"
rm -f T1.FEM
for value in 28 33 0 -1 2147483647; do
  fresh
  poke $at "$value"
  damaged "description length 30 -> $value"
done
model=EXAMPLE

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
