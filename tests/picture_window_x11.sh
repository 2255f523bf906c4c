#!/usr/bin/env bash
# The session of picture_window.sh on real X11 windows of a private Xvfb,
# driven by xdotool: the same events at the same places of the same device
# windows give the same command log; window dumps show the status text over
# the element and its highlight after the click. The window is left with
# EXIT typed into the prompt line instead of being closed.
source "$(dirname "$0")/common.bash"
source "$here/picture_window.bash"

for tool in Xvfb xdotool xwininfo xwd convert; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/deps.sh installs it)"
done

# A private server on a display number it picks itself.
exec 3>display.txt
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >xvfb.txt 2>&1 &
xvfb=$!
exec 3>&-
program=0
stop() {
  [ "$program" -gt 0 ] && kill -9 "$program" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap stop EXIT
for _ in $(seq 1 300); do
  [ -s display.txt ] && break
  sleep 0.05
done
[ -s display.txt ] || fail "Xvfb did not start: $(cat xvfb.txt)"
export DISPLAY=":$(head -n 1 display.txt)"

model >MODEL.JNL
"$prog" /INTERFACE=PICK /STATUS=NEW /NAME=PW /COMMAND-FILE=MODEL </dev/null >out.txt 2>&1 &
program=$!

# The program waits for input: asleep, its processor time standing still.
idle() {
  local last="" now state i same=0
  for i in $(seq 1 1200); do
    [ -d "/proc/$program" ] || fail "the program ended early: $(cat out.txt)"
    read -r state now < <(awk '{print $3, $14 + $15}' "/proc/$program/stat")
    if [ "$state" = S ] && [ "$now" = "$last" ]; then
      same=$((same + 1))
      [ $same -ge 3 ] && return 0
    else
      same=0
    fi
    last=$now
    sleep 0.1
  done
  fail "the program never waited for input"
}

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

for i in $(seq 1 600); do
  [ "$(xwininfo -root -tree | grep -cE '^ *0x')" -ge 7 ] && break
  [ -d "/proc/$program" ] || fail "the program ended before its window opened: $(cat out.txt)"
  sleep 0.05
done
idle
steps=("${typed_and_picked[@]}" "${hover_element[@]}")
for e in "${steps[@]}"; do perform "$e"; done
dump 2 hover.png
for e in "${click_element[@]}"; do perform "$e"; done
dump 3 clicked.png
rest=("${script[@]:${#steps[@]}+${#click_element[@]}}")
for e in "${rest[@]}"; do perform "$e"; done
for i in $(seq 1 1200); do
  [ -d "/proc/$program" ] || break
  sleep 0.05
done
wait "$program"
code=$?
program=0
[ "$code" = 0 ] || fail "the session ended with $code: $(cat out.txt)"

# The log without the EXIT is the headless session's.
grep -v '^ EXIT' PW.JNL >SESSION.JNL
check_log SESSION.JNL
w=$(identify -format %w hover.png)
[ "$(dark_pixels hover.png $((w * 3 / 4 + 2)) 0 $((w / 4 - 2)) 40)" -gt 5 ] ||
  fail "the status text is blank over an element"
[ "$(colour_pixels clicked.png "$highlight")" -gt 100 ] || fail "the picked element is not highlighted"
echo "PASS"
