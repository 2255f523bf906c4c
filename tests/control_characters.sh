#!/usr/bin/env bash
# A command file from elsewhere cannot send control sequences to the
# user's terminal: every line the run shows (the echo of a command line, a
# refused word such as "?<word>?  ILLEGAL COMMAND", a prompt with its
# default, a message naming input) reaches standard output, standard error
# and the message log with its control characters shown as ^[, ^@, ^? and
# so on. The command log keeps what was accepted byte for byte, so that it
# replays to the same model.
source "$(dirname "$0")/common.bash"

esc=$'\x1b'
# A set named with an escape sequence (accepted: it is model data), then a
# command word with a window-title sequence, NUL and DEL (refused).
{
  printf 'NODE 1 0 0 0; 2 10 0 0\nEND\nEND\n'
  printf 'DEFINE SET S%s[2J UNION-WITH NODE ALL\nEND\n' "$esc"
  printf 'FOO%s]0;title\aB\0A\x7fR\n' "$esc"
} >RUN.JNL
"$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RUN </dev/null >out.txt 2>err.txt
code=$?
[ "$code" -eq 2 ] || fail "exit code $code"

# raw FILE: the file holds an escape, BEL, NUL or DEL byte.
raw() { LC_ALL=C grep -aq $'[\x1b\x07\x7f]' "$1" || [ "$(tr -d '\000' <"$1" | wc -c)" -ne "$(wc -c <"$1")" ]; }
for f in out.txt err.txt BELMOKAR.MLG; do
  raw "$f" && fail "$f: a control character as it was read"
done
has out.txt 'DEFINE SET S^[[2J UNION-WITH NODE ALL' || fail "the echo of the accepted line is not shown visibly"
has out.txt '?FOO^[]0?  ILLEGAL COMMAND' || fail "the refused word is not shown visibly on standard output"
has err.txt '?FOO^[]0?  ILLEGAL COMMAND' || fail "the refused word is not shown visibly on standard error"
has BELMOKAR.MLG '?FOO^[]0?  ILLEGAL COMMAND' || fail "the refused word is not shown visibly in the message log"
# The command log: the accepted command as read, the refused word not at
# all, its messages as comments shown visibly.
grep -aqF " DEFINE SET S${esc}[2J UNION-WITH NODE ALL END" M.JNL || fail "the command log does not keep the accepted bytes"
grep -aq 'FOO' M.JNL && fail "the refused word is in the command log"
LC_ALL=C grep -a '^%%' M.JNL | LC_ALL=C grep -aq $'[\x1b\x07\x7f]' && fail "a message comment of the command log holds a control character"

# The log replays: the set of that name is made again.
cp M.JNL REPLAY.JNL
"$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=N /COMMAND-FILE=REPLAY </dev/null >replay.txt 2>&1
[ $? -eq 0 ] || fail "the command log does not replay: $(cat replay.txt)"
grep -aqF " DEFINE SET S${esc}[2J UNION-WITH NODE ALL END" N.JNL || fail "the replay did not make the set again"
echo "PASS"
