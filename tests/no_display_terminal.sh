#!/usr/bin/env bash
# A person at a terminal (a pseudo-terminal made by script) without a
# display and without an event script: the default interface, the picture
# window, could show its questions to nobody. The run says once that it runs
# without windows and asks at the terminal as /INTERFACE=LINE does; the
# device windows leave no PNG files in the folder. With $KUVRA_SCREEN_DIR
# set the pictures go there, as asked.
source "$(dirname "$0")/common.bash"

need_script() { command -v script >/dev/null || fail "script is missing (util-linux)"; }
need_script

# at_terminal NAME [VAR=VALUE...]: the program at a terminal in folder NAME,
# typing a node, DISPLAY (which makes window-01.png where pictures are
# kept) and EXIT; its screen in NAME/screen.txt, its exit
# code in $code.
at_terminal() {
  local name="$1"
  shift
  mkdir -p "$name"
  (
    cd "$name" || exit 99
    mkfifo keys
    exec 3<>keys
    # Typed ahead: the terminal keeps the lines until the program reads.
    printf 'NODE 1 0 0 0\nEND\nEND\nDISPLAY NODE ALL\nEXIT\n' >&3
    env -u DISPLAY -u KUVRA_SCREEN_DIR -u KUVRA_EVENTS "$@" \
      script -qfec "$(printf '%q' "$prog") /STATUS=NEW /NAME=T" /dev/null <keys >screen.txt 2>&1
  )
  code=$?
}

at_terminal plain
[ "$code" -eq 0 ] || fail "plain: exit code $code: $(cat plain/screen.txt)"
[ "$(grep -c "INTERFACE=PICK: NO DISPLAY, THE PROGRAM RUNS WITHOUT WINDOWS" plain/screen.txt)" -eq 1 ] ||
  fail "plain: running without windows is not told once: $(cat plain/screen.txt)"
# The questions are on the terminal: the node command's next question.
has plain/screen.txt " NODE NUMBER? /2/" || fail "plain: no question at the terminal: $(cat plain/screen.txt)"
found=$(cd plain && ls window-*.png 2>/dev/null)
[ -z "$found" ] || fail "plain: window pictures left in the folder: $found"

mkdir -p asked/pictures
at_terminal asked KUVRA_SCREEN_DIR=pictures
[ "$code" -eq 0 ] || fail "asked: exit code $code: $(cat asked/screen.txt)"
has asked/screen.txt " NODE NUMBER? /2/" || fail "asked: no question at the terminal"
[ -s asked/pictures/window-01.png ] || fail "asked: no window-01.png in \$KUVRA_SCREEN_DIR"
echo "PASS"
