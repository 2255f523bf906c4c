#!/usr/bin/env bash
# PRINT of every alternative on a frame with every element kind, node
# masses, boundary conditions, gravity, node and element loads, member
# concepts with attributes and soil data, to the print file; the pages are
# checked against values worked by hand. Then PRINT to the terminal, where
# the print window pages as it does in a headless run.
source "$(dirname "$0")/common.bash"

# The frame. Beam 1 from (-1,0,0) to (1,0,0): area 2, density 3, mass 12 at
# the origin. Truss 2 from (0,0,0) to (0,0,6): area 0.5, density 2, mass 6
# at (0,0,3). Together M = 18 at (0,0,1). About the origin: the beam gives
# 0, 4, 4 (m/3 about Y and Z, the bar about its middle), the truss
# (6/3)(36) = 72 about X and Y: 72, 76, 4; about the centroid 72 - 18,
# 76 - 18, 4. Node 5 at (3,0,0) carries 6 in TX, TY, TZ; node 6 only RZ.
# Beam 10 is non-structural and has neither material nor section.
shim() {
  local k="$1" v=() c r
  for ((c = 1; c <= 12; c++)); do
    for ((r = c; r <= 12; r++)); do
      if ((r == c)); then v+=("$k"); else v+=(0); fi
    done
  done
  echo "${v[*]}"
}
cat >RUN.JNL <<CMDS
NODE 1 -1 0 0
2 1 0 0
3 0 0 0
4 0 0 6
5 3 0 0
6 0 3 0
7 0 0 -3
8 0 -3 0
10 5 0 0
END
END
TRANSFORMATION 5 0 1 0 -1 0 0
END
PROPERTY MATERIAL
1 LINEAR-ELASTIC 2.1E11 0.3 3 0 0
2 LINEAR-ELASTIC 2.1E11 0.3 2 0 0
3 AXIAL-SPRING 1000
4 AXIAL-DAMPER 50
5 SPRING-TO-GROUND STIFFNESS 6 100 0 0 0 0 0 100 0 0 0 0 100 0 0 0 100 0 0 100 0 100
6 DAMPER-TO-GROUND 6 10 0 0 0 0 0 10 0 0 0 0 10 0 0 0 10 0 0 10 0 10
7 SHIM-ELEMENT 6 6 $(shim 5)
8 GENERAL-SPRING 6 6 $(shim 7)
END
PROPERTY SECTION
1 GENERAL 2 1 1 1 0 1 1 1 1 1 0 0 0 0 0 0
2 GENERAL 0.5 1 1 1 0 1 1 1 1 1 0 0 0 0 0 0
END
ELEMENT BEAM 1 1 2
END
TRUSS 2 3 4
END
SPRING-TO-GROUND 3 5 GLOBAL 5
END
AXIAL-SPRING 4 3 7
END
AXIAL-DAMPER 5 3 8
END
DAMPER-TO-GROUND 6 6 GLOBAL 6
END
PILE-SOIL 7 10
END
SHIM-ELEMENT 8 5 10 GLOBAL 7
END
GENERAL-SPRING 9 6 3 GLOBAL 8
END
NONSTRUCTURAL-BEAM 10 2 5
END
END
PROPERTY CONNECT SECTION 1 1 NO
MATERIAL 1 1 NO
SECTION 2 2 NO
MATERIAL 2 2 NO
MATERIAL 3 4 NO
END
MASS-ON-NODE 5 NO 6 6 6 0 0 0
MASS-ON-NODE 6 NO 0 0 0 0 0 2
BOUNDARY FIXED FIXED FIXED FIXED FIXED FIXED GLOBAL 7 8 NO
LOAD 1 GRAVITY YES 10 0 -10
END
2 NODE FORCE 2 NO GLOBAL 0 0 -5 1 0 0 END
END
ELEMENT POINT 1 NO GLOBAL 0 0 -2 END 1
DISTRIBUTED 2 NO GLOBAL -3 0 0 END 0 -3 0 0 0
END
END
END
CREATE MEMBER-FROM-ELEMENT 1 2 NO
END
ASSIGN HYDRODYNAMIC DRAG-COEFF 0.7 0.8 0.9 BY-ELEMENT 1 NO
END
END
PROPERTY SOIL CLAY 4 17.5 -5 120 0.02 1.5 0.25 1 0.9 0.01 END
ASSIGN SOIL-DATA SKIN-FRICTION Z-LEVEL -10 5 4 3 0.01 2 0.3 END END
END
SET PRINT DESTINATION FILE
END
END
PRINT STATUS YES
NODE COORDINATE ALL
MASS-ON-NODE ALL
BOUNDARY-CONDITION ALL
LINEAR-DEPENDENCY ALL
INITIAL-CONDITION ALL
END
TRANSFORMATION ALL
END
ELEMENT ALL
SECTION ALL YES
OVERVIEW
END
MATERIAL OVERVIEW
ALL
END
LOCAL-COORDINATE ALL
ECCENTRICITY ALL
HINGE ALL
MASS-OF-ELEMENTS ALL
LOADS ALL-LOADCASES
OVERVIEW GENERAL ALL-LOADCASES
LOADS SUM NO ALL-LOADCASES
LOADS 2 NODE-FORCE ALL
END
END
STRUCTURE-CONCEPT MEMBER
ALL
CONCEPT-ATTRIBUTES HYDRODYNAMIC
SOIL TYPE SKIN-FRICTION END
DATA-CHECK BEAM-ELEMENTS
NODES
END
ALL
END
CMDS

run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=FRAME /COMMAND-FILE=RUN
[ "$code" -eq 0 ] || fail "exit code $code"
for bad in "ILLEGAL" "NOT AVAILABLE" "SYSTEM ERROR"; do
  has out.txt "$bad" && fail "the run provokes \"$bad\""
done
[ -s FRAME.LIS ] || fail "no print file"
sed 's/ *$//' FRAME.LIS >list.txt

# A line of the overview, mass and sum tables: a label in columns 1-34 and
# three fields of 14 in columns 35-48, 50-63 and 65-78, after the
# carriage-control column.
row() { printf ' %-34s%14s %14s %14s\n' "$1" "${2:-}" "${3:-}" "${4:-}" | sed 's/ *$//'; }
# The line number of the first line after line $1 that is $2 exactly.
after() { awk -v from="$1" -v text="$2" 'NR > from && $0 == text { print NR; exit }' list.txt; }
# Number of lines that are $1 exactly, and that hold $1.
lines_equal() { grep -cxF -- "$1" list.txt; }
lines_with() { grep -cF -- "$1" list.txt; }

# Every alternative wrote its table (PRINT ALL at the end writes each once more).
for title in "STATUS" "NODE COORDINATES" "MASS ON NODES" "NODE BOUNDARY CONDITIONS" \
  "TRANSFORMATIONS" "BASIC ELEMENTS" "SECTIONS" "MATERIALS" "ELEMENT LOCAL COORD. SYSTEM" \
  "ELEMENT MASS" "INERTIA LOADS" "NODE LOADS" "ELEMENT LOADS" "LOADS OVERVIEW" "SUM OF LOADS" \
  "STRUCTURE CONCEPT" "CONCEPT ATTRIBUTES" "SOIL TYPE" "SKIN FRICTION"; do
  [ "$(lines_with "$title")" -ge 1 ] || fail "no table \"$title\""
done
has out.txt "PROGRAM EXIT REQUESTED FROM COMMAND LINE" || fail "no forced exit"

# Mass, centroid and inertia: in STATUS and ELEMENT MASS, and again in the
# STATUS of PRINT ALL.
[ "$(lines_equal "$(row "MASS OF STRUCTURAL ELEMENTS" 18.0000)")" -eq 3 ] || fail "total mass"
[ "$(lines_equal "$(row "                        X  Y  Z" 0.0000 0.0000 1.0000)")" -eq 3 ] || fail "centroid"
[ "$(lines_equal "$(row "EL. ABOUT CENTROID      X  Y  Z" 54.0000 58.0000 4.0000)")" -eq 3 ] ||
  fail "inertia about the centroid"
[ "$(lines_equal "$(row "EL. ABOUT ORIGIN        X  Y  Z" 72.0000 76.0000 4.0000)")" -eq 3 ] ||
  fail "inertia about the origin"
[ "$(lines_equal "$(row "NO. OF ELEMENTS CONTRIBUTING" 2)")" -eq 3 ] || fail "contributing elements"
# Node masses and the centroid with them: (18 (0,0,1) + 6 (3,0,0)) / 24.
[ "$(lines_equal "$(row "SUM OF NODE MASSES   TX  TY  TZ" 6.0000 6.0000 6.0000)")" -eq 2 ] || fail "node masses"
[ "$(lines_equal "$(row "AND NODE MASS   TX      X  Y  Z" 0.7500 0.0000 0.7500)")" -eq 2 ] ||
  fail "combined centroid"

# Sums of loads, short form. Load case 1: gravity (10, 0, -10) on the 18 of
# the beams and the 6 of node 5: (240, 0, -240); moments of the forces
# 60 x 3 of the truss and 60 x 3 of node 5 about Y: 360. Load case 2:
# (0,0,-5) and moment (1,0,0) at (1,0,0): moment of the force 5 about Y;
# (0,0,-2) at the beam's middle; -3 in X along the truss: -18 at z = 3,
# -54 about Y. All load cases: the two added.
check_sums() {
  local n
  n=$(after 0 "$(row "L O A D C A S E                :" "$1")") || true
  [ -n "$n" ] || fail "no sums of load case $1"
  # The load-case line, a blank line, "R E A L", then the rows.
  [ "$(sed -n "$((n + 2))p" list.txt)" = " R E A L" ] || fail "load case $1: no R E A L line"
  [ "$(sed -n "$((n + 3))p" list.txt)" = "$(row "SUM OF GIVEN FORCES            :" "$2" "" "$3")" ] ||
    fail "load case $1: forces"
  [ "$(sed -n "$((n + 4))p" list.txt)" = "$(row "SUM OF GIVEN MOMENTS           :" "$4")" ] ||
    fail "load case $1: given moments"
  [ "$(sed -n "$((n + 6))p" list.txt)" = "$(row "FORCES ABOUT GLOBAL AXES       :" "" "$5")" ] ||
    fail "load case $1: moments of the forces"
  [ "$(sed -n "$((n + 8))p" list.txt)" = "$(row "FORCES AND GIVEN MOMENTS       :" "$4" "$5")" ] ||
    fail "load case $1: all moments"
}
check_sums 1 240.0000 -240.0000 "" 360.0000
check_sums 2 -18.0000 -7.0000 1.0000 -49.0000
n=$(grep -nxF "$(printf ' %-34s%s' "L O A D C A S E                :" " A L L   L O A D   C A S E S")" list.txt |
  head -1 | cut -d: -f1)
[ -n "$n" ] || fail "no block of all load cases"
[ "$(sed -n "$((n + 3))p" list.txt)" = "$(row "SUM OF GIVEN FORCES            :" 222.0000 "" -247.0000)" ] ||
  fail "all load cases: forces"
[ "$(sed -n "$((n + 8))p" list.txt)" = "$(row "FORCES AND GIVEN MOMENTS       :" 1.0000 311.0000)" ] ||
  fail "all load cases: moments"

# The beam check finds the non-structural beam; the node check finds
# nothing, and says so under its heading.
[ "$(lines_with "BEAM ELEMENTS WITHOUT MATERIAL OR SECTION")" -ge 1 ] || fail "beam check silent"
grep -qE '^ +10 +10 BEA/N +2\.000000 +2 +5$' list.txt || fail "beam 10 not listed"
n=$(grep -n "NODES NOT CONNECTED TO ELEMENTS" list.txt | head -1 | cut -d: -f1)
[ -n "$n" ] || fail "node check silent"
sed -n "$n,\$p" list.txt | grep -E -m1 '^ *(Nothing to report|[0-9]+ +[0-9]+ )' | grep -q 'Nothing to report' ||
  fail "node check fired"

# Page numbers run on over all tables of the run.
pages=$(grep -c " TIME: .* PAGE: " list.txt)
last=$(grep " TIME: .* PAGE: " list.txt | tail -1 | awk '{ print $NF }')
[ "$pages" -eq "$last" ] || fail "$pages pages numbered up to $last"

# To the terminal: the print window shows the table heading, 16 rows, and
# after CONTINUE the heading again with the next rows; END stops the table.
rm -f FRAME.*
{
  echo "NODE 1 0 0 0"
  for i in $(seq 2 30); do echo "$i $i 0 0"; done
  echo END
  echo END
  echo "PRINT NODE COORDINATE ALL"
  echo CONTINUE
  echo "COORDINATE ALL"
  echo END
  echo END
  echo END
  echo EXIT
} | "$prog" /INTERFACE=LINE /STATUS=NEW /NAME=FRAME >screen.txt 2>&1
heading="EXT.    INT.                C O O R D I N A T E S            BOU"
[ "$(grep -cxF "$heading" screen.txt)" -eq 3 ] || fail "headings on the terminal: $(grep -cxF "$heading" screen.txt)"
first=$(grep -nxF "$heading" screen.txt | sed -n 1p | cut -d: -f1)
second=$(grep -nxF "$heading" screen.txt | sed -n 2p | cut -d: -f1)
[ "$(sed -n "$((first + 3))p" screen.txt | awk '{ print $1 }')" = 1 ] || fail "first row"
[ "$(sed -n "$((first + 18))p" screen.txt | awk '{ print $1 }')" = 16 ] || fail "16 rows on a page"
[ "$((second - first))" -eq 22 ] || fail "the second page begins $((second - first)) lines after the first"
[ "$(sed -n "$((second + 3))p" screen.txt | awk '{ print $1 }')" = 17 ] || fail "the rows go on"
# The second PRINT NODE was ended at its first prompt: 16 rows only.
third=$(grep -nxF "$heading" screen.txt | sed -n 3p | cut -d: -f1)
[ "$(awk -v from="$third" 'NR > from + 2 && $1 ~ /^[0-9]+$/ && NF == 6' screen.txt | wc -l)" -eq 16 ] ||
  fail "END did not stop the table"
echo "PASS"
