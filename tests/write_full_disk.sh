#!/usr/bin/env bash
# The disk fills up while WRITE writes the interface file (a small memory
# file system of its own, in a mount namespace; skipped where the host
# allows none): the file cut short is told on the terminal with its name
# and the input/output status, no file is left under its name or under a
# temporary one, and the run ends with a non-zero exit code. So is an
# end-cut file that finds no room at all, and a print file (started anew,
# replacing an older one, or continued). A write that fails for want of
# room leaves the model as its line in the command log replays it: the
# log, replayed where there is room, gives the same model file byte for
# byte.
source "$(dirname "$0")/full_disk.bash"

# No room left, to the last small block.
fill_small_blocks() { dd if=/dev/zero of=filler bs=4k >/dev/null 2>&1; }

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
# Room for a part of the interface file only.
leave_40k() {
  fill_disk
  truncate -s -40K filler
}
at_full_disk 1 leave_40k 'WRITE NO-OPTIMIZATION 1\nEXIT\n'
[ "$code" -ne 0 ] || fail "interface file cut short: exit code 0"
has "$terminal_out/out1.txt" "FAILED TO EXPAND INTERFACE FILE" ||
  fail "cut-short file not told: $(tail -n 20 "$terminal_out/out1.txt")"
has "$terminal_out/out1.txt" "NO SPACE LEFT ON DEVICE" || fail "no status text"
has "$terminal_out/out1.txt" "No KUVRA Interface File written: T1.FEM" || fail "file not named"
# What did reach the disk was only a part of the file: none of it is left.
[ ! -e T1.FEM ] || fail "an interface file of $(stat -c %s T1.FEM) bytes under its name on a full disk"
ls ./.*.blmtmp >/dev/null 2>&1 && fail "temporary files left: $(ls ./.*.blmtmp)"

# The end-cut file: one line for each pipe beam, none of which finds room.
rm -f filler T1.FEM BELMOKAR.MLG M.*
{
  printf 'NODE 1 0 0 0\n2 2 0 0\n3 3 0 0\n4 4 0 0\nEND\nEND\n'
  printf 'ELEMENT BEAM 1 1 2\n2 2 3\n3 3 4\nEND\nEND\n'
  printf 'PROPERTY SECTION 1 PIPE 2 0.1 1 1\nEND\nPROPERTY CONNECT SECTION 1 ALL\nEND\n'
} >RUN.JNL
at_full_disk 2 fill_small_blocks 'WRITE END-CUT-DATA\nEXIT\n'
[ "$code" -ne 0 ] || fail "end-cut file lost: exit code 0"
grep -A1 -E "Error occured when (writing|closing) ENDCUT.INP" "$terminal_out/out2.txt" | grep -qF "NO SPACE LEFT ON DEVICE" ||
  fail "end-cut file not told with its status: $(tail -n 20 "$terminal_out/out2.txt")"
has "$terminal_out/out2.txt" "Endcut data successfully written" && fail "end-cut file told as written"
[ ! -e ENDCUT.INP ] || fail "an empty end-cut file under its name"
ls ./.*.blmtmp >/dev/null 2>&1 && fail "temporary files left: $(ls ./.*.blmtmp)"

# The print file: its pages find no room. A print file started anew is not
# left under its name, and an older one stays as it was (no .bak made of
# it); one that the pages were to continue stays as the earlier commands
# left it. The failure is told with the file's name and the system's
# reason.
print_model() {
  printf 'NODE 1 0 0 0\n2 2 0 0\nEND\nEND\n'
  printf 'SET PRINT DESTINATION FILE\nEND\nEND\n'
}
# The print file as the disk fills up.
keep_print_file() {
  cat M.LIS >before.LIS 2>/dev/null || : >before.LIS
  fill_small_blocks
}
for c in new older continued; do
  rm -f filler BELMOKAR.MLG M.* before.LIS
  print_model >RUN.JNL
  [ $c = older ] && echo "AN OLDER PRINT FILE" >M.LIS
  [ $c = continued ] && printf 'PRINT STATUS YES\nEND\n' >>RUN.JNL
  at_full_disk "3$c" keep_print_file 'PRINT STATUS YES\nEND\nEXIT\n'
  out="$terminal_out/out3$c.txt"
  [ "$code" -ne 0 ] || fail "print file lost ($c): exit code 0"
  grep -A1 -E "ERROR WHEN (OPENING|WRITING|CLOSING) PRINT" "$out" | grep -qF "M.LIS" ||
    fail "print file ($c) not named: $(tail -n 20 "$out")"
  grep -A2 -E "ERROR WHEN (OPENING|WRITING|CLOSING) PRINT" "$out" | grep -qF "NO SPACE LEFT ON DEVICE" ||
    fail "print file ($c) not told with its status"
  case $c in
    new) [ ! -e M.LIS ] || fail "a print file of $(stat -c %s M.LIS) bytes under its name on a full disk" ;;
    *) cmp -s M.LIS before.LIS || fail "the print file ($c) changed: $(cat M.LIS)" ;;
  esac
  [ ! -e M.LIS.bak ] || fail "print file ($c): a .bak made of a file that was not replaced"
  ls ./.*.blmtmp >/dev/null 2>&1 && fail "print file ($c): temporary files left: $(ls ./.*.blmtmp)"
done

# replays LABEL: the command log of M, replayed into a new model R where
# there is room, gives M's model file byte for byte.
replays() {
  cp M.JNL REPLAY.JNL
  run "replay-$1.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=R /COMMAND-FILE=REPLAY
  [ "$code" -eq 0 ] || fail "$1: the log does not replay: exit code $code"
  cmp -s M.MOD R.MOD || fail "$1: the replayed model differs: $(cmp M.MOD R.MOD)"
}

# The interface file of 1,000 nodes and beams (some 650 kB) with a member
# concept not yet numbered, on a disk with room for half a megabyte: the
# write fails in the node records, long before the concepts, while the
# model's changes (the new node order, the concept numbers) still find room
# at the save point after it.
rm -f filler BELMOKAR.MLG M.*
{
  echo "NODE 1 0 0 0"
  for n in $(seq 2 1000); do echo "$n $n 0 0"; done
  printf 'END\nEND\n'
  pipe_defaults
  echo "ELEMENT BEAM 1 1 2"
  for e in $(seq 2 999); do echo "$e $e $((e + 1))"; done
  printf 'END\nEND\nCREATE MEMBER CHORD 1 3\nEND\n'
} >RUN.JNL
leave_512k() {
  fill_disk
  truncate -s -512K filler
}
for option in NO-OPTIMIZATION BANDWIDTH-OPTIMIZATION; do
  rm -f filler BELMOKAR.MLG M.* R.* T1.FEM
  at_full_disk "4$option" leave_512k "WRITE $option 1\nEXIT\n"
  out="$terminal_out/out4$option.txt"
  [ "$code" -ne 0 ] || fail "$option: exit code 0"
  has "$out" "FAILED TO EXPAND INTERFACE FILE" || fail "$option: no failed write: $(tail -n 20 "$out")"
  has "$out" "MODEL FILE ERROR" && fail "$option: the model could not be saved: $(tail -n 20 "$out")"
  rm -f filler
  replays "$option"
  has "replay-$option.txt" "1 MEMBER CONCEPTS WRITTEN" || fail "$option: the replay wrote no concept"
done

# The template and end-cut files, in a current folder without room, the
# model and its log beside it with room.
rm -f filler BELMOKAR.MLG M.* R.* T1.FEM
mkdir small
mount -t tmpfs -o size=1m tmpfs small || fail "no second file system"
trap 'cd /; umount "$work/small"; umount "$work"; rm -rf "$work" "$terminal_out"' EXIT
{
  printf 'NODE 1 0 0 0\n2 2 0 0\n3 3 0 0\n4 4 0 0\nEND\nEND\n'
  pipe_defaults
  printf 'ELEMENT BEAM 1 1 2\n2 2 3\n3 3 4\nEND\nEND\nCREATE MEMBER CHORD 1 3\nEND\n'
} >RUN.JNL
cd small
for write in "MOSKET-FENTAR-TEMPLATE 0 1 21" "END-CUT-DATA"; do
  rm -f ../M.* ../R.* ./*
  "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /PREFIX=../ /COMMAND-FILE=../RUN </dev/null >../made.txt 2>&1 ||
    fail "$write: the model not made"
  printf 'WRITE %s\n' "$write" >../WRITE.JNL
  fill_small_blocks
  "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /PREFIX=../ /COMMAND-FILE=../WRITE </dev/null >../write.txt 2>&1
  code=$?
  [ "$code" -eq 1 ] || fail "$write: exit code $code"
  grep -qE "Error occured when (writing|closing)" ../write.txt || fail "$write: no failed write"
  rm -f filler
  (cd .. && replays "$write")
done
cd ..
echo "PASS"
