#!/usr/bin/env bash
# The README's "Running your own command file" followed word for word in a
# fresh folder: the printf that makes the command file and the command line
# that runs it. The command file has the name the model's command log would
# have; it must come out of the run as it went in, twice over, while the
# model gets its two nodes and its log goes beside it under another name.
source "$(dirname "$0")/common.bash"

readme="$here/../README.md"
recipe_file="printf 'NODE 1 0 0 0; 2 10 0 0\nEND\nEND\n' > MYJACKET.JNL"
recipe_run='build/belmokar /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=MYJACKET \'
recipe_run2='        /COMMAND-FILE=MYJACKET </dev/null'
# The lines below are the README's own; the test fails when they drift.
grep -qxF "    $recipe_file" "$readme" || fail "the README no longer makes the command file so"
grep -qxF "    $recipe_run" "$readme" || fail "the README no longer runs the program so"
grep -qxF "$recipe_run2" "$readme" || fail "the README no longer names the command file so"

mkdir build
ln -s "$prog" build/belmokar
eval "$recipe_file"
cp MYJACKET.JNL as-written.JNL

for round in 1 2; do
  rm -f BELMOKAR.MLG
  build/belmokar /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=MYJACKET \
    /COMMAND-FILE=MYJACKET </dev/null >out.txt 2>err.txt
  code=$?
  keep_log out.txt
  [ "$code" -eq 0 ] || fail "run $round: exit code $code"
  cmp -s MYJACKET.JNL as-written.JNL || fail "run $round: the command file was changed"
  [ -e MYJACKET.JNL.bak ] && fail "run $round: the command file was pushed aside"
  has BELMOKAR.MLG "READING COMMAND INPUT FILE: MYJACKET.JNL" || fail "run $round: command file not read"
  has BELMOKAR.MLG "THE COMMAND LOG OF THIS MODEL IS MYJACKET_LOG.JNL" || fail "run $round: the log's name not told"
  [ -s err.txt ] && fail "run $round: standard error not empty: $(cat err.txt)"
  [ -s MYJACKET.MOD ] || fail "run $round: no model file"
  # The log: the two nodes in full words, opened and closed.
  grep -qx ' NODE 1 0.0 0.0 0.0' MYJACKET_LOG.JNL || fail "run $round: node 1 not journalled"
  grep -qx ' 2 10.0 0.0 0.0' MYJACKET_LOG.JNL || fail "run $round: node 2 not journalled"
  tail -n 2 MYJACKET_LOG.JNL | head -n 1 | grep -q '^%% CLOSED DATE: ' || fail "run $round: log not closed"
done
# The second run made the model anew; its log of that run replaced the first.
[ -f MYJACKET_LOG.JNL.bak ] || fail "the first run's log was not kept as .bak"

# The model holds both nodes: a reopening refuses each as defined. Its log
# is still not the command file, which no run names now.
for n in 1 2; do
  printf 'NODE %s 7 7 7\nEND\nEND\n' "$n" >CHECK.JNL
  run check.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=MYJACKET /COMMAND-FILE=CHECK
  has check.txt "NODE      $n ALREADY DEFINED" || fail "the model has no node $n"
done
cmp -s MYJACKET.JNL as-written.JNL || fail "a reopening changed the command file"
echo "PASS"
