#!/usr/bin/env bash
# Standard error of unattended runs: the refusals, the reason a command file
# stopped and a command file not found are copied there, nothing else; a
# run that does all it was asked leaves it empty; standard output keeps
# every line, and a terminal that is both (here "2>&1") gets each line
# once. A command file that cannot be read stops the run before any model
# file is made or pushed aside, with and without FORCED-EXIT.
source "$(dirname "$0")/common.bash"

# apart NAME FILE [OPTIONS...]: the run with standard output in out.txt and
# standard error in err.txt; the exit code in $code.
apart() {
  local name="$1" file="$2"
  shift 2
  rm -f BELMOKAR.MLG
  "$prog" /INTERFACE=LINE /STATUS=NEW /NAME="$name" /COMMAND-FILE="$file" "$@" </dev/null >out.txt 2>err.txt
  code=$?
}

cat >MISSPELT.JNL <<'CMDS'
NODE 1 0 0 0
END
END
ELEMNT BEAM 1 1 2
END
END
CMDS
apart S MISSPELT /FORCED-EXIT
[ "$code" -eq 2 ] || fail "misspelt: exit code $code"
for line in "?ELEMNT?  ILLEGAL COMMAND" "READING OF COMMAND INPUT FILE STOPPED: AN ANSWER WAS NOT ACCEPTED" \
  "FILE: MISSPELT.JNL" "LINE 4; 2 LINES AFTER IT NOT READ"; do
  has err.txt "$line" || fail "misspelt: \"$line\" not on standard error"
  has out.txt "$line" || fail "misspelt: \"$line\" no longer on standard output"
done
for line in "READING COMMAND INPUT FILE: MISSPELT.JNL" "END OF COMMAND INPUT FILE" "NODE 1 0 0 0"; do
  has err.txt "$line" && fail "misspelt: \"$line\" is no error but on standard error"
done
# One file for both: every line once.
"$prog" /INTERFACE=LINE /STATUS=NEW /NAME=S /COMMAND-FILE=MISSPELT /FORCED-EXIT </dev/null >both.txt 2>&1
[ "$(grep -c "ILLEGAL COMMAND" both.txt)" -eq 1 ] || fail "one file for both: the refusal not shown once"

printf 'NODE 1 0 0 0\nEND\nEND\n' >GOOD.JNL
apart G GOOD /FORCED-EXIT
[ "$code" -eq 0 ] || fail "good file: exit code $code"
[ -s err.txt ] && fail "good file: standard error holds $(cat err.txt)"

# A command file not found: nothing opened, an existing model kept as is,
# and the message log of the run before left as it was; the terminal gets
# each line once.
printf 'precious' >M.MOD
for forced in /FORCED-EXIT /NOFORCED-EXIT; do
  apart M NOSUCH "$forced"
  [ "$code" -eq 1 ] || fail "$forced, no command file: exit code $code"
  has err.txt "COMMAND INPUT FILE NOT FOUND: NOSUCH.JNL" || fail "$forced, no command file: not on standard error"
  has out.txt "COMMAND INPUT FILE NOT FOUND: NOSUCH.JNL" || fail "$forced, no command file: not on standard output"
  [ "$(grep -c "NOTHING HAS BEEN OPENED" out.txt)" -eq 1 ] || fail "$forced, no command file: not said once"
  [ -e BELMOKAR.MLG ] && fail "$forced, no command file: a message log was opened"
  rm -f BELMOKAR.MLG.bak
  printf 'the run before\n' >BELMOKAR.MLG
  "$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M /COMMAND-FILE=NOSUCH "$forced" </dev/null >out.txt 2>err.txt
  [ "$(cat BELMOKAR.MLG)" = "the run before" ] || fail "$forced, no command file: the message log was changed"
  [ -e BELMOKAR.MLG.bak ] && fail "$forced, no command file: the message log was pushed aside"
  rm -f BELMOKAR.MLG
  [ "$(cat M.MOD)" = precious ] || fail "$forced, no command file: the model file was replaced"
  [ -e M.MOD.bak ] && fail "$forced, no command file: the model file was pushed aside"
  [ -e M.JNL ] && fail "$forced, no command file: a command log was made"
done
echo "PASS"
