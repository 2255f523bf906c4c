#!/usr/bin/env bash
# The shipped example runs unattended as tools/run-example.sh runs it: every
# command is accepted, the jacket, its conductors, cans, stubs, soil, piles,
# supports and loads are made, the reports are printed, the jacket is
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

# It prints the model overview, the element masses and the sums of loads.
[ -s EXAMPLE.LIS ] || fail "no print file"
for title in "STATUS" "ELEMENT MASS" "SUM OF LOADS"; do
  grep -q "^ *$title *\$" EXAMPLE.LIS || fail "no $title in the print file"
done
grep -q "^ MASS OF STRUCTURAL ELEMENTS " EXAMPLE.LIS || fail "no mass in the print file"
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
