#!/usr/bin/env bash
# READ of sets whose name and members come apart, as another writer of the
# suite may give them (each file made from one that WRITE wrote of two
# nodes, a beam and the set S7 of both nodes): a TDSETNAM without members
# is an empty set, passed over with a note and its name; members without
# their TDSETNAM make a set without a name, read with a note and left out of
# what WRITE writes; a set's records of index 2 before 1 read whole without
# a word. Each READ is whole: exit code 0 and the counts of what was read.
source "$(dirname "$0")/common.bash"

cat >MAKE.JNL <<'CMDS'
NODE 1 0 0 0; 2 10 0 0
END
END
ELEMENT BEAM 1 1 2
END
END
PROPERTY SECTION 1 PIPE 2 0.1 1 1
END
PROPERTY MATERIAL 1 LINEAR-ELASTIC 2.1E11 0.3 7850 0 0
END
PROPERTY CONNECT SECTION 1 ALL
MATERIAL 1 ALL
END
DEFINE SET S7 UNION-WITH NODE ALL
END
WRITE 1
CMDS
run made.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=MAKE
[ "$code" -eq 0 ] && [ -f T1.FEM ] || fail "the sound file was not written (exit code $code)"
mv T1.FEM SOUND.FEM

# The lines of the records named $1 in file $2, continuation and text
# lines with them.
records() { awk -v name="$1" '/^[^ ]/ { k = ($1 == name) } k' "$2"; }
[ "$(records GSETMEMB SOUND.FEM | wc -l)" -eq 2 ] && [ "$(records TDSETNAM SOUND.FEM | wc -l)" -eq 2 ] ||
  fail "the sound file does not hold the set as made"

# READ of T1.FEM into the new model NEW, then WRITE of NEW (T1.FEM anew).
printf 'READ\n \nNEW\n1\nWRITE 1\n' >READ.JNL
read_write() {
  rm -f NEW.* T1.FEM.bak
  run "$1" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=READ
  [ "$code" -eq 0 ] || fail "$1: exit code $code"
  has "$1" "2 NODES READ" || fail "$1: the read is not whole"
  has "$1" "TYPES TWICE" && fail "$1: a false alarm of the member types"
  return 0
}

# A name without members.
awk '/^[^ ]/ { skip = ($1 == "GSETMEMB") } !skip' SOUND.FEM >T1.FEM
read_write empty.txt
# Notes of severity 1: one star.
grep -A1 -E '^ +\* Empty set skipped:$' empty.txt | grep -q "S7 *$" || fail "the empty set was not named after its note"
has empty.txt "HAS NO NAME" && fail "the empty set was told as a set without a name"
[ -z "$(records TDSETNAM T1.FEM)$(records GSETMEMB T1.FEM)" ] || fail "the empty set was written"

# Members without a name.
awk '/^[^ ]/ { skip = ($1 == "TDSETNAM") } !skip' SOUND.FEM >T1.FEM
read_write unnamed.txt
grep -qE '^ +\* SET NUMBER +1 HAS NO NAME \(NO TDSETNAM\): READ WITHOUT ONE,$' unnamed.txt &&
  has unnamed.txt "IT WILL NOT BE WRITTEN" || fail "the set without a name was not told"
has unnamed.txt "Empty set skipped" && fail "the set without a name was told as empty"
[ -z "$(records TDSETNAM T1.FEM)$(records GSETMEMB T1.FEM)" ] || fail "the set without a name was written"

# The members in two records, node 2 (index 2) before node 1 (index 1).
awk '/^GSETMEMB/ { skip = 1
       print "GSETMEMB  6.00000000E+00  1.00000000E+00  2.00000000E+00  1.00000000E+00"
       print "          0.00000000E+00  2.00000000E+00  0.00000000E+00  0.00000000E+00"
       print "GSETMEMB  6.00000000E+00  1.00000000E+00  1.00000000E+00  1.00000000E+00"
       print "          0.00000000E+00  1.00000000E+00  0.00000000E+00  0.00000000E+00"
       next }
     /^[^ ]/ { skip = 0 } !skip' SOUND.FEM >T1.FEM
read_write reversed.txt
has reversed.txt "Empty set skipped" || has reversed.txt "HAS NO NAME" && fail "the set of two records was told"
[ "$(records GSETMEMB T1.FEM)" = "$(records GSETMEMB SOUND.FEM)" ] &&
  [ "$(records TDSETNAM T1.FEM)" = "$(records TDSETNAM SOUND.FEM)" ] || fail "the set of two records was not written whole"
echo PASS
