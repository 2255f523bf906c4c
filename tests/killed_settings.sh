#!/usr/bin/env bash
# Every setting the model file keeps is in it at each save point. One row
# per such setting: a run on the model changes that setting and is killed
# outright (SIGKILL) just after the save point that follows; the next run
# opens the model rolled back to that save point, says that no command line
# of the log lies after it, and has the setting (it goes on from there).
# The rows run one after the other on one model, so a setting lost at any
# kill stays lost: after a last run that ends normally, the whole command
# log replayed into a new model gives the same model file, byte for byte.
#
# Each run reads its commands from a pipe that the test fills at once; it
# waits for its next command only when it has done them all, and a wait
# for input is a save point. The test kills it when it stands there: the
# log ends with the row's marker and the run asks for its next command.
# The marker is a node, which changes the model too. A row whose setting
# is alone gives the marker node first and waits; then the setting and a
# comment line, which changes nothing, as its marker: no other change since
# the wait before, so the save point at this wait holds the setting only
# if its change was noted.
source "$(dirname "$0")/common.bash"

properties='PROPERTY MATERIAL 1 LINEAR-ELASTIC 2.1E11 0.3 7850 0 1.2E-5\nEND\n'
properties+='PROPERTY SECTION 1 PIPE 0.5 0.02 1 1\nEND\n'

# label|commands (printf escapes) that change one kept setting from what
# it is. (Automatic numbering is not among them: the log holds the numbers
# it gave, so it journals ON as OFF and a replay numbers by hand.)
rows=(
  "default-section|${properties}SET DEFAULT SECTION 1\nEND\nEND\n"
  "default-material|SET DEFAULT MATERIAL 1\nEND\nEND\n"
  "coordinate-tolerance|SET COORDINATE-TOLERANCE 0.5\nEND\n"
  "angle-tolerance|SET ANGLE-TOLERANCE 2.5\nEND\n"
  "unit-vector-tolerance|SET UNIT-VECTOR-TOLERANCE 0.02\nEND\n"
  "legal-gap|SET LEGAL-GAP 0.2\nEND\n"
  "display-gap|SET DISPLAY-GAP 0.7\nEND\n"
  "zero-gap|SET ZERO-GAP 0.003\nEND\n"
  "can-stub-lengths|SET CAN-STUB-LEN-PARAMETERS 1.5 0.9 2.5 0.7\nEND\n"
  "next-free-numbers|SET NUMBERING-AUTOMATIC OLD-SYSTEM\nEND\n"
  "linear-dependency-mode|SET LINEAR-DEPENDENCY-MODE NO-FORCE-TO-SUPER\nEND\n"
  "element-load-distance|SET ELEMENT-LOAD-DISTANCE-MODE END-OF-FLEXIBLE-PART-OF-ELEMENT\nEND\n"
  "write-mode|SET WRITE-MODE 2DIMENSIONAL\nEND\n"
  "symbol-size|SET GRAPHICS SIZE-SYMBOLS NODE-SYMBOLS 3\nEND\nEND\nEND\n"
  "number-sizes|SET GRAPHICS SIZE-SYMBOLS ALL-NUMBERS 4\nEND\nEND\nEND\n"
  "colour|SET GRAPHICS COLOUR ELEMENTS BLUE DARK\nEND\nEND\n"
  "display-device|SET GRAPHICS DEVICE DUMMY\nEND\nEND\n"
)
# The same kinds of setting changed again, alone, each from what the rows
# before left (a legal gap of 0.3 sets the display gap to 0.6 and the zero
# gap to 0.003).
alone=(
  "coordinate-tolerance-alone|SET COORDINATE-TOLERANCE 0.25\nEND\n"
  "angle-tolerance-alone|SET ANGLE-TOLERANCE 1.5\nEND\n"
  "unit-vector-tolerance-alone|SET UNIT-VECTOR-TOLERANCE 0.03\nEND\n"
  "legal-gap-alone|SET LEGAL-GAP 0.3\nEND\n"
  "display-gap-alone|SET DISPLAY-GAP 0.9\nEND\n"
  "zero-gap-alone|SET ZERO-GAP 0.004\nEND\n"
  "can-stub-lengths-alone|SET CAN-STUB-LEN-PARAMETERS 1.2 0.8 2.0 0.6\nEND\n"
  "write-mode-alone|SET WRITE-MODE 3DIMENSIONAL\nEND\n"
  "symbol-size-alone|SET GRAPHICS SIZE-SYMBOLS NODE-SYMBOLS 5\nEND\nEND\nEND\n"
  "colour-alone|SET GRAPHICS COLOUR ELEMENTS RED LIGHT\nEND\nEND\n"
)

pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; cd /; rm -rf "$work"' EXIT

# done_and_waiting: the log ends with the row's marker and the run asks
# for its next command: the message log has grown past MLG_BEFORE bytes
# (the prompt of an earlier wait is not this one's) and ends with the prompt.
done_and_waiting() {
  [ "$(tail -n "$marker_lines" M.JNL 2>/dev/null)" = "$marker_logged" ] &&
    [ "$(stat -c %s BELMOKAR.MLG 2>/dev/null || echo 0)" -gt "$mlg_before" ] &&
    [[ "$(tail -n 1 BELMOKAR.MLG 2>/dev/null)" == " #"* ]]
}

status=NEW
previous=""
n=0
for row in "${rows[@]/#/together|}" "${alone[@]/#/alone|}"; do
  kind=${row%%|*}
  row=${row#*|}
  label=${row%%|*}
  commands=${row#*|}
  n=$((n + 1))
  # Marker nodes lie apart by more than any tolerance set.
  marker="NODE $((100 + n)) $((10 * n)) 0 0\nEND\nEND\n"
  marker_logged=$' NODE '"$((100 + n))"$' '"$((10 * n))"$'.0 0.0 0.0\n END\n END'
  marker_lines=3
  mlg_before=0
  rm -f BELMOKAR.MLG feed
  mkfifo feed
  exec 3<>feed
  "$prog" /INTERFACE=LINE /STATUS=$status /NAME=M <feed >"$label.txt" 2>&1 &
  pid=$!
  if [ "$kind" = alone ]; then
    printf "$marker" >&3
    wait_until "$label: the run waiting after its marker node" "$pid" done_and_waiting
    mlg_before=$(stat -c %s BELMOKAR.MLG)
    marker="%% ROW $n\n"
    marker_logged=" % ROW $n"
    marker_lines=1
    printf "$commands$marker" >&3
  else
    printf "$commands$marker" >&3
  fi
  wait_until "$label: the run waiting after its marker" "$pid" done_and_waiting
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  pid=""
  exec 3>&-
  keep_log "$label.txt"
  if [ -n "$previous" ]; then
    has "$label.txt" "MODEL FILE ROLLED BACK TO ITS LAST SAVE POINT" || fail "$label: no rollback"
    grep -Eq 'COMMAND LINES OF THE LOG AFTER IT, NOT IN THE MODEL: +0$' "$label.txt" ||
      fail "$label: the rollback after $previous names commands after the save point"
  fi
  status=OLD
  previous=$label
done

# The last run makes an element: the default section and material of the
# rolled-back model reach it.
printf 'NODE 1 0 0 0; 2 1 0 0\nEND\nEND\nELEMENT BEAM 1 1 2\nEND\nEND\nWRITE 1\n' >LAST.JNL
run last.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=LAST
[ "$code" -eq 0 ] || fail "the run after the last kill: exit code $code"
grep -Eq 'COMMAND LINES OF THE LOG AFTER IT, NOT IN THE MODEL: +0$' last.txt ||
  fail "the rollback after $previous names commands after the save point"
grep -Eq 'HAS NO (SECTION|MATERIAL)' last.txt && fail "the new element has not got the defaults"

cp M.JNL REPLAY.JNL
run replay.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=R /COMMAND-FILE=REPLAY
[ "$code" -eq 0 ] || fail "the log does not replay: exit code $code"
cmp -s M.MOD R.MOD || fail "the rolled-back model differs from its log's replay: $(cmp M.MOD R.MOD)"
echo "PASS"
