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

# The state and the context switches of every thread of the processes $@,
# a line each.
threads() {
  local pid
  for pid in "$@"; do cat "/proc/$pid/task/"*/status 2>/dev/null; done |
    awk '/^State:/ {s = $2} /^voluntary_ctxt_switches:/ {v = $2}
         /^nonvoluntary_ctxt_switches:/ {print s, v, $2}'
}

# The program waits for input: it and the X server both asleep, and neither
# ran between two looks. A program waiting on the server for a reply, or a
# server with requests or events still to handle, is not that: one of them
# would be runnable, or would have run.
idle() {
  local before now until=$((SECONDS + hang_bound))
  before=$(threads "$program" "$xvfb")
  for (( ; ; )); do
    ended "$program" && fail "the program ended before it waited for input"
    [ $SECONDS -lt $until ] || fail "the program never waited for input"
    sleep 0.1
    now=$(threads "$program" "$xvfb")
    [ "$now" = "$before" ] && ! grep -qv '^S ' <<<"$now" && return 0
    before=$now
  done
}
