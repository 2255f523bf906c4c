#!/usr/bin/env bash
# Runs building a large model, a new one and then the same one reopened
# again and again, killed outright (SIGKILL) at random moments. Every
# reopening succeeds: it reports the save point it rolled the model back to
# (a line of the command log) and the command lines after it, and the model
# then holds exactly the nodes of the log's lines up to that save point.
# The nodes are counted on a copy of the files, by DELETE UNCONNECTED-NODES,
# which reports how many it deleted: no node here has an element.
source "$(dirname "$0")/common.bash"

RANDOM=4711
printf 'DELETE UNCONNECTED-NODES\n' >COUNT.JNL

# build_file R: NODE commands of 100 items each, node numbers from R*100000+1.
build_file() {
  awk -v r="$1" 'BEGIN {
    n = r * 100000 + 1
    for (b = 0; b < 400; b++) {
      print "NODE"
      for (k = 0; k < 100; k++) { printf "%d %d.0 %d.0 0.0\n", n, n % 1000, b; n++ }
      print "END"; print "END"
    }
  }' >BUILD.JNL
}

# The node item lines of log lines FROM..TO.
node_lines() { sed -n "$1,$2p" M.JNL | grep -cE '^ (NODE )?[0-9]+ ' || true; }

expected=0
beyond_opening=0
for round in 0 1 2 3 4 5; do
  build_file "$round"
  status=OLD
  [ "$round" -eq 0 ] && status=NEW
  rm -f BELMOKAR.MLG
  "$prog" /INTERFACE=LINE /STATUS=$status /NAME=M /COMMAND-FILE=BUILD </dev/null >"build$round.txt" 2>&1 &
  pid=$!
  # A random moment from a few tenths of a second to some seconds in; in
  # every other round only once this run has journalled 3,000 nodes, which
  # takes longer than the two seconds between save points.
  if [ $((round % 2)) -eq 1 ]; then
    for i in $(seq 1 1200); do
      [ "$(sed -n '/^%% OPENED DATE: /h; //!H; ${x; p}' M.JNL | grep -cE '^ (NODE )?[0-9]+ ')" -ge 3000 ] && break
      sleep 0.05
    done
  fi
  sleep "$((RANDOM % 3)).$((RANDOM % 10))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  # This run's lines of the log begin at its opening.
  start=$(grep -n '^%% OPENED DATE: ' M.JNL | tail -n 1 | cut -d: -f1)

  rm -rf check && mkdir check && cp M.* COUNT.JNL check/
  (cd check && "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=COUNT \
    </dev/null >out.txt 2>&1; echo "$?" >code.txt; cat BELMOKAR.MLG >>out.txt)
  [ "$(cat check/code.txt)" -eq 0 ] || fail "round $round: reopening ended with $(cat check/code.txt)"
  has check/out.txt "MODEL FILE ROLLED BACK TO ITS LAST SAVE POINT" || fail "round $round: no rollback reported"
  line=$(grep -o 'AT LINE *[0-9]* OF THE LOG' check/out.txt | head -n 1 | grep -o '[0-9][0-9]*')
  lost=$(grep -o 'NOT IN THE MODEL: *[0-9]*' check/out.txt | head -n 1 | grep -o '[0-9][0-9]*')
  total=$(wc -l <M.JNL)
  [ $((total - line)) -ge "$lost" ] || fail "round $round: more lines reported lost than follow the save point"
  if [ "$line" -ge "$start" ]; then
    expected=$((expected + $(node_lines "$start" "$line")))
    [ "$line" -gt $((start + 10)) ] && beyond_opening=$((beyond_opening + 1))
  fi
  counted=$(grep -o '[0-9]* nodes deleted' check/out.txt | head -n 1 | grep -o '[0-9]*' || echo 0)
  [ "$counted" -eq "$expected" ] ||
    fail "round $round: $counted nodes in the model, $expected in the log up to line $line"
done
[ "$beyond_opening" -ge 3 ] || fail "too few runs got past a save point after their opening"
echo "PASS"
