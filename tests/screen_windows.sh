#!/usr/bin/env bash
# DISPLAY puts the picture into the device window. Without a display the
# window is a bitmap saved as window-01.png; on a real X server (a private
# Xvfb) the window shows the same picture, dumped with xwd while the
# program waits for its next command, and the run ends by itself after
# EXIT. Xvfb, xdotool, xwd and ImageMagick come with tools/deps.sh.
source "$(dirname "$0")/common.bash"

cat >FRAME.JNL <<'CMDS'
NODE 1 0 0 0
2 10 0 0
3 10 10 20
END
END
ELEMENT BEAM 1 1 2
2 2 3
END
END
DISPLAY ELEMENT ALL
CMDS

# Headless: the window's bitmap holds the two beams in red (colour 2).
mkdir headless
env -u DISPLAY KUVRA_SCREEN_DIR="$work/headless" \
  "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=HL /COMMAND-FILE=FRAME \
  </dev/null >headless.txt 2>&1
code=$?
keep_log headless.txt
[ $code -eq 0 ] || fail "headless run ended with $code"
[ -f headless/window-01.png ] || fail "no window-01.png after DISPLAY"
colours=$(/usr/bin/convert headless/window-01.png -format %c histogram:info:-) ||
  fail "window-01.png is not a picture"
grep -q "#FF0000" <<<"$colours" || fail "no red beam in window-01.png: $colours"

# A real window on a private X server (96 dots an inch: the headless
# screen's 339 mm, so symbols in millimetres come out alike).
source "$here/xvfb.bash"
need_tools Xvfb xdotool xwd
start_xvfb

mkfifo commands
mkdir x11
rm -f BELMOKAR.MLG
KUVRA_SCREEN_DIR="$work/x11" "$prog" /INTERFACE=LINE /STATUS=NEW /NAME=XW /COMMAND-FILE=FRAME \
  <commands >x11.txt 2>&1 &
program=$!
exec 4>commands
reached "END OF COMMAND INPUT FILE" x11.txt
# The program now waits for a command on its standard input, its window
# shown.
waits_for_line
# The program's window carries its name and version.
window=$(xdotool search --name '^BELMOKAR ' | head -n 1)
[ -n "$window" ] || fail "no window \"BELMOKAR\" on the X server"
xwd -silent -id "$window" -out shown.xwd || fail "xwd cannot dump the window"
echo EXIT >&4
exec 4>&-
wait_end "EXIT"
[ "$code" = 0 ] || fail "X11 run ended with $code"
has x11.txt "EXIT" || fail "the X11 run did not take EXIT"
# With a display no window file is written: the window was real.
[ ! -e x11/window-01.png ] || fail "window-01.png written although a display was there"
/usr/bin/convert xwd:shown.xwd shown.png || fail "xwd's dump cannot be read"
differing=$(/usr/bin/compare -metric AE shown.png headless/window-01.png null: 2>&1)
[ "$differing" = 0 ] || fail "the X11 window differs from the headless one in $differing pixels"
echo "screen windows: headless and X11 pictures equal"
