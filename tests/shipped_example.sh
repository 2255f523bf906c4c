#!/usr/bin/env bash
# The shipped example runs unattended as tools/run-example.sh runs it: every
# command is accepted, the jacket, its conductors, cans, stubs, soil, piles,
# supports and loads are made, every element has its section and material,
# the reports are printed with the mass of the whole structure, the jacket is
# plotted, and the run ends by itself. Its command log then replays into a new model whose file is the
# first one byte for byte.
source "$(dirname "$0")/common.bash"

top="$(dirname "$here")"
cp "$top"/examples/JACKET.JNL .
run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=EXAMPLE /COMMAND-FILE=JACKET
[ "$code" -eq 0 ] || fail "exit code $code"
has out.txt "PROGRAM EXIT REQUESTED FROM COMMAND LINE" || fail "no forced exit"
for bad in "ILLEGAL" "NOT AVAILABLE" "ERROR" "STOPPED" "UNDEFINED" "Not able"; do
  has out.txt "$bad" && fail "the example provokes \"$bad\""
done
log=BELMOKAR.MLG
has $log "SET CONDUCT  CREATED FOR CONDUCTOR NODES" || fail "no conductors"
[ "$(grep -c 'Member Concept must be created !' $log)" -eq 4 ] ||
  fail "not every can and stub made its member"
[ "$(grep -c '4 LOADS CREATED' $log)" -eq 2 ] || fail "node or element loads missing"
[ "$(grep -c '1 LOADS CREATED' $log)" -eq 1 ] || fail "gravity missing"
# Every command of the example stands in the log.
for word in SET PROPERTY GENERATE ASSIGN DEFINE BOUNDARY LOAD; do
  [ "$(grep -c "^ $word " EXAMPLE.JNL)" -eq "$(grep -c "^$word " JACKET.JNL)" ] ||
    fail "not every $word command journalled"
done

# It ends by writing the interface file and the templates.
for f in T1.FEM MOSKET.INP FENTAR.INP ENDCUT.INP; do [ -s "$f" ] || fail "no $f"; done
[ "$(cut -c1-8 T1.FEM | head -1)" = "IDENT   " ] || fail "T1.FEM does not begin with IDENT"
[ "$(cut -c1-8 T1.FEM | tail -1)" = "IEND    " ] || fail "T1.FEM does not end with IEND"
has $log "BANDWIDTH WAS REDUCED FROM" || fail "nodes not renumbered"

# Every element has its section and its material.
for missing in "HAS NO SECTION" "HAVE NO SECTION" "HAS NO MATERIAL" "HAVE NO MATERIAL"; do
  has $log "$missing" && fail "WRITE finds elements that \"$missing\""
done

# It prints the model overview, the element masses and the sums of loads.
[ -s EXAMPLE.LIS ] || fail "no print file"
for title in "STATUS" "ELEMENT MASS" "SUM OF LOADS"; do
  grep -q "^ *$title *\$" EXAMPLE.LIS || fail "no $title in the print file"
done
grep -q "^ MASS OF STRUCTURAL ELEMENTS " EXAMPLE.LIS || fail "no mass in the print file"
# The mass is that of the whole structure: steel of 7850 kg/m3, pipe areas
# pi t (D - t), lengths from the jacket's geometry (legs from (+-15, +-15,
# -80) to (+-8, +-8, 10); half-width of a frame at z: 15 - 7 (z + 80) / 90,
# that is 15, 12.6667, 10.7222, 8.7778 and 8 at the five elevations).
#   legs 1.2 x 0.04 (0.145770 m2): 4 sqrt(7^2 + 7^2 + 90^2) = 362.171 m,
#     less the 2 x 1.5 m under the cans                   359.171 m  410,997 kg
#   cans 1.3 x 0.06 (0.233734 m2): 2 x 1.5 m                 3.000 m    5,504 kg
#   horizontal braces 0.5 x 0.016 (0.024328 m2): 4 a frame,
#     8 (15 + 12.6667 + 10.7222 + 8.7778 + 8) = 441.333 m,
#     less the stub of 2 m                                 439.333 m   83,903 kg
#   X-braces 0.6 x 0.02 (0.036442 m2): 8 diagonals a bay, a diagonal
#     sqrt((h1 + h2)^2 + (h1 - h2)^2 + (z2 - z1)^2) = 40.8765, 34.2902,
#     31.7652, 19.5473 m: 1011.835 m, less the stub of 2 m 1009.835 m  288,887 kg
#   stubs 0.65 x 0.025 (0.049087 m2): 2 x 2 m                 4.000 m    1,541 kg
#   conductors 0.76 x 0.025 (0.057727 m2): 2 x 90 m          180.000 m   81,568 kg
#   piles 1.5 x 0.05 (0.227765 m2): from D/100 = 0.015 m below the leg foot
#     along the leg's batter to z = -125: 4 (sqrt(3.5^2 + 3.5^2 + 45^2)
#     - 0.015)                                             181.026 m  323,666 kg
#   together                                                         1,196,068 kg
hand=$(awk 'BEGIN {
  pi = atan2(0, -1); rho = 7850
  a1 = pi * 0.04 * 1.16; a2 = pi * 0.02 * 0.58; a3 = pi * 0.016 * 0.484
  a4 = pi * 0.05 * 1.45; a5 = pi * 0.025 * 0.735; acan = pi * 0.06 * 1.24; astub = pi * 0.025 * 0.625
  split("-80 -50 -25 0 10", z, " ")
  for (k = 1; k <= 5; k++) h[k] = 15 - 7 * (z[k] + 80) / 90
  horizontal = 0; x = 0
  for (k = 1; k <= 5; k++) horizontal += 8 * h[k]
  for (k = 1; k < 5; k++) x += 8 * sqrt((h[k] + h[k + 1])^2 + (h[k] - h[k + 1])^2 + (z[k + 1] - z[k])^2)
  legs = 4 * sqrt(7^2 + 7^2 + 90^2)
  piles = 4 * (sqrt(3.5^2 + 3.5^2 + 45^2) - 0.015)
  printf "%.1f", rho * (a1 * (legs - 3) + acan * 3 + a3 * (horizontal - 2) + a2 * (x - 2) + astub * 4 + a5 * 180 + a4 * piles)
}')
mass=$(grep "^ MASS OF STRUCTURAL ELEMENTS " EXAMPLE.LIS | head -1 | awk '{ print $5 }')
awk -v m="$mass" -v h="$hand" 'BEGIN { exit !(m != "" && (m - h) ^ 2 < (1e-5 * h) ^ 2) }' ||
  fail "mass of the structure $mass kg, by hand $hand kg"
# Load case 1 holds 2.5 MN down on each of the four leg tops.
grep -q "^ SUM OF GIVEN FORCES  *: .* -10000000.0000 *\$" EXAMPLE.LIS || fail "sum of the deck loads"

# And by plotting the jacket with its deck loads to PostScript.
has out.txt "PLOTTING COMPLETED" || fail "the plot was not completed"
[ -s EXAMPLE.PS ] || fail "no EXAMPLE.PS"
grep -aqF '(FOUR-LEGGED JACKET)' EXAMPLE.PS || fail "EXAMPLE.PS has no title block"
# One plot, one page, as ghostscript finds them.
command -v gs >/dev/null || fail "ghostscript is missing (tools/deps.sh installs it)"
pages=$(gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=bbox EXAMPLE.PS 2>&1 >/dev/null | grep -c '^%%BoundingBox:')
[ "$pages" -eq 1 ] || fail "EXAMPLE.PS holds $pages pages"

# The log replayed into a new model gives the same model file.
cp EXAMPLE.JNL REPLAY.JNL
run again.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=AGAIN /COMMAND-FILE=REPLAY
[ "$code" -eq 0 ] || fail "replay: exit code $code"
cmp -s EXAMPLE.MOD AGAIN.MOD || fail "the replayed model differs: $(cmp EXAMPLE.MOD AGAIN.MOD)"
echo "PASS"
