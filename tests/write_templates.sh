#!/usr/bin/env bash
# WRITE MOSKET-FENTAR-TEMPLATE and END-CUT-DATA on a generated jacket on
# two piles in a soil profile of two divisions: the soil-data template
# lists the profile's layers and soil types and the piles' outer
# diameters, the pile/soil template the pile heads, layers and load
# vectors, and the end-cut file the cut of every pipe brace where it meets
# a leg, worked out by hand from the jacket's geometry below.
source "$(dirname "$0")/common.bash"

cat >JACKET.JNL <<'CMDS'
% a four-legged jacket on two piles in two soil divisions
PROPERTY MATERIAL 1 LINEAR-ELASTIC 2.1E11 0.3 7850 0 0
END
PROPERTY SECTION 1 PIPE 2 0.05 1 1 ; 2 PIPE 1 0.04 1 1 ; 3 PIPE 1.5 0.05 1 1
END
GENERATE BEAM JACKET 4-LEGGED 20 10 0 16 8 100 50 END
SECTIONS LEGS ALL-ELEVATIONS 1 END HORIZONTAL-BRACINGS ALL-ELEVATIONS 2 END X-BRACINGS ALL-ELEVATIONS 2 END END
BRACINGS X-BRACINGS ALL-ROWS ALL-ELEVATIONS END END
END
GENERATE BEAM PILE MAIN ONE-BY-ONE 10011 10011 1 30 3 3 1 P1
ONE-BY-ONE 10041 10041 1 30 3 1 1 P2
END
END
END
DEFINE SOIL PROFILE-(LAYER) 1 2 -10 2 1 -30 4 2
PARAMETER MUDLINE-LEVEL 0
END
END
PROPERTY SOIL SAND 1 19.5 38 1 0 1 0.005
CLAY 2 18 50 150 0.02 1 0.5 1 0.9 0.01
END
LOAD 1 GRAVITY YES 0 0 -9.81
END
END
WRITE MOSKET-FENTAR-TEMPLATE 1 2 21
WRITE END-CUT-DATA
CMDS

run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=J /COMMAND-FILE=JACKET
[ "$code" -eq 0 ] || fail "exit code $code"
for bad in "ILLEGAL" "NOT AVAILABLE" "END COMMAND"; do
  has out.txt "$bad" && fail "the jacket's commands provoke \"$bad\""
done
for f in MOSKET.INP FENTAR.INP ENDCUT.INP; do [ -s "$f" ] || fail "no $f"; done
has out.txt "Template for MOSKET successfully written" || fail "MOSKET not reported"
has out.txt "Template for FENTAR successfully written" || fail "FENTAR not reported"
has out.txt "Endcut data successfully written" || fail "end cuts not reported"

# The line of file $1 that begins with $2 is exactly $3.
line_is() {
  local got
  got=$(grep -m1 -F -- "$2" "$1" || true)
  [ "$got" = "$3" ] || fail "$1: got \"$got\", wanted \"$3\""
}

# MOSKET: two soil types, 2 + 4 layers; the piles' outer diameters 1.5
# (pile P1, section 3) and 2.0 (P2, section 1) in increasing order; the
# divisions with their first and last layer, soil type and depth below
# the mudline (z = 0) of their bottom; the clay's row as given.
line_is MOSKET.INP "    2     NUMTYP" "    2     NUMTYP    NUMBER OF DIFFERENT SOIL TYPES"
line_is MOSKET.INP "    6     NUMLAY" "    6     NUMLAY    NUMBER OF SOIL LAYERS "
line_is MOSKET.INP "    2     NUMDIA" "    2     NUMDIA    NUMBER OF PILE DIAM FOR WHICH P-Y/T-Z/Q-Z DATA IS WANTED"
grep -qx "  1.5 2.0 *" MOSKET.INP || fail "MOSKET: pile diameters"
line_is MOSKET.INP "    1   2" "    1   2    1      10.00       0      0      0"
line_is MOSKET.INP "    3   6" "    3   6    2      30.00       0      0      0"
line_is MOSKET.INP "   2  0.1800E+02" "   2  0.1800E+02  0.00  0.5000E+02  0.1500E+03  0.02  1.00  0.50   1 0.90 0.010"
line_is MOSKET.INP "       0.00 ZSURF" "       0.00 ZSURF     Z-LEVEL OF NON-SCOURED SOIL SURFACE"

# FENTAR: two pile heads, the six layers, two load vectors as answered;
# the scoured level 0 + 4 (the default local scour) for the pair 1, 2;
# the top-level super element 21 naming the matrix file.
line_is FENTAR.INP "    2     NPH" "    2     NPH       NUMBER OF PILE HEADS INCLUDING DUMMIES"
line_is FENTAR.INP "    6     NUMLAY" "    6     NUMLAY    NUMBER OF SOIL LAYERS "
line_is FENTAR.INP "    2     NUMVEC" "    2     NUMVEC    NUMBER OF LOAD VECTORS TO BE ANALYZED"
line_is FENTAR.INP "    1      2" "    1      2     4.00"
grep -qx "     M21 " FENTAR.INP || fail "FENTAR: matrix file name"
[ "$(tail -1 FENTAR.INP)" = "END OF FENTAR INPUT FILE " ] || fail "FENTAR: end line"

# End cuts: one line per pipe element. Legs are chords: no cut. Where a
# brace meets a leg (outer diameter 2, so R = 1) the cut is R / sin(a), a
# the angle between brace and leg. Legs run from (+-10, +-5, 0) to
# (+-8, +-4, 100): direction (1, -0.5, 50) on leg 1. A horizontal brace at
# the top runs along x; an X-brace of the face y > 0 from leg 1 at z = 50,
# (-9, 4.5, 50), towards leg 2 at the top, (8, 4, 100): direction
# (17, -0.5, 50); it meets the other brace at x = 0.
[ "$(wc -l <ENDCUT.INP)" -eq 34 ] || fail "ENDCUT: $(wc -l <ENDCUT.INP) lines"
cut() {  # R / sin(angle between (ax, ay, az) and (bx, by, bz)) as F12.3
  awk -v ax="$1" -v ay="$2" -v az="$3" -v bx="$4" -v by="$5" -v bz="$6" 'BEGIN {
    c = (ax * bx + ay * by + az * bz) / sqrt(ax^2 + ay^2 + az^2) / sqrt(bx^2 + by^2 + bz^2)
    printf "%12.3f", 1 / sqrt(1 - c * c) }'
}
horizontal=$(cut 1 -0.5 50 1 0 0)
diagonal=$(cut 1 -0.5 50 17 -0.5 50)
line_is ENDCUT.INP "     10011" "     10011       0.000       0.000"
line_is ENDCUT.INP "    201121" "    201121$horizontal$horizontal"
line_is ENDCUT.INP "    301121" "    301121${diagonal}       0.000"
# The pile elements below the legs: pipes without a joint of braces.
line_is ENDCUT.INP "    910011" "    910011       0.000       0.000"
echo "PASS"
