#!/usr/bin/env bash
# The session of picture_window.sh on real X11 windows of a private Xvfb,
# driven by xdotool: the same events at the same places of the same device
# windows give the same command log; window dumps show the status text over
# the element and its highlight after the click. The window is left with
# EXIT typed into the prompt line instead of being closed.
source "$(dirname "$0")/common.bash"
source "$here/picture_window.bash"
source "$here/xvfb.bash"

need_tools Xvfb xdotool xwininfo xprop xwd convert
start_xvfb

model >MODEL.JNL
"$prog" /INTERFACE=PICK /STATUS=NEW /NAME=PW /COMMAND-FILE=MODEL </dev/null >out.txt 2>&1 &
program=$!

# The device windows are the program's X windows in the order it made
# them: window 1 the top-level one, 2..7 its children.
window_id() {
  xwininfo -root -tree | grep -oE '^ *0x[0-9a-f]+' | tr -d ' ' | sort | sed -n "${1}p"
}
# Absolute "X Y" of point ($2, $3) of device window $1.
at() {
  local id
  id=$(window_id "$1")
  xwininfo -id "$id" | awk -v x="$2" -v y="$3" '
    /Absolute upper-left X/ {ax = $NF} /Absolute upper-left Y/ {ay = $NF}
    END {print ax + x, ay + y}'
}
# Window $1 as a PNG file $2.
dump() {
  xwd -silent -id "$(window_id "$1")" -out dump.xwd || fail "xwd cannot dump window $1"
  convert dump.xwd "$2" || fail "window $1 dump unreadable"
}

# One entry of the event script, as the person would do it.
perform() {
  local verb w x y text
  read -r verb w x y <<<"$1"
  case "$verb" in
    pause) idle ;;
    move) xdotool mousemove --sync $(at "$w" "$x" "$y") ;;
    click) xdotool mousemove --sync $(at "$w" "$x" "$y") click 1 ;;
    text)
      text=$(sed -E 's/^text [0-9]+ "(.*)"$/\1/' <<<"$1")
      xdotool type --window "$(window_id "$w")" --delay 0 -- "${text%\\r}"
      [ "${text%\\r}" != "$text" ] && xdotool key --window "$(window_id "$w")" Return
      ;;
    close)
      # Left with EXIT rather than the close box: no window manager here.
      xdotool type --window "$(window_id 3)" --delay 0 EXIT
      xdotool key --window "$(window_id 3)" Return
      ;;
    *) fail "no X11 form of the entry $1" ;;
  esac
}

wait_windows
idle
steps=("${typed_and_picked[@]}" "${hover_element[@]}")
for e in "${steps[@]}"; do perform "$e"; done
dump 2 hover.png
for e in "${click_element[@]}"; do perform "$e"; done
dump 3 clicked.png
rest=("${script[@]:${#steps[@]}+${#click_element[@]}}")
for e in "${rest[@]}"; do perform "$e"; done
wait_end "EXIT typed into the prompt line"
[ "$code" = 0 ] || fail "the session ended with $code: $(cat out.txt)"

# The log without the EXIT is the headless session's.
grep -v '^ EXIT' PW.JNL >SESSION.JNL
check_log SESSION.JNL
w=$(identify -format %w hover.png)
[ "$(dark_pixels hover.png $((w * 3 / 4 + 2)) 0 $((w / 4 - 2)) 40)" -gt 5 ] ||
  fail "the status text is blank over an element"
[ "$(colour_pixels clicked.png "$highlight")" -gt 100 ] || fail "the picked element is not highlighted"
echo "PASS"
