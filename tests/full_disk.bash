# The run on a small memory file system of its own (8 MB), in a mount
# namespace; the test is skipped where the host allows none. Sourced first
# by the full-disk tests, in place of common.bash: the script runs again
# inside the namespace, the scratch folder is the small file system, and
# what the terminal shows goes to $terminal_out outside it.
if [ -z "${BLM_FULL_DISK_NS:-}" ]; then
  if ! unshare -m true 2>/dev/null; then
    echo "SKIP: no mount namespace here"
    exit 0
  fi
  exec unshare -m env BLM_FULL_DISK_NS=1 bash "$0" "$@"
fi
source "$(dirname "${BASH_SOURCE[0]}")/common.bash"
terminal_out="$(mktemp -d "${TMPDIR:-/tmp}/belmokar-terminal.XXXXXX")"
if ! mount -t tmpfs -o size=8m tmpfs "$work" 2>/dev/null; then
  echo "SKIP: no file system of its own here"
  exit 0
fi
trap 'cd /; umount "$work"; rm -rf "$work" "$terminal_out"' EXIT
cd "$work"

# saved_at_terminal: the message log shows, after the end of the command
# file, the prompt for the command after the one typed first: that command
# and the save point at its end are done, and the run waits again.
saved_at_terminal() {
  awk '/END OF COMMAND INPUT FILE/ { seen = 1; prompts = 0 }
       seen && $0 == " #" { prompts++ }
       END { exit !(prompts >= 2) }' BELMOKAR.MLG 2>/dev/null
}

# at_full_disk N FILL TEXT: runs RUN.JNL into a new model M with a pipe for
# its terminal; once the command file is done and its work saved, FILL
# takes the disk's room and TEXT (\n ends a line) is typed. What the
# terminal showed is in $terminal_out/outN.txt (copied here too), the exit
# code in $code.
at_full_disk() {
  [ -p terminal ] || mkfifo terminal
  exec 3<>terminal
  "$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M /COMMAND-FILE=RUN <terminal >"$terminal_out/out$1.txt" 2>&1 &
  local pid=$!
  wait_for BELMOKAR.MLG "END OF COMMAND INPUT FILE" "$pid"
  # The model's changes are saved before the disk fills: a command typed
  # with nothing after it ends at a save point, as the run then waits for
  # its user. Else a save point that falls due by the clock (a slow or
  # loaded machine) could meet the full disk before the write under test
  # and end the run first.
  printf 'SET COORDINATE-TOLERANCE 0.05\nEND\n' >&3
  wait_until "the save point before the disk fills" "$pid" saved_at_terminal
  "$2"
  printf '%b' "$3" >&3
  wait "$pid"
  code=$?
  exec 3>&-
  cp "$terminal_out/out$1.txt" . 2>/dev/null
  return 0
}

# No room left on the disk.
fill_disk() { dd if=/dev/zero of=filler bs=64k >/dev/null 2>&1; }
