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
