# A private Xvfb for the tests that drive real X11 windows, and the program
# run on it in the background (its process id in $program). Sourced after
# common.bash. Every wait here ends on a state the program or the server
# reaches; its bound (hang_bound) only ends a hang.

# need_tools TOOL...: fails the test when one of the tools is missing.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/deps.sh installs it)"
  done
}

# Starts a server on a display number it picks itself and points DISPLAY at
# it; the server, and a program still running, end with the test. A server
# started before is ended first.
program=0
xvfb=0
start_xvfb() {
  [ "$xvfb" -gt 0 ] && { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }
  rm -f display.txt
  exec 3>display.txt
  # -noreset: a server that resets when its last client leaves refuses
  # the next one until it is done, and a loaded machine makes that long.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset >xvfb.txt 2>&1 &
  xvfb=$!
  exec 3>&-
  trap stop_xvfb EXIT
  local until=$((SECONDS + hang_bound))
  # The server writes its display number once it takes connections.
  until [ -s display.txt ]; do
    ended "$xvfb" && fail "Xvfb did not start: $(cat xvfb.txt)"
    [ $SECONDS -lt $until ] || fail "Xvfb never took connections: $(cat xvfb.txt)"
    sleep 0.05
  done
  export DISPLAY=":$(head -n 1 display.txt)"
}

stop_xvfb() {
  [ "$program" -gt 0 ] && kill -9 "$program" 2>/dev/null
  [ "$xvfb" -gt 0 ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}

# reached TEXT [FILE]: waits until the program's output (out.txt) holds TEXT,
# a state the program has reached; fails when it ends first.
reached() {
  local file="${2:-out.txt}" until=$((SECONDS + hang_bound))
  until has "$file" "$1"; do
    if ended "$program"; then
      has "$file" "$1" && return 0
      fail "the program ended before \"$1\": $(cat "$file")"
    fi
    [ $SECONDS -lt $until ] || fail "the program never reached \"$1\""
    sleep 0.05
  done
}

# The program's seven windows are there: they are made before its command
# file is read, so the end of the file is past them.
wait_windows() {
  reached "END OF COMMAND INPUT FILE"
}

# The program tells each wait for input in its windows (its test hook): a
# line "WAITING n" in waits.txt, n the marks (the property BLM_WAIT_MARK
# set on its top-level window) it has taken so far.
export BLM_WINDOW_WAITS="$work/waits.txt"
marks=0
marked=0

# The program has handled everything sent to its windows before and waits
# for input in them: a mark set now reaches it behind those events, and it
# says that it waits with that mark taken. Marks count per run of the
# program.
idle() {
  if [ "$marked" != "$program" ]; then
    marked=$program
    marks=0
    rm -f "$BLM_WINDOW_WAITS"
  fi
  local top
  top=$(xwininfo -root -children | awk '/"BELMOKAR / { print $1; exit }')
  [ -n "$top" ] || fail "no window \"BELMOKAR\" to mark"
  marks=$((marks + 1))
  xprop -id "$top" -f BLM_WAIT_MARK 32c -set BLM_WAIT_MARK "$marks" || fail "cannot mark window $top"
  wait_until "the program waiting for input in its windows" "$program" grep -sqx "WAITING $marks" "$BLM_WINDOW_WAITS"
}

# The program, reading lines rather than waiting in its windows, waits for
# the line after its command file: its message log, written out before
# each such wait and after the pictures are shown, ends with the question
# of that line.
asks_line() {
  has BELMOKAR.MLG "END OF COMMAND INPUT FILE" && [ "$(tail -n 1 BELMOKAR.MLG)" = " #" ]
}
waits_for_line() {
  wait_until "the program waiting for a line" "$program" asks_line
}
