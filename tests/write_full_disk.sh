#!/usr/bin/env bash
# The disk fills up while WRITE writes the interface file (a small memory
# file system of its own, in a mount namespace; skipped where the host
# allows none): the file cut short is told on the terminal with the
# input/output status, and the run ends with a non-zero exit code. So is
# an end-cut file that finds no room at all.
source "$(dirname "$0")/full_disk.bash"

# A row of 1,000 nodes and 999 beams: an interface file of some hundred
# kilobytes, many times the room left below.
{
  echo "NODE 1 0 0 0"
  for n in $(seq 2 1000); do echo "$n $n 0 0"; done
  printf 'END\nEND\n'
  echo "ELEMENT BEAM 1 1 2"
  for e in $(seq 2 999); do echo "$e $e $((e + 1))"; done
  printf 'END\nEND\n'
} >RUN.JNL
mkfifo terminal
exec 3<>terminal
"$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M /COMMAND-FILE=RUN <terminal >"$terminal_out/out1.txt" 2>&1 &
pid=$!
wait_for BELMOKAR.MLG "END OF COMMAND INPUT FILE"
# Room for a part of the interface file only.
dd if=/dev/zero of=filler bs=64k >/dev/null 2>&1
truncate -s -40K filler
printf 'WRITE NO-OPTIMIZATION 1\nEXIT\n' >&3
wait "$pid"
code=$?
exec 3>&-
cp "$terminal_out/out1.txt" . 2>/dev/null
[ "$code" -ne 0 ] || fail "interface file cut short: exit code 0"
has "$terminal_out/out1.txt" "FAILED TO EXPAND INTERFACE FILE" ||
  fail "cut-short file not told: $(tail -n 20 "$terminal_out/out1.txt")"
has "$terminal_out/out1.txt" "NO SPACE LEFT ON DEVICE" || fail "no status text"
# What did reach the disk is only a part of the file.
size=$(stat -c %s T1.FEM 2>/dev/null || echo 0)
[ "$size" -lt 100000 ] || fail "interface file of $size bytes on a full disk"

# The end-cut file: one line for each pipe beam, none of which finds room.
rm -f filler T1.FEM BELMOKAR.MLG M.*
{
  printf 'NODE 1 0 0 0\n2 2 0 0\n3 3 0 0\n4 4 0 0\nEND\nEND\n'
  printf 'ELEMENT BEAM 1 1 2\n2 2 3\n3 3 4\nEND\nEND\n'
  printf 'PROPERTY SECTION 1 PIPE 2 0.1 1 1\nEND\nPROPERTY CONNECT SECTION 1 ALL\nEND\n'
} >RUN.JNL
exec 3<>terminal
"$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M /COMMAND-FILE=RUN <terminal >"$terminal_out/out2.txt" 2>&1 &
pid=$!
wait_for BELMOKAR.MLG "END OF COMMAND INPUT FILE"
dd if=/dev/zero of=filler bs=4k >/dev/null 2>&1
printf 'WRITE END-CUT-DATA\nEXIT\n' >&3
wait "$pid"
code=$?
exec 3>&-
cp "$terminal_out/out2.txt" . 2>/dev/null
[ "$code" -ne 0 ] || fail "end-cut file lost: exit code 0"
grep -A1 -F "Error occured when closing ENDCUT.INP" "$terminal_out/out2.txt" | grep -qF "NO SPACE LEFT ON DEVICE" ||
  fail "end-cut file not told with its status: $(tail -n 20 "$terminal_out/out2.txt")"
has "$terminal_out/out2.txt" "Endcut data successfully written" && fail "end-cut file told as written"
echo "PASS"
