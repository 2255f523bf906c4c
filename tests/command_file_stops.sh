#!/usr/bin/env bash
# An unattended run whose command file does not run to its end: it ends by
# itself whatever standard input holds, says on the terminal which file and
# line stopped it and how much was not read, saves and closes the model, and
# ends with exit code 2. A run that reads all of its file ends with 0 and
# its messages on the terminal as well as in the message log.
source "$(dirname "$0")/common.bash"

# Standard input of the runs: a pipe that never ends (this shell holds its
# writing end open and writes nothing).
mkfifo stdin.fifo
exec 3<>stdin.fifo

# unattended NAME FILE: runs the command file FILE into a new model NAME;
# the terminal's lines in term.txt, the exit code in $code. A run that
# waits for standard input waits for ever: five minutes, far beyond what
# the run takes on any machine however loaded, tell it.
unattended() {
  rm -f BELMOKAR.MLG
  timeout 300 "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME="$1" /COMMAND-FILE="$2" \
    <stdin.fifo >term.txt 2>&1
  code=$?
  [ "$code" -ne 124 ] || fail "$2: the run waited for standard input"
}

# The model saved and closed, the log closed.
closed() {
  [ -s "$1.MOD" ] || fail "no model file $1.MOD"
  has "$1.JNL" "%% CLOSED DATE: " || fail "$1.JNL not closed"
}

# The second END of the node loop forgotten at the end of the file.
printf 'NODE 1 0 0 0; END\n' >FORGOT.JNL
unattended F FORGOT
[ "$code" -eq 2 ] || fail "forgotten END: exit code $code"
has term.txt "READING OF COMMAND INPUT FILE STOPPED: THE FILE ENDED INSIDE A COMMAND" ||
  fail "forgotten END not reported"
has term.txt "LINE 1; NO LINE AFTER IT" || fail "forgotten END: no line"
has term.txt "PROGRAM EXIT REQUESTED FROM COMMAND LINE" || fail "forgotten END: no EXIT road"
closed F
grep -q '^ NODE 1 0.0 0.0 0.0$' F.JNL || fail "the node made is not in the log"

# A misspelt command word in the middle of the file.
cat >MISSPELT.JNL <<'CMDS'
NODE 1 0 0 0
2 10 0 0
END
END
ELEMNT BEAM 1 1 2
END
END
NODE 3 20 0 0
END
END
CMDS
unattended S MISSPELT
[ "$code" -eq 2 ] || fail "misspelt command: exit code $code"
has term.txt "?ELEMNT?  ILLEGAL COMMAND" || fail "misspelt command not shown"
has term.txt "READING OF COMMAND INPUT FILE STOPPED: AN ANSWER WAS NOT ACCEPTED" ||
  fail "misspelt command: the stop not reported"
has term.txt "FILE: MISSPELT.JNL" || fail "misspelt command: file not named"
has term.txt "LINE 5; 5 LINES AFTER IT NOT READ" || fail "misspelt command: line or rest not told"
has BELMOKAR.MLG "LINE 5; 5 LINES AFTER IT NOT READ" || fail "misspelt command: not in the message log"
closed S
grep -q "NODE 3" S.JNL && fail "lines after the stop were run"

# Nodes typed past column 512 are never dropped without a word.
{ printf 'NODE 1 0 0 0'; printf '%600s' ''; printf '2 10 0 0\nEND\nEND\n'; } >LONG.JNL
unattended L LONG
[ "$code" -eq 2 ] || fail "long line: exit code $code"
has term.txt "LINE LONGER THAN 512 CHARACTERS NOT READ:" || fail "long line not refused"
has term.txt "LINE 1; 2 LINES AFTER IT NOT READ" || fail "long line: line not told"
closed L

# A file run to its end: exit code 0, and the messages reach the terminal.
printf 'NODE 1 0 0 0\nEND\nEND\n' >GOOD.JNL
unattended G GOOD
[ "$code" -eq 0 ] || fail "complete file: exit code $code"
has term.txt "READING COMMAND INPUT FILE: GOOD.JNL" || fail "the terminal shows no messages"
has term.txt "END OF COMMAND INPUT FILE" || fail "the terminal does not show the end of the file"
has BELMOKAR.MLG "READING COMMAND INPUT FILE: GOOD.JNL" || fail "the message log lost its lines"
closed G
echo "PASS"
