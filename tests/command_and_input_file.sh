#!/usr/bin/env bash
# /COMMAND-FILE and /INPUT-FILE together: the command file is run first,
# then the input file in place of the terminal; the end of the input file
# ends the run (/FORCED-EXIT changes nothing), and standard input is never
# read. Both go to the command log in that order. Either file that cannot
# be read, or that is a file the run writes, and one file given as both,
# stop the run before anything is opened, naming it. A command file that stops early stops the input
# file too (it is not read, and the run says so); an input file that stops
# is reported with its own name and line.
source "$(dirname "$0")/common.bash"

printf 'NODE 1 0 0 0\nEND\nEND\n' >one.JNL
printf 'NODE 2 1 0 0\nEND\nEND\n' >two.JNL
printf 'NODE 1 0 0 0\nEND\nEND\nBOGUS\nNODE 3 0 0 1\nEND\nEND\n' >bad.JNL
printf 'NODE 1 0 0 0\n' >cut.JNL
printf 'NODE 2 1 0 0\nEND\nEND\nBOGUS\nNODE 3 0 0 1\nEND\nEND\n' >badin.txt
# Standard input holds a node of its own, which no run here may make.
printf 'NODE 7 7 0 0\nEND\nEND\n' >stdin.txt

# pair OPTIONS...: a run into a new model M with OPTIONS; standard output
# in out.txt (the message log after it), standard error in err.txt, the
# exit code in $code, the log's node lines in $nodes.
pair() {
  rm -f M.* BELMOKAR.MLG BELMOKAR.MLG.bak T*.FEM
  "$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M /WRITE-SUPERELEMENT=3 "$@" <stdin.txt >out.txt 2>err.txt
  code=$?
  keep_log out.txt
  nodes=$(grep '^ NODE' M.JNL 2>/dev/null | tr '\n' '|')
}

# Both run, in order, with or without /FORCED-EXIT and whichever comes
# first on the line; the input file's end ends the run without the EXIT
# (no interface file).
for options in "/COMMAND-FILE=one /INPUT-FILE=two.JNL" "/INPUT-FILE=two.JNL /COMMAND-FILE=one" \
  "/FORCED-EXIT /COMMAND-FILE=one /INPUT-FILE=two.JNL"; do
  # shellcheck disable=SC2086
  pair $options
  [ "$code" -eq 0 ] || fail "$options: exit code $code"
  [ "$nodes" = " NODE 1 0.0 0.0 0.0| NODE 2 1.0 0.0 0.0|" ] || fail "$options: the log's nodes: $nodes"
  has out.txt "READING COMMAND INPUT FILE: one.JNL" || fail "$options: the command file is not said"
  has out.txt "INPUT FILE FOUND: two.JNL" || fail "$options: the input file is not said"
  has out.txt "PROGRAM EXIT REQUESTED" && fail "$options: the end of the command file was taken for EXIT"
  [ -e T3.FEM ] && fail "$options: the end of the input file was taken for EXIT"
  [ -s err.txt ] && fail "$options: standard error: $(cat err.txt)"
done

# A file that cannot be read, either of the two: exit code 1, the file
# named, nothing opened (the message logs as they were, no model).
mkdir folder.JNL
while read -r what named options; do
  rm -f M.*
  printf 'the run before\n' >BELMOKAR.MLG
  printf 'the run before that\n' >BELMOKAR.MLG.bak
  # shellcheck disable=SC2086
  "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M $options <stdin.txt >out.txt 2>err.txt
  code=$?
  [ "$code" -eq 1 ] || fail "$what: exit code $code"
  has err.txt "$(tr _ ' ' <<<"$named")" || fail "$what: not said: $(cat err.txt)"
  has err.txt "NOTHING HAS BEEN OPENED OR CHANGED" || fail "$what: not said: $(cat err.txt)"
  [ "$(cat BELMOKAR.MLG)" = "the run before" ] || fail "$what: the message log was opened"
  [ "$(cat BELMOKAR.MLG.bak)" = "the run before that" ] || fail "$what: the older message log was lost"
  [ -e M.MOD ] && fail "$what: a model was made"
done <<'ROWS'
no_command_file COMMAND_INPUT_FILE_NOT_FOUND:_nosuch.JNL /COMMAND-FILE=nosuch /INPUT-FILE=two.JNL
no_input_file INPUT_FILE_NOT_FOUND:_nosuch.txt /COMMAND-FILE=one /INPUT-FILE=nosuch.txt
input_file_a_folder INPUT_FILE_CANNOT_BE_READ:_folder.JNL /COMMAND-FILE=one /INPUT-FILE=folder.JNL
ROWS
rm -f BELMOKAR.MLG BELMOKAR.MLG.bak

# Either of the two that is a file the run writes, or the two one file
# (here or by another spelling; it would be run twice): refused, exit code
# 2, the file and what it is named (on the line after), and why it may
# not be.
while read -r what named why file options; do
  rm -f M.* BELMOKAR.MLG*
  cp two.JNL "$file"
  # shellcheck disable=SC2086
  "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M $options <stdin.txt >out.txt 2>err.txt
  code=$?
  [ "$code" -eq 2 ] || fail "$what: exit code $code"
  # A refusal: two stars, as every message that stops the run.
  has err.txt "** $(tr _ ' ' <<<"$what")" || fail "$what: not said as a refusal: $(cat err.txt)"
  grep -A1 -F "** $(tr _ ' ' <<<"$what")" err.txt | tail -n 1 | grep -qF "$(tr _ ' ' <<<"$named")" ||
    fail "$what: what the file is not named: $(cat err.txt)"
  has err.txt "$(tr _ ' ' <<<"$why")" || fail "$what: why not said: $(cat err.txt)"
  [ -e BELMOKAR.MLG ] && fail "$what: the message log was opened"
  [ -e M.JNL ] && fail "$what: a model was made"
  cmp -s "$file" two.JNL || fail "$what: $file changed"
  rm -f "$file"
done <<'ROWS'
THE_INPUT_FILE_M.MOD.RBK_IS_A_FILE_THIS_RUN_WRITES: THE_ROLLBACK_FILE_OF_THE_MODEL_FILE_M.MOD.RBK RUN_A_COPY_OF_IT M.MOD.RBK /COMMAND-FILE=one /INPUT-FILE=M.MOD.RBK
THE_COMMAND_INPUT_FILE_M.MOD_IS_A_FILE_THIS_RUN_WRITES: THE_MODEL_FILE_M.MOD RUN_A_COPY_OF_IT M.MOD /COMMAND-FILE=M.MOD /INPUT-FILE=two.JNL
THE_INPUT_FILE_T3.FEM_IS_A_FILE_THIS_RUN_WRITES: THE_INTERFACE_FILE_WRITTEN_AT_EXIT_T3.FEM RUN_A_COPY_OF_IT T3.FEM /COMMAND-FILE=one /INPUT-FILE=T3.FEM /WRITE-SUPERELEMENT=3
THE_INPUT_FILE_same.JNL_IS_THE_COMMAND_INPUT_FILE: THE_COMMAND_INPUT_FILE_same.JNL IT_WOULD_BE_RUN_TWICE same.JNL /COMMAND-FILE=same /INPUT-FILE=same.JNL
THE_INPUT_FILE_./same.JNL_IS_THE_COMMAND_INPUT_FILE: THE_COMMAND_INPUT_FILE_same.JNL IT_WOULD_BE_RUN_TWICE same.JNL /INPUT-FILE=./same.JNL /COMMAND-FILE=same.JNL
ROWS

# The command file stops (a refused answer, or its end inside a command):
# the input file is not read, and the run says so; exit code 2.
while read -r what file line; do
  pair /FORCED-EXIT /COMMAND-FILE="$file" /INPUT-FILE=two.JNL
  [ "$code" -eq 2 ] || fail "$what: exit code $code"
  for said in "READING OF COMMAND INPUT FILE STOPPED: $(tr _ ' ' <<<"$what")" "FILE: $file.JNL" \
    "$(tr _ ' ' <<<"$line")" "INPUT FILE NOT READ: two.JNL"; do
    has err.txt "$said" || fail "$what: not said on standard error: $said: $(cat err.txt)"
    has BELMOKAR.MLG "$said" || fail "$what: not in the message log: $said"
  done
  [ "$(grep -c '^ NODE' M.JNL)" -eq 1 ] || fail "$what: the log's nodes: $(grep '^ NODE' M.JNL)"
  has M.JNL "NODE 2" && fail "$what: the input file was read"
done <<'ROWS'
AN_ANSWER_WAS_NOT_ACCEPTED bad LINE_4;_3_LINES_AFTER_IT_NOT_READ
THE_FILE_ENDED_INSIDE_A_COMMAND cut LINE_1;_NO_LINE_AFTER_IT
ROWS

# The input file stops after the command file ran: its own name and line.
pair /COMMAND-FILE=one /INPUT-FILE=badin.txt
[ "$code" -eq 2 ] || fail "input file stopped: exit code $code"
for said in "READING OF COMMAND INPUT FILE STOPPED: AN ANSWER WAS NOT ACCEPTED" "FILE: badin.txt" \
  "LINE 4; 3 LINES AFTER IT NOT READ" "LINE GIVEN: BOGUS"; do
  has err.txt "$said" || fail "input file stopped: not said: $said: $(cat err.txt)"
done
has err.txt "FILE: one.JNL" && fail "input file stopped: the command file named"
[ "$nodes" = " NODE 1 0.0 0.0 0.0| NODE 2 1.0 0.0 0.0|" ] || fail "input file stopped: the log's nodes: $nodes"

# The log of the two replays to the same model: run as one command file
# into a new model, it makes the same nodes.
pair /COMMAND-FILE=one /INPUT-FILE=two.JNL
cp M.JNL replay.JNL
"$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=R /COMMAND-FILE=replay <stdin.txt >out.txt 2>&1
code=$?
[ "$code" -eq 0 ] || fail "replay: exit code $code"
[ "$(grep '^ NODE' R.JNL | tr '\n' '|')" = " NODE 1 0.0 0.0 0.0| NODE 2 1.0 0.0 0.0|" ] ||
  fail "replay: the nodes: $(grep '^ NODE' R.JNL)"
echo "PASS"
