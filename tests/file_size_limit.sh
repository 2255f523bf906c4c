#!/usr/bin/env bash
# Runs under a file-size limit (ulimit -f) that one of their files outgrows:
# every write beyond the limit fails and is told on the terminal with the
# file's name and the system's reason, and the run ends with exit code 1
# instead of being killed by the signal (exit code 153).
source "$(dirname "$0")/common.bash"

# row NAME LIMIT WHAT...: the command file on standard input run into a new
# model M (with status=OLD, the model M already in folder NAME) under a
# limit of LIMIT blocks of 1024 bytes; the terminal shows the lines WHAT in
# this order (each the start of a line, after blanks and stars).
row() {
  local name="$1" limit="$2"
  shift 2
  mkdir -p "$name"
  cat >"$name/RUN.JNL"
  (
    cd "$name" || exit 1
    ulimit -f "$limit"
    exec "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS="${status:-NEW}" /NAME=M /COMMAND-FILE=RUN </dev/null >out.txt 2>&1
  )
  local code=$?
  [ "$code" -ne 153 ] || fail "$name: killed by the file-size signal"
  [ "$code" -eq 1 ] || fail "$name: exit code $code: $(tail -n 20 "$name/out.txt")"
  # The lines told, in order, each right after the one before it.
  local expected
  expected=$(printf '%s\n' "$@")
  # A new model is made under its private name until its first save point:
  # a failure before then names that file.
  sed -e 's/^[ *]*//' -e 's/^FILE: \.M\.MOD\.[0-9]*-1\.blmtmp$/FILE: M.MOD/' "$name/out.txt" | grep -F -x -A"$(($# - 1))" -- "$1" | head -n "$#" >"$name/told.txt"
  [ "$(cat "$name/told.txt")" = "$expected" ] ||
    fail "$name: told $(cat "$name/told.txt"), not $expected: $(tail -n 20 "$name/out.txt")"
}

# A new model file (records of 65,536 bytes) beyond 64 kB: its second
# record finds no room.
{
  legs_and_frame
  printf 'END\nEND\nWRITE NO-OPTIMIZATION 1\n'
} >frame.cmds
row model-file 64 "FAILURE TO CREATE FILE-RECORD." "FILE: M.MOD" "609:FILE TOO LARGE" <frame.cmds

# An old model reopened under a limit of one record: the first record the
# run changes is copied to the rollback file before it is written, and with
# the rollback file's header in front that copy ends beyond the limit.
mkdir rollback-file
printf 'NODE 1 0 0 0\nEND\nEND\n' >rollback-file/RUN.JNL
(cd rollback-file && exec "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RUN \
  </dev/null >made.txt 2>&1) || fail "rollback-file: the model not made"
printf 'NODE 2 10 0 0\nEND\nEND\n' >node.cmds
status=OLD row rollback-file 64 "MODEL-FILE WRITE ERROR." "FILE: M.MOD.RBK" "609:FILE TOO LARGE" <node.cmds

# A small model stays well below 1200 kB; comment lines, which the command
# log keeps, take the log beyond it (the message log, which shows them too,
# fails first).
comment="% $(printf '%0500d' 0)"
for i in $(seq 1 2600); do echo "$comment"; done >comments.cmds
row command-log 1200 "FAILED TO WRITE ON LOG FILE" "M.JNL" "609:FILE TOO LARGE" <comments.cmds

# Printed pages of a hundred nodes, printed until the print file is beyond
# the limit.
{
  echo "NODE 1 0 0 0"
  for n in $(seq 2 100); do echo "$n $n 0 0"; done
  printf 'END\nEND\n'
  for i in $(seq 1 90); do printf 'PRINT ALL YES\nEND\n'; done
} >prints.cmds
row print-file 1200 "ERROR WHEN WRITING PRINT FILE M.LIS" "609:FILE TOO LARGE" <prints.cmds
echo "PASS"
