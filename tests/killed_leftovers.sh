#!/usr/bin/env bash
# What a run killed in the middle of a command leaves behind, and what the
# next run in the folder does with it. A print file, a plot file or an
# interface file being written stands under a temporary name only, which
# the next run removes (and names); the file's own name is left as it was.
# A model file that READ was filling is removed, and said so, when its
# name is asked for again: a second READ into that name works, and an
# opening of it finds no model instead of an empty one. The files of a run
# that is still going are never touched.
#
# Each run is stopped at a known point: a "!" line of its command file
# tells the test (the fifo "hook") and waits for its word (the fifo
# "gate"), with the file in question begun.
source "$(dirname "$0")/common.bash"

mkfifo hook gate
# Both held open by the test, read and write: no open of them waits, and
# what is written stays until it is read.
exec 7<>hook 8<>gate
hook_line='! echo at-hook >hook; read word <gate'

# A run left at its hook when the test ends (a failed check) is killed,
# and its hook's shell let go.
pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null && echo go >&8; cd /; rm -rf "$work"' EXIT

# start_at_hook NAME OUT STATUS [PREFIX]: runs RUN.JNL into model NAME
# (/STATUS STATUS, /PREFIX PREFIX when given) in the background and returns
# once it stands at its hook line; $pid is the program's process.
start_at_hook() {
  (
    (
      echo "$BASHPID" >run.pid
      exec "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS="$3" /NAME="$1" ${4:+/PREFIX="$4"} /COMMAND-FILE=RUN \
        </dev/null >"$2" 2>&1
    ) &
    wait $! 2>/dev/null
    echo "ended $?" 1<>hook
  ) &
  local said
  read -r said <&7
  [ "$said" = at-hook ] || fail "the run ended before its hook: $said ($(tail -n 5 "$2"))"
  pid=$(cat run.pid)
}
# Lets the run go on from its hook to its next one.
next_hook() {
  echo go >&8
  local said
  read -r said <&7
  [ "$said" = at-hook ] || { pid=""; fail "the run ended before its next hook: $said"; }
}
# Kills the run at its hook; the hook's shell, left behind, is let go.
kill_at_hook() {
  kill -KILL "$pid"
  pid=""
  echo go >&8
  local ended
  read -r ended <&7
}
# Lets the run go on from its hook to its end; its exit code in $code.
release_hook() {
  pid=""
  echo go >&8
  local ended
  read -r ended code <&7
}

# Commands of a model of 2,000 nodes, whose coordinates fill some hundred
# kilobytes of print file: much more than is buffered before it is written.
many_nodes() {
  echo "NODE 1 0 0 0"
  for n in $(seq 2 2000); do echo "$n $n 0 0"; done
  printf 'END\nEND\n'
}

# The interface file T1.FEM: two nodes, then the records of UNKNOWN (a
# count of records of a kind READ does not know: it warns of each).
interface_file() {
  {
    echo "IDENT     1.00000000E+00  1.00000000E+00  3.00000000E+00  0.00000000E+00"
    echo "GNODE     1.00000000E+01  1.00000000E+00  6.00000000E+00  1.23456000E+05"
    echo "GNODE     2.00000000E+01  2.00000000E+00  6.00000000E+00  1.23456000E+05"
    echo "GCOORD    1.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00"
    echo "GCOORD    2.00000000E+00  1.00000000E+01  0.00000000E+00  0.00000000E+00"
    for _ in $(seq 1 "$1"); do
      echo "ZZZZ      1.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00"
    done
    echo "IEND      0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00"
  } >T1.FEM
}

: >NONE.JNL
# next_run OUT [PREFIX]: a run of another model in the folder (or in the
# folder of PREFIX), which does nothing.
next_run() { run "$1" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=OTHER ${2:+/PREFIX="$2"} /COMMAND-FILE=NONE; }

# --- the cases: a file begun at the hook, killed there ----------------------
# case: what the run does (a function writing RUN.JNL: a first hook before
# the file is begun, a second one in the middle of it), the temporary file
# it leaves, the file of that name that must stay as it was at the first
# hook (or absent), and the folder of the model ("." the current one; any
# other is given as /PREFIX to the run and to the next run).
print_new() {
  many_nodes
  printf 'SET PRINT DESTINATION FILE\nEND\nEND\n%s\n' "$hook_line"
  printf 'PRINT NODE COORDINATE ALL\n%s\nEND\nEND\n' "$hook_line"
}
# The second PRINT continues the print file of the first.
print_append() {
  many_nodes
  printf 'SET PRINT DESTINATION FILE\nEND\nEND\nPRINT STATUS YES\nEND\n%s\n' "$hook_line"
  printf 'PRINT NODE COORDINATE ALL\n%s\nEND\nEND\n' "$hook_line"
}
plot() {
  legs_and_frame
  printf 'END\nEND\nDISPLAY ELEMENT ALL\n%s\n' "$hook_line"
  echo "PLOT ALL NO NO NONE NONE NONE NONE JACKET ' ' ' ' ' ' A4-OR-LETTER"
  echo "$hook_line"
}
cases=(
  "print_new     .M.LIS.*-1.blmtmp  M.LIS  ."
  "print_append  .M.LIS.*-1.blmtmp  M.LIS  ."
  "plot          .M.PLO.*-1.blmtmp  M.PLO  ."
  "plot          .M.PLO.*-1.blmtmp  M.PLO  elsewhere"
)
mkdir elsewhere
for c in "${cases[@]}"; do
  read -r what temp final folder <<<"$c"
  prefix=""
  [ "$folder" = . ] || prefix="$folder/"
  what_in="$what-$folder"
  temp="$prefix$temp"
  final="$prefix$final"
  rm -f M.* OTHER.* .M.* ./*.bak elsewhere/* elsewhere/.M.*
  # An older print file, which a print file started anew would keep as .bak.
  [ "$what" = print_new ] && echo "AN OLDER PRINT FILE" >M.LIS
  "$what" >RUN.JNL
  start_at_hook M "$what_in.txt" NEW "$prefix"
  before=$(cat "$final" 2>/dev/null || echo none)
  next_hook
  kill_at_hook
  [ "$(cat "$final" 2>/dev/null || echo none)" = "$before" ] || fail "$what_in: $final changed by the killed run"
  [ "$what" = print_new ] && { [ "$(cat M.LIS)" = "AN OLDER PRINT FILE" ] || fail "$what_in: the older print file is gone"; }
  # shellcheck disable=SC2086
  left=$(ls -A $temp 2>/dev/null)
  [ -n "$left" ] || fail "$what_in: no temporary file at the kill: $(ls -A . elsewhere)"
  next_run "next-$what_in.txt" "$prefix"
  [ "$code" -eq 0 ] || fail "$what_in: the next run ended with exit code $code"
  [ ! -e "$left" ] || fail "$what_in: $left left by the next run"
  grep -A1 -F "REMOVED, LEFT BY A RUN THAT DID NOT END:" "next-$what_in.txt" | grep -qF "$left" ||
    fail "$what_in: the removal of $left not said"
  has "next-$what_in.txt" "NOT REMOVED" && fail "$what_in: a file not removed said where all were"
done

# --- an interface file: the name a killed WRITE leaves -----------------------
# No point of WRITE waits; a process that wrote the file and has ended
# stands in for the killed run.
rm -f M.* OTHER.*
sh -c 'echo "IDENT     1.0" >.T1.FEM.$$-1.blmtmp'
left=$(ls -A .T1.FEM.*-1.blmtmp)
next_run next-write.txt
[ "$code" -eq 0 ] || fail "write: the next run ended with exit code $code"
[ ! -e "$left" ] || fail "write: $left left by the next run"

# --- only the program's own form is swept -----------------------------------
# A user's files named like temporaries, whatever number they hold, stay in
# the current folder and in the model's; a dead process's files of the
# program's form (a temporary model file and its rollback file) go, and are
# named; one of another user is named, not removed.
rm -f M.* OTHER.* elsewhere/*
sh -c 'exit 0' &
ended=$!
wait "$ended"
users=(report.20261218.tmp notes.99999.tmp "notes.$ended.tmp" .x.123.tmp "T1.FEM.$ended.tmp" "T1.FEM.bak.$ended.tmp")
private=(".NEW.MOD.$ended-1.blmtmp" ".NEW.MOD.$ended-1.blmtmp.RBK")
for dir in . elsewhere; do
  for f in "${users[@]}"; do echo "the user's" >"$dir/$f"; done
  for f in "${private[@]}"; do echo "left" >"$dir/$f"; done
done
theirs=""
if [ "$(id -u)" -eq 0 ]; then
  theirs=".T1.FEM.$ended-1.blmtmp"
  echo "theirs" >"elsewhere/$theirs"
  chown 65534:65534 "elsewhere/$theirs"
fi
next_run next-users.txt elsewhere/
[ "$code" -eq 0 ] || fail "users: the next run ended with exit code $code"
# said_after HEADER LINE: LINE (blanks before it aside) follows HEADER.
said_after() {
  awk -v head="$1" -v line="$2" '
    index($0, head) { inside = 1; next }
    inside && /^ *$/ { inside = 0 }
    inside { sub(/^ +/, ""); if ($0 == line) found = 1 }
    END { exit !found }' next-users.txt
}
for prefix in "" elsewhere/; do
  for f in "${users[@]}"; do
    [ "$(cat "$prefix$f" 2>/dev/null)" = "the user's" ] || fail "users: the user's $prefix$f was removed"
    has next-users.txt "$prefix$f" && fail "users: the user's $prefix$f was named"
  done
  for f in "${private[@]}"; do
    [ ! -e "$prefix$f" ] || fail "users: $prefix$f left"
    said_after "REMOVED, LEFT BY A RUN THAT DID NOT END:" "$prefix$f" || fail "users: the removal of $prefix$f not said"
  done
done
if [ -n "$theirs" ]; then
  # One folder keeps a file: each such header names it (the message log
  # repeats both).
  [ "$(grep -cF "NOT REMOVED:" next-users.txt)" -eq "$(grep -cF "IT IS ANOTHER USER'S FILE" next-users.txt)" ] ||
    fail "users: a folder that keeps nothing said to keep a file"
  [ "$(cat "elsewhere/$theirs")" = theirs ] || fail "users: another user's leftover was removed"
  said_after "LEFT BY A RUN THAT DID NOT END, NOT REMOVED:" "elsewhere/$theirs" ||
    fail "users: another user's leftover not named"
  has next-users.txt "IT IS ANOTHER USER'S FILE" || fail "users: why another user's leftover stays not said"
else
  has next-users.txt "NOT REMOVED" && fail "users: a file not removed said where all were"
  echo "NOTE: not the superuser: another user's leftover is not tried"
fi

# --- READ killed while it asks the super element, and while it reads ---------
# The first READ stops after the new model file is made; the second after
# its first save point, with the file half read: the warnings of the
# records it does not know fill the pipe of its standard output, which the
# test stops reading at the first of them.
interface_file 3000
rm -f M.* NEW.* OTHER.*
printf 'NODE 5 1 2 3\nEND\nEND\nREAD\n \nNEW\n%s\n1\n' "$hook_line" >RUN.JNL
start_at_hook M read-asking.txt NEW
kill_at_hook
[ ! -e NEW.MOD ] && ls -A | grep -q '^\.NEW\.MOD\.' || fail "read: the model being made is not private: $(ls -A)"
printf 'READ\n \nNEW\n1\n' >AGAIN.JNL
run again.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=AGAIN
[ "$code" -eq 0 ] || fail "read again into the name of the unfinished model: exit code $code"
has again.txt "2 NODES READ" || fail "read again: the file was not read"
grep -A3 -F "REMOVED, LEFT BY A RUN THAT DID NOT END:" again.txt | grep -qF ".NEW.MOD." ||
  fail "read again: the removal not said"

rm -f M.* NEW.* OTHER.*
printf 'NODE 5 1 2 3\nEND\nEND\nREAD\n \nNEW\n1\n' >RUN.JNL
# The log of a model NEW whose model file has gone: the READ begins its
# log under a private name, and the old one is at its name as it was.
printf '%%%%\n%%%% OPENED DATE: 01-JAN-2020  10:00:00\n%%%%\n NODE 7 0.0 0.0 0.0\n END\n END\n' >NEW.JNL
cp NEW.JNL old-log
mkfifo terminal
"$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RUN </dev/null >terminal 2>reading-err.txt &
reading=$!
exec 5<terminal
while read -r line <&5; do
  echo "$line" >>reading.txt
  case $line in *"UNKNOWN IDENTIFIER"*) break ;; esac
done
kill -KILL "$reading"
wait "$reading" 2>/dev/null
exec 5<&-
has reading.txt "UNKNOWN IDENTIFIER" || fail "read: the reading never began"
[ ! -e NEW.MOD ] || fail "read: a model file at the name at the kill"
cmp -s NEW.JNL old-log && [ ! -e NEW.JNL.bak ] || fail "read: the old log not at its name at the kill: $(ls -A)"
run opened.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=NEW /COMMAND-FILE=NONE
[ "$code" -eq 1 ] || fail "the unfinished model opened, exit code $code"
has opened.txt "FILE NOT FOUND" || fail "the missing model not refused"
[ ! -e NEW.MOD ] && [ ! -e NEW.MOD.RBK ] || fail "the unfinished model left: $(ls -A)"
cmp -s NEW.JNL old-log && [ ! -e NEW.JNL.bak ] || fail "the old log is not as it was: $(ls -A)"
ls NEW.MOD.*.READ >/dev/null 2>&1 && fail "its mark left: $(ls -A)"

# --- a live run's files are left alone ---------------------------------------
# At the hook the run has a plot file and a print file under temporary
# names; another run in the folder leaves them, and the run ends well.
rm -f M.* NEW.* OTHER.* .M.*
{
  plot | grep -vF "$hook_line"
  printf 'SET PRINT DESTINATION FILE\nEND\nEND\nPRINT STATUS YES\n%s\nEND\n' "$hook_line"
} >RUN.JNL
start_at_hook M live.txt NEW
live=$(ls -A .M.LIS.*.blmtmp .M.PLO.*.blmtmp)
[ "$(echo "$live" | wc -l)" -eq 2 ] || fail "live: not two temporary files: $live"
next_run next-live.txt
[ "$code" -eq 0 ] || fail "live: the other run ended with exit code $code"
for f in $live; do [ -e "$f" ] || fail "live: $f of a live run removed"; done
release_hook
[ "$code" -eq 0 ] || fail "live: exit code $code"
[ -s M.LIS ] && [ -s M.PLO ] || fail "live: the files did not get their names: $(ls -A)"
ls -A | grep -q '\.blmtmp$' && fail "live: temporary files left: $(ls -A)"

# A READ into a model that a live run is reading into is refused.
printf 'NODE 5 1 2 3\nEND\nEND\nREAD\n \nNEW\n%s\n1\n' "$hook_line" >RUN.JNL
start_at_hook M live-read.txt NEW
printf 'READ\n \nNEW\n1\n' >AGAIN.JNL
run refused.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=OTHER /COMMAND-FILE=AGAIN
grep -A1 -E "MODEL FILE IN USE|FILE ALREADY EXISTS" refused.txt | grep -qF "NEW.MOD" ||
  fail "live read: the model being made was not refused"
has refused.txt "REMOVED, LEFT BY" && fail "live read: the model being made was taken for a leftover"
release_hook
[ "$code" -eq 0 ] || fail "live read: exit code $code"
ls NEW.MOD.*.READ >/dev/null 2>&1 && fail "live read: its mark left: $(ls -A)"
echo "PASS"
