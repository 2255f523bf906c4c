#!/usr/bin/env bash
# READ of interface files whose records were cut short, lengthened or
# emptied, each made by one small edit of a sound file that WRITE wrote (the
# frame with something of every record family): a set-member record whose
# length field is -1000, 0, 1, 99 or one short of its members, a GELREF1
# that lost its last line or two, a stray continuation line after a
# GUNIVEC, a record's first line swapped with another's continuation line;
# and two files whose messages went wrong: an element naming a node the
# file does not have, whose GELREF1 must not be blamed, and 2147483648 in a
# GNODE, which must be shown as the file holds it; and records whose number
# names no set or concept, a node without its GCOORD and a load type out of
# range, which must not be dropped or taken as 0 without a word; list
# entries of GELREF1 that no record number is, and single hinge and
# eccentricity numbers naming none. Each is refused whole:
# exit code 1, the model before READ open again as it was, no new model
# file, and messages that name the record at fault, its line and the value
# that fixes its length, every location line after its message.
source "$(dirname "$0")/common.bash"

cp "$here/RECORD_FAMILIES.JNL" FRAME.JNL
run frame.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=FRAME /COMMAND-FILE=FRAME
[ "$code" -eq 0 ] && [ -f T7.FEM ] || fail "the sound file was not written (exit code $code)"
mv T7.FEM SOUND.FEM

# The line of the Kth record named $1 in the sound file.
line_of() {
  awk -v name="$1" -v k="${2:-1}" '$1 == name && ++n == k { print NR; exit }' SOUND.FEM
}

# T7.FEM from the sound file through the awk program $1.
damage() { awk "$1" SOUND.FEM >T7.FEM; }

# The awk program that puts the card field $3 (16 characters) in place of
# value $2 (1 to 4) of line $1.
field() { echo "NR == $1 { \$0 = substr(\$0, 1, $((8 + 16 * ($2 - 1)))) \"$3\" substr(\$0, $((9 + 16 * $2))) } 1"; }

# The model M with node 77, then READ of T7.FEM into the new model NEW.
printf 'NODE 77 1 2 3\nEND\nEND\nREAD\n \nNEW\n7\n' >READ.JNL

# refused CASE PATTERN...: READ of T7.FEM is refused whole, and its output
# holds lines matching the extended regular expressions PATTERN in that
# order, on standard output and on standard error alike (where a refusal
# is copied with the record and line it names). The "NEAR LINE" lines are
# the patterns' own, each after a line of its message.
refused() {
  local what="$1"
  shift
  rm -f M.* NEW.* BELMOKAR.MLG
  "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=READ </dev/null >out.txt 2>err.txt
  code=$?
  [ "$code" -eq 1 ] || fail "$what: exit code $code"
  has out.txt "NOTHING HAS BEEN READ. THE MODEL IS AS BEFORE READ:" || fail "$what: no word of the old model"
  has out.txt "NODES READ" && fail "$what: counts of a read not kept"
  [ -f NEW.MOD ] && fail "$what: a half-read model file is left"
  local pattern missing file expected
  expected=$(printf '%s\n' "$@" | grep -c '^NEAR LINE')
  for file in out.txt err.txt; do
    missing=$(awk -v list="$(printf '%s\n' "$@")" '
      BEGIN { n = split(list, p, "\n"); k = 1 }
      k <= n && $0 ~ p[k] { ++k }
      END { if (k <= n) print p[k] }' "$file")
    [ -z "$missing" ] || fail "$what: no line (in its order) in $file like: $missing"
    [ "$(grep -c 'NEAR LINE' "$file")" -eq "$expected" ] || fail "$what: other records are named in $file"
    grep -q '\*.*NEAR LINE' "$file" && fail "$what: a location marked as a message of its own in $file"
  done
  awk '/NEAR LINE/ && (before ~ /NEAR LINE|READING PASS/ || before ~ /^ *$/) { bad = 1 } { before = $0 }
       END { exit bad }' out.txt || fail "$what: a location without its message"
  printf 'NODE 77 7 7 7\nEND\nEND\n' >CHECK.JNL
  run check.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=CHECK
  has check.txt "NODE     77 ALREADY DEFINED" || fail "$what: the model before READ lost its node"
}

# A location line as the reader gives it.
near() { printf 'NEAR LINE +%d, CARD : %s$' "$1" "$2"; }

# The set BRACES: its element members 3 and 4 make 7 values in 2 lines.
s=$(line_of GSETMEMB)
for length in -1000 0 1; do
  damage "$(field "$s" 1 "$(printf '%16.8E' "$length")")"
  refused "set length $length" "ILLEGAL VALUE OF: NFIELD += +$length\$" \
    "IN VALUE +1 OF THE RECORD, A COUNT THAT FIXES ITS LENGTH" "$(near $((s + 1)) GSETMEMB)"
done
damage "$(field "$s" 1 "  9.90000000E+01")"
refused "set length 99" "NOT ENOUGH DATA ON CARD: 8 VALUES IN 2 LINES" \
  "VALUE 1 \(NFIELD = 99\) CALLS FOR 99 VALUES IN 25 LINES" "$(near $((s + 1)) GSETMEMB)"
damage "$(field "$s" 1 "  6.00000000E+00")"
refused "set length one short" "TOO MUCH DATA ON CARD: VALUE 7 \(4\) LIES BEYOND ITS END" \
  "VALUE 1 \(NFIELD = 6\) CALLS FOR 6 VALUES IN 2 LINES" "$(near $((s + 1)) GSETMEMB)"

# The first beam's GELREF1: its one section, its eccentricities per node
# (value 11 is -1, a list of the beam's 2 nodes): 14 values in 4 lines.
r=$(line_of GELREF1)
damage "NR != $((r + 3))"
refused "GELREF1 without its last line" "NOT ENOUGH DATA ON CARD: 12 VALUES IN 3 LINES" \
  "VALUES 9 TO 12 AND THE ELEMENT'S NODES CALL FOR 14 VALUES IN 4 LINES" "$(near $((r + 2)) GELREF1)"
# Without the line of values 9 to 12 it asks for no list, but is still
# short of its 12 values.
damage "NR != $((r + 2)) && NR != $((r + 3))"
refused "GELREF1 without its last two lines" "NOT ENOUGH DATA ON CARD: 8 VALUES IN 2 LINES" \
  "CALL FOR 12 VALUES IN 3 LINES" "$(near $((r + 1)) GELREF1)"

u=$(line_of GUNIVEC)
damage "1; NR == $u { print \"          0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00\" }"
refused "stray line after GUNIVEC" "TOO MUCH DATA ON CARD: 8 VALUES IN 2 LINES" \
  "ITS NAME CALLS FOR 4 VALUES IN 1 LINE\$" "$(near $((u + 1)) GUNIVEC)"

# The second beam's first line and the first beam's node line change
# places: the first beam is left with one line, the second holds three.
e=$(line_of GELMNT1)
damage "NR == $((e + 1)) { held = \$0; next } 1; NR == $((e + 2)) { print held }"
refused "lines of two elements swapped" "NOT ENOUGH DATA ON CARD: 4 VALUES IN 1 LINE" \
  "VALUE 3 \(ELTYP = 15\) CALLS FOR 6 VALUES IN 2 LINES" "$(near "$e" GELMNT1)" \
  "TOO MUCH DATA ON CARD: 12 VALUES IN 3 LINES" "VALUE 3 \(ELTYP = 15\) CALLS FOR" \
  "$(near $((e + 3)) GELMNT1)"

# The last beam names node 9: it is refused, and its GELREF1 (undamaged,
# its element missing for that) is not named.
e=$(line_of GELMNT1 4)
damage "$(field $((e + 1)) 2 "  9.00000000E+00")"
refused "element with a node the file lacks" "NODE WITH NODENO= +9 DOES NOT EXIST" "$(near $((e + 1)) GELMNT1)"

# 2147483648 in values 1 to 3 of the second GNODE: the first message names it
# as the card holds it, and no message the 32-bit number it was clamped to.
n=$(line_of GNODE 2)
for k in 1 2 3; do
  damage "$(field "$n" "$k" "  2.14748365E+09")"
  refused "2147483648 in value $k of a GNODE" "INTEGER = +2\.14748365E\+09" \
    "IN VALUE +$k OF THE RECORD, AN INTEGER OUTSIDE THE 32-BIT RANGE" "$(near "$n" GNODE)"
  grep -m1 -E '^ *\*+ ' out.txt | grep -qF "2.14748365E+09" ||
    fail "2147483648 in value $k of a GNODE: the first message does not name it"
  has out.txt "2147483647" && fail "2147483648 in value $k of a GNODE: shown clamped"
done

# A number that names a set or a concept must name one the file has (0 is
# none), a node must have its coordinates, and a load's type must be one
# the model knows: nothing of them may be dropped or read as 0. The set
# BRACES is number 1 (its name record, then its element and node members),
# the member CHORD is concept 1, and node 3 has the prescribed
# displacement (type 1 in value 2).
blank="                "
zero="  0.00000000E+00"
t=$(line_of TDSETNAM)
damage "$(field "$t" 2 "$blank")"
refused "set number of TDSETNAM blank" "ILLEGAL VALUE OF: ISREF   = +0\$" "$(near $((t + 1)) TDSETNAM)"
s=$(line_of GSETMEMB 2)
damage "$(field "$s" 2 "$zero")"
refused "set number of GSETMEMB 0" "ILLEGAL VALUE OF: ISREF   = +0\$" "$(near $((s + 1)) GSETMEMB)"
c=$(line_of TDSCONC)
damage "$(field "$c" 2 "$blank")"
refused "concept number of TDSCONC blank" "CONCEPT +NUMBER +0 DOES NOT EXSIST" "$(near $((c + 1)) TDSCONC)"
# Without the GCOORD of node 3 the node would stand at the origin.
g=$(line_of GCOORD 3)
damage "NR != $g"
refused "GCOORD of node 3 lost" "GCOORD OF NODE +NUMBER +3 DOES NOT EXSIST" "$(near "$(line_of GNODE 3)" GNODE)"
b=$(line_of BNDISPL)
damage "$(field "$b" 2 "$blank")"
refused "type of BNDISPL blank" "ILLEGAL VALUE OF: DTYPE   = +0\$" \
  "IN VALUE +2 OF THE RECORD, WHICH SELECTS WHAT THE RECORD IS" "$(near $((b + 2)) BNDISPL)"

# A list of GELREF1 holds record numbers, 0 for a node without a hinge or
# an eccentricity: a negative or fractional entry is named with its place
# (not taken as none or as the nearest number), as is the single number
# that stands for every node when it names no record. The first beam's
# eccentricities are the list of values 13 and 14 (1, 2); the third
# beam's fixations the same; the second beam names hinge 0 and
# eccentricity 0 in values 10 and 11 of its last line.
r=$(line_of GELREF1)
damage "$(field $((r + 3)) 1 " -2.00000000E+00")"
refused "eccentricity list entry -2" "ILLEGAL VALUE OF: ECCNO   = +-2\$" "IN VALUE +13 OF THE RECORD\$" \
  "$(near $((r + 3)) GELREF1)"
r=$(line_of GELREF1 3)
damage "$(field $((r + 3)) 2 "  1.50000000E+00")"
refused "hinge list entry 1.5" "ILLEGAL VALUE OF: FIXNO   = +1\.50000000E\+00\$" \
  "IN VALUE +14 OF THE RECORD\$" "$(near $((r + 3)) GELREF1)"
r=$(line_of GELREF1 2)
damage "$(field $((r + 2)) 2 "  9.00000000E+00")"
refused "single hinge number naming none" "^ *\*\* FIXATION +NUMBER +9 DOES NOT EXSIST" "$(near $((r + 2)) GELREF1)"
damage "$(field $((r + 2)) 3 "  8.00000000E+00")"
refused "single eccentricity number naming none" "^ *\*\* ECCENTRICITY +NUMBER +8 DOES NOT EXSIST" \
  "$(near $((r + 2)) GELREF1)"

# The sound file is read whole.
cp SOUND.FEM T7.FEM
rm -f M.* NEW.*
run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=READ
[ "$code" -eq 0 ] || fail "sound file: exit code $code"
has out.txt "4 BASIC ELEMENTS READ" || fail "sound file: not read whole"
echo "PASS"
