#!/usr/bin/env bash
# Every road of an unattended run through the graphics kernel ends without
# a kernel error: start-up, DISPLAY, ADD-DISPLAY, LABEL, ZOOM, PLOT, the
# reopened model with the devices its file names, and a display that
# cannot be opened (the dummy device in its place). A fatal kernel error
# would end the run with its error block; none may appear.
source "$(dirname "$0")/common.bash"

# Four beams round four nodes, pipe sections 1 m across; ends inside the
# ELEMENT command, so that a model can add beams before its two ENDs.
ring() {
  cat <<'CMDS'
NODE 1 0 0 0
2 10 0 0
3 10 10 0
4 0 10 20
END
END
PROPERTY SECTION 1 PIPE 1.0 0.05 1 1
END
ELEMENT BEAM 1 1 2
2 2 3
3 3 4
4 4 1
CMDS
}

model() {
  ring
  cat <<'CMDS'
END
END
LOAD 1 NODE FORCE 3 4 NO GLOBAL 1000 0 -2000;
END
END
END
CMDS
}

pictures() {
  cat <<'CMDS'
DISPLAY ELEMENT ALL
ADD-DISPLAY LOAD 1 NODE-FORCE
LABEL NODE-NUMBERS EXTERNAL-NODE-NUMBER
END
RE-DISPLAY
SET PLOT FORMAT POSTSCRIPT END
END
PLOT ALL NO NO NONE NONE NONE NONE 'ROADS' ' ' ' ' ' ' A4-OR-LETTER
CMDS
}

# checked OUT: the run ended normally, plotted, and no kernel error block
# was written.
checked() {
  [ "$code" -eq 0 ] || fail "$1: exit code $code"
  has "$1" "PLOTTING COMPLETED" || fail "$1: the plot was not completed"
  has "$1" "GRAX ERROR" && fail "$1: a graphics kernel error was reported"
  return 0
}

{ model; pictures; echo EXIT; } >NEW.JNL
run new.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=ROADS /COMMAND-FILE=NEW
checked new.txt
[ -s ROADS.PS ] || fail "no plot file"

# The model again: its file names the display and the plot format.
{ pictures; echo EXIT; } >OLD.JNL
rm -f ROADS.PS
run old.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=ROADS /COMMAND-FILE=OLD
checked old.txt
[ -s ROADS.PS ] || fail "no plot file from the reopened model"

# Hidden lines and faceted beams.
{
  printf 'SET GRAPHICS HIDDEN ON\nPRESENTATION\nBEAM-ELEMENTS\nFACET\nEND\nEND\n'
  pictures
  echo EXIT
} >HIDDEN.JNL
rm -f ROADS.PS
run hidden.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=ROADS /COMMAND-FILE=HIDDEN
checked hidden.txt
[ -s ROADS.PS ] || fail "no plot file with hidden lines"

# Faceted beams and hidden lines, seen in the plots of the last display of
# a model whose beams have a pipe section (1 m across) and cross one
# another: a wire frame with hidden lines, then facets without and with
# hidden lines, one page each. A faceted tube has 16 generators, which
# pair up front and back into 9 lines across it in the picture, so its ink
# is some 9 times that of its wire; hidden lines take away what a tube in
# front covers of one behind, at each crossing about 9 lines over a tube's
# width (26 pixels at the plot's 1:150 and 100 dots an inch).
mkdir -p facets
(
  cd facets
  {
    ring
    cat <<'CMDS'
5 1 3
6 2 4
END
END
PROPERTY CONNECT SECTION 1 ALL
END
SET PLOT FORMAT POSTSCRIPT END
END
SET GRAPHICS HIDDEN ON
PRESENTATION
BEAM-ELEMENTS
WIRE-FRAME
END
END
DISPLAY ELEMENT ALL
PLOT AS-LAST-DISPLAY NO NO NONE NONE NONE NONE 'WIRE FRAME' ' ' ' ' ' ' A4-OR-LETTER
SET GRAPHICS HIDDEN OFF
PRESENTATION
BEAM-ELEMENTS
FACET
END
END
DISPLAY ELEMENT ALL
PLOT AS-LAST-DISPLAY NO NO NONE NONE NONE NONE 'FACETS' ' ' ' ' ' ' A4-OR-LETTER
SET GRAPHICS HIDDEN ON
END
END
DISPLAY ELEMENT ALL
PLOT AS-LAST-DISPLAY NO NO NONE NONE NONE NONE 'HIDDEN LINES' ' ' ' ' ' ' A4-OR-LETTER
EXIT
CMDS
  } >PLOTS.JNL
  run facets.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=FACETS /COMMAND-FILE=PLOTS
  echo "$code" >code.txt
)
code=$(cat facets/code.txt)
[ "$code" -eq 0 ] || fail "facets: exit code $code: $(cat facets/facets.txt)"
has facets/facets.txt "GRAX ERROR" && fail "facets: a graphics kernel error was reported: $(cat facets/facets.txt)"
command -v gs >/dev/null || fail "ghostscript is missing (tools/deps.sh installs it)"
command -v convert >/dev/null || fail "ImageMagick is missing (tools/deps.sh installs it)"
gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pnggray -r100 -sOutputFile=facets/page%d.png facets/FACETS.PS \
  >facets/gs.txt 2>&1 || fail "ghostscript cannot render the facet plots: $(cat facets/gs.txt)"
[ -s facets/page3.png ] || fail "facets: fewer than three pages: $(cat facets/facets.txt)"
# Dark pixels of page $1 inside its frame, above the title block.
ink() {
  local w h
  read -r w h < <(identify -format '%w %h\n' "facets/page$1.png")
  convert "facets/page$1.png" -crop "$((w * 90 / 100))x$((h * 62 / 100))+$((w * 5 / 100))+$((h * 8 / 100))" +repage \
    -threshold 50% -negate -format '%[fx:round(mean*w*h)]' info:
}
wire=$(ink 1)
facets=$(ink 2)
hidden=$(ink 3)
[ "$wire" -gt 500 ] || fail "facets: no wire frame drawn ($wire dark pixels)"
[ "$facets" -gt $((5 * wire)) ] || fail "facets: the tubes are not drawn ($facets dark pixels, wire frame $wire)"
[ "$hidden" -lt $((facets - 200)) ] || fail "facets: no lines hidden ($hidden dark pixels, without hiding $facets)"
[ "$hidden" -gt $((5 * wire)) ] || fail "facets: hidden lines took the tubes away ($hidden dark pixels, wire frame $wire)"

# A display that cannot be reached.
rm -f ROADS.PS
DISPLAY=:4711 run away.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=ROADS /COMMAND-FILE=OLD
checked away.txt
echo "PASS"
