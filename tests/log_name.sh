#!/usr/bin/env bash
# One model, one log: a model's command log is found under the same name in
# every run, so that it alone replays the model. NAME.JNL, unless that name
# is taken by a command file (one this program did not write), when it is
# NAME_LOG.JNL; a model with a log NAME_LOG.JNL keeps it there in every
# later run, with its command file or without it. A run that would read a
# model's log as its own command file, or a model both of whose names are
# taken by command files, is refused before anything is opened (exit code
# 2, the message log of the run before left as it was).
source "$(dirname "$0")/common.bash"

# nodes FILE N...: a command file making the nodes N at (N, 0, 0).
nodes() {
  local file="$1" n
  shift
  : >"$file"
  for n in "$@"; do printf 'NODE %s %s 0 0\nEND\nEND\n' "$n" "$n" >>"$file"; done
}
# journalled LOG N...: the log holds the commands making nodes N.
journalled() {
  local log="$1" n
  shift
  for n in "$@"; do grep -q "^ NODE $n $n.0 0.0 0.0\$" "$log" || fail "node $n not in $log"; done
}

# The command file of the model's name: the log goes beside it.
nodes M.JNL 1
cp M.JNL as-written
run out1.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=M
[ "$code" -eq 0 ] || fail "first run: exit code $code"
has out1.txt "THE COMMAND LOG OF THIS MODEL IS M_LOG.JNL:" || fail "first run: the log's name not told"
cmp -s M.JNL as-written || fail "first run: the command file was written"
journalled M_LOG.JNL 1

# Later runs, with the command file there and after it is gone: the same
# log, which then replays the whole model.
nodes MORE.JNL 2
run out2.txt /INTERFACE=LINE /FORCED-EXIT /NAME=M /COMMAND-FILE=MORE
[ "$code" -eq 0 ] || fail "second run: exit code $code"
rm M.JNL
nodes LAST.JNL 3
run out3.txt /INTERFACE=LINE /FORCED-EXIT /NAME=M /COMMAND-FILE=LAST
[ "$code" -eq 0 ] || fail "run without the command file: exit code $code"
has out3.txt "THE COMMAND LOG OF THIS MODEL IS M_LOG.JNL" || fail "run without the command file: the log's name not told"
[ -e M.JNL ] && fail "run without the command file: a second log M.JNL was begun"
journalled M_LOG.JNL 1 2 3
cp M_LOG.JNL REPLAY.JNL
run out4.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=R /COMMAND-FILE=REPLAY
[ "$code" -eq 0 ] || fail "replay: exit code $code"
nodes CHECK.JNL 3
run out5.txt /INTERFACE=LINE /FORCED-EXIT /NAME=R /COMMAND-FILE=CHECK
has out5.txt "NODE      3 ALREADY DEFINED" || fail "the replayed log did not give the whole model"

# A model with its log under its own name keeps it there.
nodes BUILD.JNL 1
run out6.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=P /COMMAND-FILE=BUILD
nodes MORE.JNL 2
run out7.txt /INTERFACE=LINE /FORCED-EXIT /NAME=P /COMMAND-FILE=MORE
[ -e P_LOG.JNL ] && fail "a model's log under its own name moved"
journalled P.JNL 1 2

# Runs that would split a log or write one while reading it: refused, and
# nothing is opened.
refused() {
  local what="$1"
  shift
  printf 'the run before\n' >BELMOKAR.MLG
  rm -f BELMOKAR.MLG.bak
  local before
  before=$(LC_ALL=C ls -l --time-style=+%s.%N --ignore=out.txt --ignore=err.txt)
  "$prog" "$@" </dev/null >out.txt 2>err.txt
  code=$?
  [ "$code" -eq 2 ] || fail "$what: exit code $code"
  has err.txt "NOTHING HAS BEEN OPENED OR CHANGED" || fail "$what: not said on standard error"
  [ "$(cat BELMOKAR.MLG)" = "the run before" ] || fail "$what: the message log changed"
  [ "$(LC_ALL=C ls -l --time-style=+%s.%N --ignore=out.txt --ignore=err.txt)" = "$before" ] || fail "$what: files changed: $(ls)"
  rm BELMOKAR.MLG
}
refused "a model's log (under its own name) as its command file" \
  /INTERFACE=LINE /FORCED-EXIT /NAME=P /COMMAND-FILE=P
has err.txt "THE COMMAND FILE P.JNL IS THE COMMAND LOG OF MODEL P" || fail "own log as command file: reason"
refused "a model's log (NAME_LOG) as its command file" \
  /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=M_LOG
has err.txt "THE COMMAND FILE M_LOG.JNL IS THE COMMAND LOG OF MODEL M" || fail "own NAME_LOG as command file: reason"
nodes Q.JNL 1
nodes Q_LOG.JNL 2
refused "both names taken by command files" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=Q
has err.txt "Q.JNL AND Q_LOG.JNL ARE COMMAND FILES, WHICH ARE ONLY READ" || fail "both names taken: reason"

# READ into a new model Q: the name is refused as one of a model that could
# have no log, and the model before READ stays open.
printf 'WRITE NO-OPTIMIZATION 1\nREAD\n \nQ\n1\n' >READ.JNL
run read.txt /INTERFACE=LINE /FORCED-EXIT /NAME=P /COMMAND-FILE=READ
[ "$code" -eq 2 ] || fail "READ into Q: exit code $code"
has read.txt "THE COMMAND LOG OF MODEL Q HAS NO NAME LEFT:" || fail "READ into Q: not refused"
[ -e Q.MOD ] && fail "READ into Q: a model file Q.MOD was made"
[ "$(cat Q.JNL)" = "$(printf 'NODE 1 1 0 0\nEND\nEND')" ] || fail "READ into Q: the command file Q.JNL changed"
echo "PASS"
