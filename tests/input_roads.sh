#!/usr/bin/env bash
# Commands from standard input that is no terminal (a pipe, a here-document)
# or from /INPUT-FILE are run as a command file is: the first refused
# answer stops them with the stop report on standard error, and so does
# input that ends inside a command; the model is saved and the run ends
# with exit code 2. Input that runs clean to EXIT ends with exit code 0 and
# leaves standard error empty. At a terminal a refused answer is asked
# again, and the session goes on.
source "$(dirname "$0")/common.bash"

declare -A text
text[refused]=$'NODE 1 0 0 0\nEND\nEND\nNODX\nNODE 2 1 0 0\nEND\nEND\nEXIT\n'
text[inside]=$'NODE 1 0 0 0\nEND\nEND\nNODE 2 1 0 0\n'
text[clean]=$'NODE 1 0 0 0\nEND\nEND\nEXIT\n'

# fed ROAD CASE: the commands of CASE given to a run into a new model M
# along ROAD; output in ROAD-CASE.txt and err-ROAD-CASE.txt, the exit code in
# $code.
fed() {
  local out="$1-$2.txt" err="err-$1-$2.txt"
  rm -f M.* BELMOKAR.MLG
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
  esac
  keep_log "$out"
}

for road in pipe heredoc input-file; do
  file="STANDARD INPUT"
  [ "$road" = input-file ] && file=IN.TXT

  fed "$road" refused
  what="$road, refused answer"
  err="err-$road-refused.txt"
  [ "$code" -eq 2 ] || fail "$what: exit code $code"
  has "$err" "?NODX?  ILLEGAL COMMAND" || fail "$what: the refusal not on standard error"
  has "$err" "READING OF COMMAND INPUT FILE STOPPED: AN ANSWER WAS NOT ACCEPTED" || fail "$what: no stop report"
  has "$err" "FILE: $file" || fail "$what: the input not named"
  has "$err" "LINE 4;" || fail "$what: the line not told"
  grep -q '^ NODE 1 0.0 0.0 0.0$' M.JNL || fail "$what: the command before it lost"
  grep -q '^ NODE 2' M.JNL && fail "$what: a command after the refusal was run"
  tail -n 2 M.JNL | head -n 1 | grep -q '^%% CLOSED DATE: ' || fail "$what: the model not saved"

  fed "$road" inside
  what="$road, input ending inside a command"
  err="err-$road-inside.txt"
  [ "$code" -eq 2 ] || fail "$what: exit code $code"
  has "$err" "READING OF COMMAND INPUT FILE STOPPED: THE FILE ENDED INSIDE A COMMAND" || fail "$what: no stop report"
  has "$err" "FILE: $file" || fail "$what: the input not named"
  [ "$(grep -v '^%' M.JNL | tail -n 1)" = " .." ] || fail "$what: the abandoned command not marked in the log"
  tail -n 2 M.JNL | head -n 1 | grep -q '^%% CLOSED DATE: ' || fail "$what: the model not saved"

  fed "$road" clean
  what="$road, clean input"
  [ "$code" -eq 0 ] || fail "$what: exit code $code"
  [ -s "err-$road-clean.txt" ] && fail "$what: standard error not empty"
  grep -q '^ NODE 1 0.0 0.0 0.0$' M.JNL || fail "$what: the command lost"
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
