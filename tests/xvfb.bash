# A private Xvfb for the tests that drive real X11 windows, and the program
# run on it in the background (its process id in $program). Sourced after
# common.bash.

# need_tools TOOL...: fails the test when one of the tools is missing.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/deps.sh installs it)"
  done
}

# Starts a server on a display number it picks itself and points DISPLAY at
# it; the server, and a program still running, end with the test.
program=0
start_xvfb() {
  exec 3>display.txt
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >xvfb.txt 2>&1 &
  xvfb=$!
  exec 3>&-
  trap stop_xvfb EXIT
  local i
  for i in $(seq 1 300); do
    [ -s display.txt ] && break
    sleep 0.05
  done
  [ -s display.txt ] || fail "Xvfb did not start: $(cat xvfb.txt)"
  export DISPLAY=":$(head -n 1 display.txt)"
}

stop_xvfb() {
  [ "$program" -gt 0 ] && kill -9 "$program" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}

# wait_windows [WHAT]: waits until the program's seven windows are there;
# fails (its message led by WHAT) when the program ends first.
wait_windows() {
  local i
  for i in $(seq 1 600); do
    [ "$(xwininfo -root -tree | grep -cE '^ *0x')" -ge 7 ] && break
    [ -d "/proc/$program" ] || fail "${1:+$1: }the program ended before its window opened: $(cat out.txt)"
    sleep 0.05
  done
}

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
