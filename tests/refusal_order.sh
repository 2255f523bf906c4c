#!/usr/bin/env bash
# A command file whose answer is refused stops with the refusal first and
# then the stop report, for every kind of answer, wherever both are shown:
# on the terminal (standard output), on standard error and in the message
# log. The refused value never reaches the command log.
source "$(dirname "$0")/common.bash"

printf 'NODE 1 0 0 0\n2 10 0 0\nEND\nEND\n' >BUILD.JNL
run build.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=B /COMMAND-FILE=BUILD
[ "$code" -eq 0 ] || fail "building the model: exit code $code"

report="READING OF COMMAND INPUT FILE STOPPED: AN ANSWER WAS NOT ACCEPTED"

# row LABEL COMMAND REFUSAL STDERR TOKEN: COMMAND run from a command file;
# REFUSAL is the line that refuses the answer, STDERR whether it also goes
# to standard error (a refusal told as a warning does; a help display does
# not); TOKEN the refused value ("-" none).
row() {
  local label=$1 command=$2 refusal=$3 stderr=$4 token=$5
  rm -f M.* BELMOKAR.MLG
  for f in B.*; do cp "$f" "M.${f#B.}"; done
  printf '%s\nNODE 9 9 9 9\nEND\nEND\n' "$command" >RUN.JNL
  "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=RUN </dev/null \
    >"out-$label.txt" 2>"err-$label.txt"
  code=$?
  cp BELMOKAR.MLG "mlg-$label.txt"
  [ "$code" -eq 2 ] || fail "$label: exit code $code"
  local where streams="out mlg"
  [ "$stderr" = yes ] && streams="out err mlg"
  for where in $streams; do
    local file="$where-$label.txt" first last
    first=$(grep -nF -- "$refusal" "$file" | head -n 1 | cut -d: -f1)
    last=$(grep -nF -- "$report" "$file" | head -n 1 | cut -d: -f1)
    [ -n "$first" ] || fail "$label: the refusal not in $file"
    [ -n "$last" ] || fail "$label: the stop report not in $file"
    [ "$first" -lt "$last" ] || fail "$label: the stop report before the refusal in $file"
  done
  if [ "$stderr" = no ]; then
    has "err-$label.txt" "$refusal" && fail "$label: the display on standard error"
    has "err-$label.txt" "$report" || fail "$label: the stop report not on standard error"
  fi
  if [ "$token" != - ]; then
    grep -v '^%' M.JNL | grep -qF -- "$token" && fail "$label: the refused value in the command log"
  fi
  grep -q '^ NODE 9' M.JNL && fail "$label: the file was read on"
  return 0
}

row alternative 'PRINT XYZ' '?XYZ?  ILLEGAL ALTERNATIVE' yes XYZ
# An alternative or a number: both lines of the refusal come first.
row alternative-or-number 'NODE QQQ 0 0 0' 'OR ILLEGAL <INTEGER>' yes QQQ
row integer 'RENUMBER NODE 1 QQQ' '?QQQ?  ILLEGAL <INTEGER>' yes QQQ
row real 'NODE 200 QQQ 0 0' '?QQQ?  ILLEGAL <REAL>' yes QQQ
row text 'DEFINE SET ABCDEFGHIJKL' 'SET name limited to 8 characters' yes ABCDEFGHIJKL
row help 'PRINT ?' 'LOCAL-COORDINATE' no -
row command-word 'ELEMNT 1' '?ELEMNT?  ILLEGAL COMMAND' yes ELEMNT
echo "PASS"
