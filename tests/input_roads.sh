#!/usr/bin/env bash
# Commands from standard input that is no terminal (a pipe, a here-document)
# or from /INPUT-FILE are run as a command file is: the first refused
# answer stops them with the stop report on standard error, and so do a
# line too long to be read and input that ends inside a command; the model
# is saved and the run ends with exit code 2. Input that runs clean to EXIT
# ends with exit code 0 and leaves standard error empty. A pipe given as
# the command file or the input file (a named pipe, or "<(...)" of the
# shell) is read as standard input is, and so is its stop reported: what
# follows the line cannot be counted. A byte-order mark that an editor put
# at the start of the input is no part of its first command. At a terminal
# a refused answer is asked again, and the session goes on.
source "$(dirname "$0")/common.bash"

declare -A text
text[refused]=$'NODE 1 0 0 0\nEND\nEND\nNODX\nNODE 2 1 0 0\nEND\nEND\nEXIT\n'
text[inside]=$'NODE 1 0 0 0\nEND\nEND\nNODE 2 1 0 0\n'
text[clean]=$'NODE 1 0 0 0\nEND\nEND\nEXIT\n'
text[bom]=$'\xef\xbb\xbfNODE 1 0 0 0\nEND\nEND\nEXIT\n'
# Line 4 is 620 characters long; cut at 512 it would still be a command
# that makes node 2.
text[long]=$'NODE 1 0 0 0\nEND\nEND\n'"NODE 2 1 0 0$(printf '%600s' '')7 2 0 0"$'\nEND\nEND\nNODE 3 3 0 0\nEND\nEND\nEXIT\n'
# The ";" ends the first bracing; the next one's first node has no
# default, so the empty answer the ";" gives it is refused on line 7.
text[semicolon]=$'NODE 1 0 0 0; 2 10 0 0; 3 0 0 10; 4 10 0 10\nEND\nEND\nELEMENT BEAM 1 1 2\nEND\nEND\nGENERATE TRUSS K-BRACING 3 4 1 0.5 10 11 12 13 ; END\nEXIT\n'

# fed ROAD CASE: the commands of CASE given to a run into a new model M
# along ROAD; what the run writes on standard output in ROAD-CASE.txt, on
# standard error in err-ROAD-CASE.txt, its message log in
# mlg-ROAD-CASE.txt, the exit code in $code.
fed() {
  local out="$1-$2.txt" err="err-$1-$2.txt" writer
  rm -f M.* BELMOKAR.MLG H.JNL
  case $1 in
    pipe)
      printf '%s' "${text[$2]}" | "$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M >"$out" 2>"$err"
      code=${PIPESTATUS[1]}
      ;;
    heredoc)
      "$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M >"$out" 2>"$err" <<CMDS
${text[$2]%$'\n'}
CMDS
      code=$?
      ;;
    input-file)
      printf '%s' "${text[$2]}" >IN.TXT
      "$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M /INPUT-FILE=IN.TXT </dev/null >"$out" 2>"$err"
      code=$?
      ;;
    input-pipe)
      "$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M /INPUT-FILE=<(printf '%s' "${text[$2]}") \
        </dev/null >"$out" 2>"$err"
      code=$?
      ;;
    command-pipe)
      "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=<(printf '%s' "${text[$2]}") \
        </dev/null >"$out" 2>"$err"
      code=$?
      ;;
    named-pipe)
      # The writer waits for the run to open the pipe; should the run never
      # open it, the writer is ended below.
      mkfifo H.JNL
      printf '%s' "${text[$2]}" >H.JNL &
      writer=$!
      "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=H </dev/null >"$out" 2>"$err"
      code=$?
      kill "$writer" 2>/dev/null
      wait "$writer" 2>/dev/null
      ;;
  esac
  if [ -f BELMOKAR.MLG ]; then mv BELMOKAR.MLG "mlg-$1-$2.txt"; else : >"mlg-$1-$2.txt"; fi
}

# saved WHAT: the model of the last run was saved and closed.
saved() {
  tail -n 2 M.JNL | head -n 1 | grep -q '^%% CLOSED DATE: ' || fail "$1: the model not saved"
}

for road in pipe heredoc input-file input-pipe command-pipe named-pipe; do
  # The name the stop report gives the input, and what it says of the lines
  # after the one it stopped at (N of them) in a file that can be counted.
  file="STANDARD INPUT"
  after() { echo "WHAT FOLLOWS IT NOT READ"; }
  case $road in
    input-file)
      file=IN.TXT
      after() { [ "$1" -eq 1 ] && echo "1 LINE AFTER IT NOT READ" || echo "$1 LINES AFTER IT NOT READ"; }
      ;;
    input-pipe | command-pipe) file=/dev/fd/ ;;
    named-pipe) file=H.JNL ;;
  esac

  fed "$road" refused
  what="$road, refused answer"
  err="err-$road-refused.txt"
  [ "$code" -eq 2 ] || fail "$what: exit code $code"
  has "$err" "?NODX?  ILLEGAL COMMAND" || fail "$what: the refusal not on standard error"
  has "$err" "READING OF COMMAND INPUT FILE STOPPED: AN ANSWER WAS NOT ACCEPTED" || fail "$what: no stop report"
  has "$err" "FILE: $file" || fail "$what: the input not named"
  has "$err" "LINE 4; $(after 4)" || fail "$what: the line not told"
  grep -qx " *QUESTION: COMMAND" "$err" || fail "$what: the command word's question not named"
  grep -q '^ NODE 1 0.0 0.0 0.0$' M.JNL || fail "$what: the command before it lost"
  grep -q '^ NODE 2' M.JNL && fail "$what: a command after the refusal was run"
  saved "$what"

  fed "$road" inside
  what="$road, input ending inside a command"
  err="err-$road-inside.txt"
  [ "$code" -eq 2 ] || fail "$what: exit code $code"
  has "$err" "READING OF COMMAND INPUT FILE STOPPED: THE FILE ENDED INSIDE A COMMAND" || fail "$what: no stop report"
  has "$err" "FILE: $file" || fail "$what: the input not named"
  has "$err" "LINE 4; NO LINE AFTER IT" || fail "$what: the end not told"
  [ "$(grep -v '^%' M.JNL | tail -n 1)" = " .." ] || fail "$what: the abandoned command not marked in the log"
  saved "$what"

  for case in clean bom; do
    fed "$road" $case
    what="$road, $case input"
    [ "$code" -eq 0 ] || fail "$what: exit code $code"
    [ -s "err-$road-$case.txt" ] && fail "$what: standard error not empty"
    grep -q '^ NODE 1 0.0 0.0 0.0$' M.JNL || fail "$what: the command lost"
  done

  fed "$road" long
  what="$road, line too long"
  err="err-$road-long.txt"
  [ "$code" -eq 2 ] || fail "$what: exit code $code"
  has "$err" "LINE LONGER THAN 512 CHARACTERS NOT READ:" || fail "$what: the line not refused"
  has "$err" "READING OF COMMAND INPUT FILE STOPPED: A LINE IS TOO LONG" || fail "$what: no stop report"
  has "$err" "FILE: $file" || fail "$what: the input not named"
  has "$err" "LINE 4; $(after 6)" || fail "$what: the line not told"
  grep -q '^ NODE 1 0.0 0.0 0.0$' M.JNL || fail "$what: the command before it lost"
  grep -q '^ NODE [23]' M.JNL && fail "$what: the long line or a command after it was run"
  saved "$what"

  # The refused answer is named with its line and question wherever the
  # stop is reported, but the command log does not keep it.
  fed "$road" semicolon
  what="$road, an answer without default given by \";\""
  [ "$code" -eq 2 ] || fail "$what: exit code $code"
  for f in "err-$road-semicolon.txt" "$road-semicolon.txt" "mlg-$road-semicolon.txt"; do
    has "$f" "READING OF COMMAND INPUT FILE STOPPED: AN ANSWER WAS NOT ACCEPTED" || fail "$what: no stop report in $f"
    has "$f" "LINE 7; $(after 1)" || fail "$what: the line not told in $f"
    has "$f" "LINE GIVEN: GENERATE TRUSS K-BRACING 3 4 1 0.5 10 11 12 13 ; END" || fail "$what: the line not shown in $f"
    has "$f" "QUESTION: FIRST NODE?" || fail "$what: the question not named in $f"
  done
  grep -q 'LINE GIVEN\|QUESTION' M.JNL && fail "$what: the refused answer is in the command log"
  saved "$what"
done

# At a terminal (a pseudo-terminal) the refused word is asked again and the
# session runs on to EXIT.
rm -f M.* BELMOKAR.MLG
printf '%s' "${text[refused]}" >typed.txt
script -qec "$(printf '%q' "$prog") /INTERFACE=LINE /STATUS=NEW /NAME=M" /dev/null <typed.txt >terminal.txt 2>&1
code=$?
keep_log terminal.txt
[ "$code" -eq 0 ] || fail "terminal: exit code $code"
has terminal.txt "?NODX?  ILLEGAL COMMAND" || fail "terminal: the word not refused"
has terminal.txt "STOPPED" && fail "terminal: the session was stopped"
grep -q '^ NODE 2 1.0 0.0 0.0$' M.JNL || fail "terminal: the command after the refusal not run"
echo "PASS"
