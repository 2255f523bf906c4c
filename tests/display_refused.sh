#!/usr/bin/env bash
# DISPLAY names a display that cannot be opened: the pictures go to the
# headless screen's PNG files, and the run says so once, with the name.
source "$(dirname "$0")/common.bash"

# A display number no X server of this machine listens on: no socket file
# for it, nor a socket of that name in the abstract namespace (which a
# server started outside this folder tree may have alone).
number=97
while [ -e "/tmp/.X11-unix/X$number" ] || grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix 2>/dev/null; do
  number=$((number + 1))
done

cat >FRAME.JNL <<'CMDS'
NODE 1 0 0 0
2 10 0 0
END
END
ELEMENT BEAM 1 1 2
END
END
DISPLAY ELEMENT ALL
DISPLAY NODE ALL
CMDS
mkdir pictures
DISPLAY=":$number" KUVRA_SCREEN_DIR="$work/pictures" \
  "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=D /COMMAND-FILE=FRAME </dev/null >out.txt 2>&1
code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
[ "$(grep -c "Cannot open display :$number, using the headless screen" out.txt)" -eq 1 ] ||
  fail "the display that could not be opened is not told once: $(grep -c "Cannot open display" out.txt)"
[ -f pictures/window-01.png ] || fail "no window-01.png"
echo "PASS"
