#!/usr/bin/env bash
# Plot files that cannot be made or written. A folder the user may not
# write refuses the plot file at its opening: the name and the system's
# reason are told and the run ends with exit code 1. A disk that fills up
# under a plot (a small memory file system of its own, in a mount
# namespace; skipped where the host allows none) is told with the file's
# name and reason, "PLOTTING COMPLETED" is not said, no file is left under
# the plot file's name or a temporary one, and the run ends with exit code
# 1; the same for plot files the drivers write (PostScript, HP-GL/2 and
# HP-GL 7550) and one the program writes (the neutral plot file). While the run goes on a plot
# file that went well is there under its temporary name only, and it takes
# its name when the run ends.
source "$(dirname "$0")/full_disk.bash"

export KUVRA_SCREEN_DIR="$terminal_out"
chmod 1777 "$terminal_out"
unset DISPLAY

# The model, displayed, and the plot format ($1) chosen; the plot file is
# PLOTS/JACKET with the format's extension.
model() {
  legs_and_frame
  printf 'END\nEND\nDISPLAY ELEMENT ALL\nSET PLOT FORMAT %s FILE PLOTS/ JACKET END END\n' "$1"
}
plot="PLOT ALL NO NO NONE NONE NONE NONE JACKET ' ' ' ' ' ' A4-OR-LETTER"
mkdir PLOTS

# --- a folder that may not be written --------------------------------------
model POSTSCRIPT >RUN.JNL
echo "$plot" >>RUN.JNL
chmod 555 PLOTS
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || { echo "SKIP: no setpriv to run as another user"; exit 0; }
  chmod 777 .
  chmod 644 RUN.JNL
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
"${as_user[@]}" "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RUN </dev/null \
  >"$terminal_out/ro.txt" 2>&1
code=$?
cp "$terminal_out/ro.txt" .
[ "$code" -eq 1 ] || fail "read-only folder: exit code $code"
grep -A2 -F "ERROR WHEN OPENING PLOT" ro.txt | grep -qF "PLOTS/JACKET.PS" || fail "plot file not named"
has ro.txt "ACCESS NOT ALLOWED" || fail "no reason given"
has ro.txt "NO.: -1" && fail "a number for a reason"
chmod 755 PLOTS
rm -f M.* BELMOKAR.* ro.txt

# --- runs that read their commands from the fifo after the command file -----
mkfifo terminal
start_run() {
  exec 3<>terminal
  "$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M /COMMAND-FILE=RUN <terminal >"$terminal_out/$1" 2>&1 &
  pid=$!
  wait_for "$terminal_out/$1" "END OF COMMAND INPUT FILE" "$pid"
}
end_run() {
  printf 'EXIT\n' >&3
  wait "$pid"
  code=$?
  exec 3>&-
  cp "$terminal_out/$1" .
}
leftovers() { ls -A PLOTS; }

# A plot that went well: its file under a temporary name until the end.
model POSTSCRIPT >RUN.JNL
start_run good.txt
echo "$plot" >&3
wait_for "$terminal_out/good.txt" "PLOTTING COMPLETED" "$pid"
[ -e PLOTS/JACKET.PS ] && fail "the plot file has its name before it is finished"
[ "$(leftovers | wc -l)" -eq 1 ] || fail "not one temporary file while plotting: $(leftovers)"
end_run good.txt
[ "$code" -eq 0 ] || fail "good plot: exit code $code"
[ "$(leftovers)" = JACKET.PS ] || fail "after the run: $(leftovers)"
tail -n 5 PLOTS/JACKET.PS | grep -q '^%%Trailer$' || fail "the finished file has no trailer"
rm -f PLOTS/* M.* BELMOKAR.*

for format in POSTSCRIPT KUVRA-NEUTRAL HPGL-2 HPGL-7550; do
  model $format >RUN.JNL
  start_run "$format.txt"
  # No room at all for the plot file.
  dd if=/dev/zero of=filler bs=64k >/dev/null 2>&1
  echo "$plot" >&3
  wait_for "$terminal_out/$format.txt" "THE PLOT FILE IS REMOVED" "$pid"
  rm -f filler
  end_run "$format.txt"
  out="$format.txt"
  [ "$code" -eq 1 ] || fail "$format on a full disk: exit code $code"
  grep -A2 -F "ERROR WHEN WRITING PLOT FILE" "$out" | grep -qF "PLOTS/JACKET." || fail "$format: file not named"
  has "$out" "NO SPACE LEFT ON DEVICE" || fail "$format: no reason given"
  has "$out" "PLOTTING COMPLETED" && fail "$format: a failed plot told as completed"
  has "$out" "AGAIN AND AGAIN" && fail "$format: the picture drawn again and again"
  [ -z "$(leftovers)" ] || fail "$format: files left: $(leftovers)"
  rm -f M.* BELMOKAR.*
done
echo "PASS"
