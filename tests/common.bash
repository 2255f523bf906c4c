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

# Waits until the file $1 holds the text $2, for a state reached by a
# program running in the background (not a measure of its speed); fails
# after a generous bound.
wait_for() {
  local i
  for i in $(seq 1 1200); do
    has "$1" "$2" && return 0
    sleep 0.05
  done
  fail "never saw \"$2\" in $1"
}
