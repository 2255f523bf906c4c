# Shared steps of the whole-program tests: a fresh scratch folder, runs of
# the program with their output kept, and checks that print what the
# program left behind when they fail. Sourced by the test scripts.

prog="$(realpath "$1")"
here="$(realpath "$2")"
work="$(mktemp -d "${TMPDIR:-/tmp}/belmokar-test.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"

# Prints the scratch folder's files and ends the test as failed.
fail() {
  echo "FAIL: $*"
  for f in *.txt *.JNL *.MLG; do
    [ -f "$f" ] || continue
    echo "--- $f"
    cat "$f"
  done
  exit 1
}

# The file $1 holds a line with the text $2 (fixed string).
has() { grep -qF -- "$2" "$1" 2>/dev/null; }

# run OUT ARGS...: runs the program with ARGS, standard input empty; what
# it writes and its message log (BELMOKAR.MLG, where the standard output
# unit writes) end up in OUT; the exit code in $code.
run() {
  local out="$1"
  shift
  rm -f BELMOKAR.MLG
  "$prog" "$@" </dev/null >"$out" 2>&1
  code=$?
  keep_log "$out"
}

# Appends the message log of the last run to the file $1.
keep_log() {
  [ -f BELMOKAR.MLG ] && cat BELMOKAR.MLG >>"$1"
  return 0
}

# The bound of the waits for a program running in the background: they end
# on a state the program reaches, and the bound only ends a hang. It lies
# far beyond what any load makes of a step that takes a second alone.
hang_bound=600

# ended PID: the process has ended (gone, or a zombie not yet reaped).
ended() {
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 0
  [ -z "$state" ] || [ "$state" = Z ]
}

# wait_until WHAT PID CHECK...: waits until the command CHECK... succeeds,
# a state reached by the program running in the background as process PID
# ("" for none), not a measure of its speed; fails at once when that
# process has ended without reaching it.
wait_until() {
  local what="$1" pid="$2" until=$((SECONDS + hang_bound))
  shift 2
  until "$@"; do
    if [ -n "$pid" ] && ended "$pid"; then
      "$@" && return 0
      fail "the run ended before $what"
    fi
    [ $SECONDS -lt $until ] || fail "never saw $what"
    sleep 0.05
  done
}

# wait_for FILE TEXT [PID]: waits until FILE holds TEXT, as wait_until.
wait_for() { wait_until "\"$2\" in $1" "${3:-}" has "$1" "$2"; }

# wait_end WHAT: waits for the program started in the background (its
# process id in $program) to end; its exit code in $code. Fails, the message
# led by WHAT, when it goes on running (and ends it).
wait_end() {
  local until=$((SECONDS + hang_bound))
  until ended "$program"; do
    [ $SECONDS -lt $until ] || { kill -KILL "$program"; fail "$1: the program never ended"; }
    sleep 0.05
  done
  wait "$program"
  code=$?
  program=0
}

# Commands of material 1 (steel) and section 1 (a pipe).
pipe_section() {
  printf 'PROPERTY MATERIAL 1 LINEAR-ELASTIC 2.1E11 0.3 7850 0 0\nEND\n'
  printf 'PROPERTY SECTION 1 PIPE 1.0 0.05 1 1\nEND\n'
}

# pipe_section, made the defaults of the elements that follow.
pipe_defaults() {
  pipe_section
  printf 'SET DEFAULT MATERIAL 1\nSECTION 1\nEND\nEND\n'
}

# Commands of four legs from z = 0 to 20 on a 10 by 10 square and a frame at
# the top, pipe sections; ends inside the ELEMENT command (beams 1 to 8),
# so that a test can add beams before its two ENDs.
legs_and_frame() {
  cat <<'CMDS'
NODE 1 0 0 0
2 10 0 0
3 10 10 0
4 0 10 0
5 0 0 20
6 10 0 20
7 10 10 20
8 0 10 20
END
END
CMDS
  pipe_section
  cat <<'CMDS'
ELEMENT BEAM 1 1 5
2 2 6
3 3 7
4 4 8
5 5 6
6 6 7
7 7 8
8 8 5
CMDS
}

# write_stopped WHAT FILE AFTER: the WRITE of the last run (its output in
# out.txt) made no interface file FILE and said so, the older FILE (it
# holds "AN OLDER FILE") stays as it was, and the command file stopped
# there: the command after it, which says AFTER, was not run.
write_stopped() {
  has out.txt "No KUVRA Interface File written: $2" || fail "$1: the lost file is not named"
  has out.txt "READING OF COMMAND INPUT FILE STOPPED" || fail "$1: the command file went on"
  has out.txt "$3" && fail "$1: the command after WRITE was run"
  [ "$(cat "$2")" = "AN OLDER FILE" ] || fail "$1: the older $2 was changed"
}

# read_again WHAT ELEMENTS: the interface file T3.FEM of the last run read
# into a new model M and written again as T4.FEM; the run must end well and
# READ report ELEMENTS basic elements. The first run's output is kept as
# first.txt.
read_again() {
  mv out.txt first.txt
  rm -f M.* NEW.* BELMOKAR.MLG
  printf 'READ\n \nNEW\n3\nWRITE NO-OPTIMIZATION 4\n' >RW.JNL
  run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RW
  [ "$code" -eq 0 ] || fail "$1: exit code $code on the second run"
  has out.txt "$2 BASIC ELEMENTS READ" || fail "$1: the written file was not read whole"
}
