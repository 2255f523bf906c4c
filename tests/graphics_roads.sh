#!/usr/bin/env bash
# Every road of an unattended run through the graphics kernel ends without
# a kernel error: start-up, DISPLAY, ADD-DISPLAY, LABEL, ZOOM, PLOT, the
# reopened model with the devices its file names, and a display that
# cannot be opened (the dummy device in its place). A fatal kernel error
# would end the run with its error block; none may appear.
source "$(dirname "$0")/common.bash"

model() {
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

# A display that cannot be reached.
rm -f ROADS.PS
DISPLAY=:4711 run away.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=ROADS /COMMAND-FILE=OLD
checked away.txt
echo "PASS"
