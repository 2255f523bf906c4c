#!/usr/bin/env bash
# Words of a load that its kind fixes (how many integers and reals it
# holds, the values of one part of an element load, its complex code and
# form, what a prescribed load prescribes, its type code), its reference
# system and the links that reach it (the next load of its entry, the
# first load of an index entry), damaged in the model file of a frame with
# every kind of load LOAD makes: every road that reads loads (WRITE, PRINT,
# DISPLAY, DELETE, CHANGE LOAD and TO-MASSES) ends with the damaged-model
# report and exit code 1, never a system error, a load passed over or a
# change saved, and leaves the model file as it was, byte for byte; so
# does WRITE when a member concept has lost its name. A point load whose
# position a damaged real puts at the end of its beam has no record: WRITE
# names it and writes no file. The words are found with model_words (the
# damage campaign's helper), which lists each load's words.
source "$(dirname "$0")/common.bash"
words="$(realpath "${MODEL_WORDS:?}")"
# DISPLAY draws on the headless screen, its pictures kept here.
unset DISPLAY
export KUVRA_SCREEN_DIR=.

# The frame, without the WRITE that ends its command file.
sed '/^WRITE/d' "$here/EVERY_LOAD.JNL" >BUILD.JNL
run build.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=F /COMMAND-FILE=BUILD
[ "$code" -eq 0 ] || fail "building the frame: exit code $code"
mkdir sound
mv F.MOD F.JNL sound/
"$words" words sound/F.MOD >loads.lst || fail "the loads' words not listed"

# word VAR LC KIND CODE OWNER INDEX WORD SOUND: VAR := the record and word
# in the file of WORD (NI, NR, I1, R1 ..., NEXT, SYSTEM, ENTRY-FIRST ...:
# model_words names them) of the load of load case LC, owner kind KIND (1
# the structure, 2 a node, 4 an element), type code CODE, owner OWNER (0
# for the structure) and load index INDEX, which must hold SOUND (any
# value for "*"); VAR_value := the value it holds.
word() {
  local var="$1" found
  shift
  found=$(awk -v k="$1 $2 $3 $4 $5 $6" '$1" "$2" "$3" "$4" "$5" "$6 == k { print $7, $8, $9 }' loads.lst)
  [ -n "$found" ] || fail "no word $* among the loads' words"
  set -- $found "$7"
  [ "$4" = "*" ] || [ "$3" = "$4" ] || fail "word at record $1 word $2 holds $3, not $4 (the frame's loads changed?)"
  printf -v "$var" '%s %s' "$1" "$2"
  printf -v "${var}_value" '%s' "$3"
}

# The words: the issue's, the values of one part of a point load (6), and
# one of each other kind of word.
word point_m 3 4 4 1 1 I3 6               # point load on beam 1
word force_ni 1 2 3 4 1 NI 1              # node force at node 4
word force_complex 1 2 3 2 1 I1 1         # complex node force at node 2
word prescribed_nr 2 2 1 3 1 NR 12        # prescribed acceleration at node 3
word distributed_form 3 4 4 4 1 I2 1      # distributed load on beam 4
word temperature_form 4 4 5 2 1 I5 2      # temperatures of beam 2
word temperature_layers 4 4 5 1 1 I2 1    # the temperature of beam 1
word gravity_complex 5 1 1 0 1 I1 0
word rotation_nr 6 1 4 0 1 NR 8
# A load's reference system (0: global) and its references (none), which
# go together; what a prescribed displacement prescribes (1).
word point_system 3 4 4 1 1 SYSTEM 0
word complex_system 1 2 3 2 1 SYSTEM 0
word complex_axes 1 2 3 2 1 ELEMENT-AXES -1
word complex_transformation 1 2 3 2 1 TRANSFORMATION -1
word displacement_kind 1 2 1 3 1 I2 1
# The point load on beam 1 leads to the line load after it in the chain of
# their index entry; the entry of the point load on beam 5 leads to another
# load.
word point_next 3 4 4 1 1 NEXT "*"
word point_entry 3 4 4 1 1 ENTRY-FIRST "*"
word beam_5_entry 3 4 4 5 1 ENTRY-FIRST "*"
word point_position 3 4 4 1 1 R1 1082130432   # 4.0

fresh() { cp sound/F.MOD sound/F.JNL .; }

# road NAME WHAT CHECK...: the command file NAME.JNL runs on the sound
# frame and ends well, and the command CHECK... then succeeds: what NAME
# did (WHAT) is there.
road() {
  local name="$1" what="$2"
  shift 2
  fresh
  run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=F /COMMAND-FILE="$name"
  [ "$code" -eq 0 ] || fail "$name on the sound frame: exit code $code"
  has out.txt DAMAGED && fail "$name on the sound frame: called damaged"
  "$@" || fail "$name on the sound frame: $what is missing"
  rm -f out.txt T1.FEM F.LIS window-*.png
}

# Whether beam 1 holds no loads any more.
beam_1_unloaded() { ! "$words" loads F.MOD | grep -q '^[0-9]* 4 [0-9]* 1 '; }

# kept ROAD: the model file is the file given, or, when ROAD displays
# loads, the file as a save point after the DISPLAY before them leaves it
# (a save point comes after a command every two seconds or so, and on a
# busy machine DISPLAY takes that long): what that DISPLAY and EXIT leave,
# but for the settings page (record 2), which a save point and EXIT write
# differently.
kept() {
  cmp -s F.MOD given && return 0
  case "$1" in DISPLAY | DISTRIBUTED) ;; *) return 1 ;; esac
  rm -rf saved
  mkdir saved
  cp given saved/F.MOD
  cp sound/F.JNL saved/
  printf 'DISPLAY ELEMENT ALL\nEXIT\n' >saved/SAVED.JNL
  (cd saved && "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=F /COMMAND-FILE=SAVED \
    </dev/null >/dev/null 2>&1) || return 1
  cmp -l F.MOD saved/F.MOD | awk '$1 <= 65536 || $1 > 131072 { other = 1 } END { exit other }'
}

# damaged ROAD WHERE VALUES...: each value alone poked at WHERE (record
# and word) of a fresh frame; the command file ROAD.JNL then ends as a
# damaged model, the file untouched.
damaged() {
  local road="$1" where="$2" value out
  shift 2
  for value in "$@"; do
    fresh
    "$words" poke F.MOD $where "$value" || fail "cannot poke $where"
    cp F.MOD given
    out="$road-${where/ /-}-$value.txt"
    run "$out" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=F /COMMAND-FILE="$road"
    [ "$code" -eq 1 ] || fail "$road, $where = $value: exit code $code"
    has "$out" "THE MODEL FILE IS DAMAGED" || fail "$road, $where = $value: no damaged-model report"
    has "$out" "SYSTEM ERROR" && fail "$road, $where = $value: reported as a system error"
    kept "$road" || fail "$road, $where = $value: the damaged model file was written to"
    [ -e F.MOD.RBK ] && fail "$road, $where = $value: rollback file left behind"
    [ -e T1.FEM ] && fail "$road, $where = $value: an interface file was written"
    rm -rf "$out" given saved
  done
}

printf 'WRITE NO-OPTIMIZATION 1\nEXIT\n' >WRITE.JNL
printf 'PRINT ALL\nEND\nEXIT\n' >PRINT.JNL
printf 'DISPLAY ELEMENT ALL\nADD-DISPLAY LOAD 3 ELEMENT-POINT\nEXIT\n' >DISPLAY.JNL
printf 'DELETE LOAD 3 ELEMENT POINT 1 NO ALL YES\nEND\nEND\nEND\nEXIT\n' >DELETE.JNL
printf 'DELETE ELEMENT 1 NO\nEXIT\n' >ELEMENT.JNL
printf 'CHANGE LOAD 1 NODE FORCE 2 NO GLOBAL 1\n1 0 0 0 0 0 END\nEND\nEND\nEND\nEXIT\n' >CHANGE.JNL
printf 'CHANGE LOAD 1 TO-MASSES 5 4 NO\nEND\nEND\nEXIT\n' >MASSES.JNL
printf 'DELETE LOAD 4 ELEMENT CONSTANT 1 NO ALL YES\nEND\nEND\nEND\nEXIT\n' >UNHEAT.JNL
printf 'CHANGE LOAD 4 ELEMENT CONSTANT-TEMPERATURE-ACROSS-THICKNESS SAME-FOR-ALL-NODES 1 NO 1 60\nEND\nEND\nEND\nEXIT\n' >HEAT.JNL
printf 'DISPLAY ELEMENT ALL\nADD-DISPLAY LOAD 3 ELEMENT-DISTRIBUTED\nEXIT\n' >DISTRIBUTED.JNL
printf 'DELETE LOAD 1 NODE PRESCRIBED-DISPLACEMENT 3 NO ALL YES\nEND\nEND\nEND\nEXIT\n' >UNPRESCRIBE.JNL
printf 'CHANGE LOAD 1 NODE PRESCRIBED-DISPLACEMENT 3 NO GLOBAL 1\n0.02 0 0 0 0 0 END\nEND\nEND\nEND\nEXIT\n' >PRESCRIBE.JNL
road WRITE "the beam loads written" has T1.FEM BELOAD1
road PRINT "the element load table" has F.LIS "ELEMENT LOADS"
road DISPLAY "the picture" test -s window-01.png
road DELETE "the deletion" has out.txt "1 LOADS DELETED"
road ELEMENT "the deletion of beam 1's loads" beam_1_unloaded
road CHANGE "the change" has out.txt "1 LOADS CHANGED"
road MASSES "the masses" has out.txt "1 NODAL LOADS CHANGED TO MASSES"
road DISTRIBUTED "the picture" test -s window-01.png
road UNPRESCRIBE "the deletion" has out.txt "1 LOADS DELETED"
road PRESCRIBE "the change" has out.txt "1 LOADS CHANGED"
road UNHEAT "the deletion" has out.txt "1 LOADS DELETED"
road HEAT "the change" has out.txt "1 LOADS CHANGED"

# WRITE meets every load: the issue's word with the values that stopped it
# as a system error, and each other word.
damaged WRITE "$point_m" 0 -1 1 2 5 7 12 35 2147483647 -2147483648
damaged WRITE "$force_ni" 0 2 2147483647
damaged WRITE "$force_complex" 4 -1 -2147483648
damaged WRITE "$prescribed_nr" 6 11 13
damaged WRITE "$distributed_form" 0 5
damaged WRITE "$temperature_form" 0 3
damaged WRITE "$gravity_complex" 1
damaged WRITE "$rotation_nr" 7 9

# A reference system without its reference, or a reference without its
# system: WRITE stopped as a system error, CHANGE LOAD saved the change.
damaged WRITE "$point_system" 2 3
damaged CHANGE "$complex_system" 2 3
damaged CHANGE "$complex_axes" 0 1 7 2147483647
damaged CHANGE "$complex_transformation" 1 2

# What no prescribed load prescribes (LOAD makes 1, the displacement, and
# 3, the acceleration; the printouts know no other): DELETE and CHANGE
# LOAD found no load to take and stopped the command file (exit code 2).
damaged UNPRESCRIBE "$displacement_kind" 2147483647 -2147483648 -1 7 0
damaged PRESCRIBE "$displacement_kind" 2147483647 -1 2 4

# Layers no temperature holds (LOAD makes 1, READ at most 1,024): DELETE
# and CHANGE LOAD, which select a temperature by them, found none and
# stopped the command file (exit code 2). The report names the word and
# the value.
for road in UNHEAT HEAT; do
  damaged "$road" "$temperature_layers" 2147483647 -2147483648 -1 1025
  fresh
  "$words" poke F.MOD $temperature_layers 1025 || fail "cannot poke $temperature_layers"
  run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=F /COMMAND-FILE="$road"
  grep -Eq "NLAY +=  +1025" out.txt || fail "$road, layers 1025: the word and value not named"
done

# A chain that ends before its last load, and an index entry that reaches
# no load or another entry's: every road went on without the loads cut
# off, or stopped as a system error.
for road in WRITE PRINT DELETE DISTRIBUTED ELEMENT; do damaged "$road" "$point_next" -1; done
for road in WRITE PRINT DELETE DISPLAY ELEMENT; do
  damaged "$road" "$point_entry" -1 "$beam_5_entry_value"
done

# One damage on each other road.
damaged PRINT "$point_m" 7
damaged DISPLAY "$point_m" 5
damaged DELETE "$point_m" -1
damaged ELEMENT "$point_m" 7
damaged CHANGE "$force_complex" 4
damaged MASSES "$force_ni" 2
# A damaged position that puts the point load at the end of its beam (0,
# -0.0, a denormal): WRITE names the load and writes no file; the run ends
# with exit code 1.
for value in 0 -2147483648 1; do
  fresh
  "$words" poke F.MOD $point_position "$value" || fail "cannot poke $point_position"
  echo "AN OLDER FILE" >T1.FEM
  printf 'WRITE NO-OPTIMIZATION 1\nPRINT ALL\nEND\nEXIT\n' >STOPPED.JNL
  run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=F /COMMAND-FILE=STOPPED
  what="position $value"
  [ "$code" -eq 1 ] || fail "$what: exit code $code"
  has out.txt "ILLEGAL POINT LOAD DATA" || fail "$what: the load not refused"
  has out.txt "LOADCASE:      3, ELEMENT:      1, INDEX:      1" || fail "$what: the load not named"
  write_stopped "$what" T1.FEM "PRINT?"
  rm -f T1.FEM
done

# A member concept whose name word is none: its name record still names
# it, and WRITE and the printout of concepts left its name out.
{
  legs_and_frame
  printf 'END\nEND\nCREATE MEMBER LEG 1 5\nEND\n'
} >MEMBER.JNL
rm -f F.MOD F.JNL
run member.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=F /COMMAND-FILE=MEMBER
[ "$code" -eq 0 ] || fail "building the member: exit code $code"
mv F.MOD F.JNL sound/
printf 'PRINT STRUCTURE-CONCEPT MEMBER\nALL\nEND\nEXIT\n' >CONCEPTS.JNL
road WRITE "the member's name" has T1.FEM TDSCONC
road CONCEPTS "the member's name" has F.LIS LEG
set -- $("$words" concepts sound/F.MOD | awk '$1 == 3 { print $2, $3, $4 }')
[ "$#" -eq 3 ] && [ "$3" -ne -1 ] || fail "no named member among the concepts"
damaged WRITE "$1 $2" -1
damaged CONCEPTS "$1 $2" -1
echo "PASS"
