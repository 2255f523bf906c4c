#!/usr/bin/env bash
# SIGINT and SIGTERM inside the work of a command, at a point the test
# arranges: BLM_SIGNAL_AT_ABORT_TEST="SIGNAL N" makes the program raise the
# signal at the Nth abort test after a read of the command (a test hook of
# the abort test). Each command runs alone from a command file, on a model
# built before, with one more command after it that must not run. Every
# time the stop report is on standard error, and the command log, replayed
# into a new model, gives the same model file byte for byte: a command that
# had changed the model is not left half done (it ends at its next question
# or runs to its end), one that had not ends at once, and so does work that
# only reads the model (a printout, an interface file; the concept numbers
# that the interface file gives the model are given before it is begun).
source "$(dirname "$0")/common.bash"

# Nodes 1-12 on a line with beams between them, nodes 101-120 on their
# own, a section and a material.
{
  echo "NODE 1 0 0 0"
  for i in $(seq 2 12); do echo "$i $((i * 10)) 0 0"; done
  printf 'END\nEND\nNODE 101 0 50 0\n'
  for i in $(seq 102 120); do echo "$i $i 50 0"; done
  printf 'END\nEND\nELEMENT BEAM 1 1 2\n'
  for i in $(seq 2 11); do echo "$i $i $((i + 1))"; done
  printf 'END\nEND\n'
  printf 'PROPERTY SECTION 1 PIPE 1.5 0.05 1 1\nEND\n'
  printf 'PROPERTY MATERIAL 1 LINEAR-ELASTIC 2.1E11 0.3 7850 0 0\nEND\n'
} >BUILD.JNL
printf 'SET COORDINATE-TOLERANCE 0.05\nEND\n' >MORE.JNL
run build.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=B /COMMAND-FILE=BUILD
[ "$code" -eq 0 ] || fail "building the model: exit code $code"
# The same with a member concept of beams 1 and 2, not yet numbered.
{
  cat BUILD.JNL
  printf 'CREATE MEMBER CHORD 1 3\nEND\n'
} >CONCEPT.JNL
run concept.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=C /COMMAND-FILE=CONCEPT
[ "$code" -eq 0 ] || fail "building the model with a concept: exit code $code"

# case LABEL SIG N WHAT COMMAND: COMMAND (lines) run on a copy M of the
# model ($base, B by default) with SIG raised at the Nth abort test after a
# read; WHAT is how the
# command must end: "whole" (it runs to its end), "asks" (its next question
# ends it), "at-once" (the abort test ends it: nothing had changed, or the
# work only reads the model).
case_() {
  local label=$1 sig=$2 n=$3 what=$4 command=$5
  local number=2 reason="CONTROL-C OR <SHIFT><ESC> WAS PRESSED" want=2
  if [ "$sig" = TERM ]; then number=15 reason="THE RUN IS BEING TERMINATED" want=1; fi
  rm -f M.* R.* T5.FEM
  local b=${base:-B}
  for f in "$b".*; do cp "$f" "M.${f#"$b".}"; done
  printf '%s\nNODE 999 9 9 9\nEND\nEND\n' "$command" >RUN.JNL
  rm -f BELMOKAR.MLG
  BLM_SIGNAL_AT_ABORT_TEST="$number $n" "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M \
    /COMMAND-FILE=RUN </dev/null >"$label.txt" 2>"err-$label.txt"
  code=$?
  keep_log "$label.txt"
  # (the replay below writes its own interface file)
  wrote=0
  [ -e T5.FEM ] && wrote=1
  [ "$code" -eq "$want" ] || fail "$label: exit code $code"
  [ "$(grep -cF "READING OF COMMAND INPUT FILE STOPPED: $reason" "err-$label.txt")" -eq 1 ] ||
    fail "$label: no stop report on standard error"
  grep -q '^ NODE 999' M.JNL && fail "$label: the command after the signal was run"
  local changed=0
  has "$label.txt" "THE COMMAND HAS CHANGED THE MODEL AND IS NOT LEFT HALF DONE" && changed=1
  local completed=0
  has "$label.txt" "COMMAND COMPLETED BEFORE THE ABORT COULD END IT" && completed=1
  if [ "$sig" = INT ]; then
    case $what in
      whole) [ "$changed$completed" = 11 ] || fail "$label: not run to its end" ;;
      asks) [ "$changed$completed" = 10 ] || fail "$label: not ended at its next question" ;;
      at-once) [ "$changed$completed" = 00 ] || fail "$label: not ended at once" ;;
    esac
  fi
  # The log ends with the command, whole or marked where it ended.
  local last
  last=$(grep -v '^%' M.JNL | tail -n 1)
  case $what in
    whole) [ "$last" = " $(tail -n 1 <<<"$command")" ] || fail "$label: the log ends in \"$last\"" ;;
    *) [ "${last: -2}" = ".." ] || fail "$label: the log ends in \"$last\"" ;;
  esac
  # One more run ends it normally (a run ended by a signal counts its
  # windup in the model file); then the whole log replays.
  run "$label-more.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=MORE
  [ "$code" -eq 0 ] || fail "$label: the run after it: exit code $code"
  cp M.JNL REPLAY.JNL
  run "$label-replay.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=R /COMMAND-FILE=REPLAY
  [ "$code" -eq 0 ] || fail "$label: the log does not replay: exit code $code"
  cmp -s M.MOD R.MOD || fail "$label: the replayed model differs: $(cmp M.MOD R.MOD)"
}

for sig in INT TERM; do
  # Looking for nodes without elements: nothing deleted yet.
  case_ "scan-$sig" "$sig" 10 at-once "DELETE UNCONNECTED-NODES"
  grep -q '^ DELETE \.\.$' M.JNL || fail "scan-$sig: the log does not end the command at its last read"
  has "scan-$sig.txt" "nodes deleted" && fail "scan-$sig: nodes deleted"
  # Deleting them (the walk over the 32 nodes is done), six gone: all
  # twenty go.
  case_ "delete-$sig" "$sig" 40 whole "DELETE UNCONNECTED-NODES"
  has "delete-$sig.txt" "20 nodes deleted" || fail "delete-$sig: not all nodes deleted"
  # The elements marked by the selection, the sections not yet connected.
  case_ "connect-$sig" "$sig" 2 asks $'PROPERTY CONNECT SECTION 1 ALL\nEND'
  # Elements of a group marked for the set.
  case_ "set-$sig" "$sig" 3 asks $'DEFINE SET BRACES UNION-WITH ELEMENT GROUP 3 9 1 NO\nEND'
  # A line load made over a run of beams.
  case_ "load-$sig" "$sig" 2 asks $'LOAD 3 ELEMENT LINE-LOAD 1 11 GLOBAL 0 0 10 END 0 0 20\nEND\nEND'
  # Printing the nodes selected (journalled, so that a replay marks them
  # too): ended at once.
  case_ "print-$sig" "$sig" 10 at-once $'SET JOURNALLING PRINT ON\nEND\nPRINT NODE COORDINATE ALL\nEND\nEND'
  # Writing the interface file after renumbering: ended at once, no file.
  case_ "write-$sig" "$sig" 20 at-once "WRITE BANDWIDTH-OPTIMIZATION 5"
  [ "$wrote" -eq 0 ] || fail "write-$sig: an interface file written"
  # The same in the model with a member concept, in the stored order: the
  # replay, whose write runs to the end of the file, numbers the concept as
  # the write ended at the nodes did.
  base=C case_ "write-concept-$sig" "$sig" 20 at-once "WRITE NO-OPTIMIZATION 5"
  [ "$wrote" -eq 0 ] || fail "write-concept-$sig: an interface file written"
  has "write-concept-$sig-replay.txt" "1 MEMBER CONCEPTS WRITTEN" ||
    fail "write-concept-$sig: the replay wrote no concept"
done
echo "PASS"
