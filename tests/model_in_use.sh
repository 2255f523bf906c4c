#!/usr/bin/env bash
# One model, one run at a time. While a run has its model open, a second
# run on the same model file (by the same name, as NEW, through a prefix or
# a link) stops before it changes anything, with exit code 1 and the file
# named on standard error: the first run's model file, command log,
# rollback file and message log stay byte for byte as they were, and the
# first run goes on to keep all its work. READ into a model that another
# run holds is refused the same way, and a run in the middle of a READ
# keeps its own model from other runs until the READ is done. A killed
# run leaves no lock: the
# next run opens its model at once and rolls it back.
#
# A run is held at a known point by a shell line of its command file that
# says "held" with the program's process id on the FIFO "held" and then
# waits for a line on its own FIFO; when the program ends, "ended" and its
# exit code follow on "held".
source "$(dirname "$0")/common.bash"

mkfifo held goA goK goX goZ
exec 3<>held 4<>goA 5<>goK 6<>goX 7<>goZ
mkdir runs other

# start_held OUT ARGS...: the program with ARGS in the background until it
# reaches its hold; $held_pid is its process id.
start_held() {
  local out="$1" word
  shift
  # The run and its shell lines get none of the test's FIFO ends: when a
  # failed test has ended, nothing writes to them and the held shell line
  # ends; the end is told without waiting for a reader.
  (
    exec 3>&- 4>&- 5>&- 6>&- 7>&-
    "$prog" "$@" </dev/null >"runs/$out" 2>&1
    echo "ended $?" 1<>held
  ) 2>/dev/null &
  read -r word held_pid <&3
  [ "$word" = held ] || fail "the run ended before its hold: $(cat "runs/$out")"
}

# ended: waits for the end of the held run; $held_code is its exit code.
ended() {
  local word
  read -r word held_code <&3
  [ "$word" = ended ] || fail "no end of the held run"
}

# nodes FIRST LAST Y: a NODE command making nodes FIRST to LAST along x.
nodes() {
  echo "NODE $1 $1 $3 0"
  for ((i = $1 + 1; i <= $2; i++)); do echo "$i $i $3 0"; done
  printf 'END\nEND\n'
}

# The files a run on model M may change, and what lies in the folder.
snapshot() {
  rm -rf snap
  mkdir snap
  cp -p M.MOD M.JNL M.MOD.RBK BELMOKAR.MLG BELMOKAR.MLG.bak snap/
  ls -A >snap/listing
}
unchanged() {
  local f
  for f in M.MOD M.JNL M.MOD.RBK BELMOKAR.MLG BELMOKAR.MLG.bak; do
    cmp -s "$f" "snap/$f" || fail "$1: $f changed"
  done
  ls -A | diff - snap/listing >/dev/null || fail "$1: files made or removed: $(ls -A | diff - snap/listing)"
}

# --- A second run while the first holds the model ----------------------
{
  nodes 1 150 0
  echo '! echo held $PPID >held; read x <goA'
  nodes 151 300 5
} >A.JNL
nodes 1001 1100 9 >MORE.JNL
echo 'an older message log' >BELMOKAR.MLG
ln -s M.MOD L.MOD

start_held a.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=A
snapshot

# Options of the second run | the name it is told by.
cases=(
  "/STATUS=OLD /NAME=M|M.MOD"
  "/STATUS=NEW /NAME=M|M.MOD"
  "/STATUS=OLD /PREFIX=./ /NAME=M|./M.MOD"
  "/STATUS=OLD /NAME=L|L.MOD"
)
for c in "${cases[@]}"; do
  opts="${c%|*}"
  name="${c#*|}"
  # shellcheck disable=SC2086
  "$prog" /INTERFACE=LINE /FORCED-EXIT $opts /COMMAND-FILE=MORE </dev/null >runs/b.out 2>runs/b.err
  code=$?
  [ "$code" -eq 1 ] || fail "$opts: exit code $code"
  grep -qx "      $name" runs/b.err && has runs/b.err "MODEL FILE IN USE: ANOTHER RUN HAS IT OPEN" ||
    fail "$opts: not told on standard error: $(cat runs/b.err)"
  unchanged "$opts"
done

# READ into the held model, from a run in another folder (its own message
# log) where M.MOD is a link to it: refused, and the command file stops.
ln -s ../M.MOD other/M.MOD
printf 'READ\n\nM\n3\n' >other/READM.JNL
(cd other && "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=P /COMMAND-FILE=READM \
  </dev/null >../runs/read.out 2>../runs/read.err)
code=$?
[ "$code" -eq 2 ] || fail "READ into a held model: exit code $code"
grep -qx "      M.MOD" runs/read.err && has runs/read.err "MODEL FILE IN USE: ANOTHER RUN HAS IT OPEN" ||
  fail "READ into a held model: not told: $(cat runs/read.err)"
unchanged "READ into a held model"

# The first run, released, keeps every node it made; its log replays to
# the same model file.
echo go >&4
ended
[ "$held_code" -eq 0 ] || fail "first run: exit code $held_code: $(cat runs/a.txt)"
cp M.JNL REPLAY.JNL
run runs/replay.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=R /COMMAND-FILE=REPLAY
[ "$code" -eq 0 ] || fail "replay: exit code $code"
cmp -s M.MOD R.MOD || fail "the log does not replay to the model: $(cmp M.MOD R.MOD)"
printf 'WRITE NO-OPTIMIZATION 1\n' >COUNT.JNL
run runs/count.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=COUNT
[ "$code" -eq 0 ] || fail "count run: exit code $code"
[ "$(grep -c '^GCOORD' T1.FEM)" -eq 300 ] || fail "the first run's model lost nodes"

# --- A killed run leaves no lock behind ------------------------------------
{
  nodes 1 50 0
  echo '! echo held $PPID >held; read x <goK'
  nodes 51 60 5
} >K.JNL
start_held k.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=K /COMMAND-FILE=K
: >NONE.JNL
kill -KILL "$held_pid"
ended
[ "$held_code" -eq 137 ] || fail "the held run was not killed: $held_code"
echo go >&5 # the killed run's shell line ends too
run runs/k2.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=K /COMMAND-FILE=NONE
[ "$code" -eq 0 ] || fail "run after the killed one: exit code $code"
has runs/k2.txt "IN USE" && fail "the killed run's model is still in use"
has runs/k2.txt "MODEL FILE ROLLED BACK TO ITS LAST SAVE POINT" || fail "no rollback after the kill"

# --- A run in the middle of READ keeps its model ------------------------------
# READ has closed model X and made the new model N when the hold is reached
# (the shell line comes before the super-element number); no interface file
# T3.FEM is there, so READ fails and X is open again.
{
  nodes 1 20 0
  printf 'READ\n\nN\n'
  echo '! echo held $PPID >held; read x <goX'
  echo 3
} >X.JNL
start_held x.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=X /COMMAND-FILE=X
for m in X N; do
  "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=$m /COMMAND-FILE=NONE </dev/null \
    >runs/y.out 2>runs/y.err
  code=$?
  [ "$code" -eq 1 ] || fail "$m during READ: exit code $code"
  grep -qx "      $m.MOD" runs/y.err || fail "$m during READ: not told: $(cat runs/y.err)"
done
echo go >&6
ended
[ "$held_code" -eq 2 ] || fail "run with the failed READ: exit code $held_code"
has runs/x.txt "NOTHING HAS BEEN READ. THE MODEL IS AS BEFORE READ:" || fail "X not open again after READ"
[ -e N.MOD ] && fail "the new model of the failed READ is left"
run runs/x2.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=X /COMMAND-FILE=NONE
[ "$code" -eq 0 ] || fail "X after READ: exit code $code"

# A READ that is done gives the model before it free: held after a READ of
# T1.FEM (written above) into ZN, the run has ZN and not Z.
{
  nodes 1 5 0
  printf 'READ\n\nZN\n1\n'
  echo '! echo held $PPID >held; read x <goZ'
} >Z.JNL
start_held z.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=Z /COMMAND-FILE=Z
"$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=ZN /COMMAND-FILE=NONE </dev/null >runs/y.out 2>runs/y.err
code=$?
[ "$code" -eq 1 ] || fail "the model READ made is not held: exit code $code"
"$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=Z /COMMAND-FILE=NONE </dev/null >runs/y.out 2>runs/y.err
code=$?
[ "$code" -eq 0 ] || fail "the model before a READ done is still held: exit code $code: $(cat runs/y.err)"
echo go >&7
ended
[ "$held_code" -eq 0 ] || fail "run with the READ: exit code $held_code: $(cat runs/z.txt)"
echo "PASS"
