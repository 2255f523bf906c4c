#!/usr/bin/env bash
# LOAD on an empty model, its defaults given by ";": the refusal ("NO NODES
# DEFINED", "NO ELEMENTS DEFINED") comes once, instead of the same default
# being refused for ever, and stops the command file as a refused answer
# does. Every form ends the run by itself, and its log replays to the same
# end.
source "$(dirname "$0")/common.bash"

for form in 'LOAD;' 'LOAD 1;' 'LOAD 1 NODE;' 'LOAD 1 ELEMENT;'; do
  rm -rf run && mkdir run && cd run || exit 1
  printf '%s\nSET COORDINATE-TOLERANCE 0.05\nEND\n' "$form" >RUN.JNL
  # A run that loops would fill the disk: a generous bound, not a timing.
  timeout 120 "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RUN </dev/null >out.txt 2>&1
  code=$?
  cp BELMOKAR.MLG messages.txt
  keep_log out.txt
  [ "$code" -eq 2 ] || fail "$form: exit code $code"
  [ "$(grep -c 'READING OF COMMAND INPUT FILE STOPPED: AN ANSWER WAS NOT ACCEPTED' messages.txt)" -eq 1 ] ||
    fail "$form: the file did not stop once"
  [ "$(grep -c 'NO NODES DEFINED\|NO ELEMENTS DEFINED' messages.txt)" -eq 1 ] || fail "$form: refused again and again"
  grep -q 'SET COORDINATE-TOLERANCE' M.JNL && fail "$form: the command after it was run"
  [ "$(stat -c %s M.JNL)" -lt 4000 ] || fail "$form: the log grew: $(stat -c %s M.JNL) bytes"

  # The log, read back as a command file, ends the command the same way.
  grep '^ ' M.JNL | sed 's/^ //' >REPLAY.JNL
  rm -f BELMOKAR.MLG
  timeout 120 "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=R /COMMAND-FILE=REPLAY </dev/null >replay.txt 2>&1
  code=$?
  keep_log replay.txt
  [ "$code" -eq 0 ] || fail "$form: replay: exit code $code"
  cmp -s M.MOD R.MOD || fail "$form: the replayed model differs"
  cd .. || exit 1
done
echo "PASS"
