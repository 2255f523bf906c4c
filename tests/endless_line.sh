#!/usr/bin/env bash
# A line of commands that runs on for millions of characters, or never
# ends (/dev/zero, "yes | tr -d '\n'"), is taken in no further than its
# 513th character. From a file, a pipe or standard input the run stops
# there with the stop report (the line counted right), saves the model and
# ends with exit code 2, holding no more memory than a run stopped by a
# short line too long. At a terminal the rest of the line is passed over,
# the line refused, and the session goes on. An argument file's endless
# line is refused too.
source "$(dirname "$0")/common.bash"
# The run at the end of a pipeline sets the variables of this shell.
shopt -s lastpipe

command -v python3 >/dev/null || fail "python3 is needed to watch the memory of a run"

commands=$'NODE 1 0 0 0\nEND\nEND\n'

# measured LABEL LIMIT ARGS...: a run into a new model M with ARGS, under a
# watch that kills it when it holds more than LIMIT kB (0: no limit); its
# standard output in LABEL.txt, standard error in err-LABEL.txt, its peak
# in $peak (or why it was killed), the exit code in $code.
measured() {
  local label="$1" limit="$2"
  shift 2
  rm -f M.* BELMOKAR.MLG
  python3 "$here/memory_bound.py" "$limit" peak.txt "$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M "$@" \
    >"$label.txt" 2>"err-$label.txt"
  code=$?
  peak=$(cat peak.txt)
  keep_log "$label.txt"
}

# The yardstick: the same stop at a line of 620 characters.
{ printf '%s' "$commands"; printf 'NODE 2%612s7\n' ''; } | measured short 0
[ "$code" -eq 2 ] || fail "short line too long: exit code $code"
has err-short.txt "READING OF COMMAND INPUT FILE STOPPED: A LINE IS TOO LONG" || fail "short line: no stop report"
[[ "$peak" =~ ^[0-9]+$ ]] || fail "short line: no peak: $peak"
# A run that held a line of 50 million characters would pass this by far.
limit=$((peak + 32 * 1024))

# A file whose fourth line is 100 million NUL bytes (a hole), a line after.
{ printf '%s' "$commands"; } >Z.TXT
truncate -s +100000000 Z.TXT
printf '\nNODE 2 1 0 0\n' >>Z.TXT

# stopped LABEL FILE WHERE: the run LABEL stopped at the long line with the
# report naming FILE and WHERE, within the memory of the yardstick.
stopped() {
  local err="err-$1.txt"
  [ "$code" -eq 2 ] || fail "$1: exit code $code (peak: $peak)"
  [[ "$peak" =~ ^[0-9]+$ ]] && [ "$peak" -le "$limit" ] || fail "$1: memory $peak kB, more than $limit kB"
  has "$err" "LINE LONGER THAN 512 CHARACTERS NOT READ:" || fail "$1: the line not refused"
  has "$err" "READING OF COMMAND INPUT FILE STOPPED: A LINE IS TOO LONG" || fail "$1: no stop report"
  has "$err" "FILE: $2" || fail "$1: the input not named $2"
  has "$err" "$3" || fail "$1: the line not told as \"$3\""
  tail -n 2 M.JNL | head -n 1 | grep -q '^%% CLOSED DATE: ' || fail "$1: the model not saved"
}

{ printf '%s' "$commands"; head -c 100000000 /dev/zero; } | measured pipe-zeros "$limit"
stopped pipe-zeros "STANDARD INPUT" "LINE 4; WHAT FOLLOWS IT NOT READ"
grep -q '^ NODE 1 0.0 0.0 0.0$' M.JNL || fail "pipe-zeros: the command before the line lost"

{ printf '%s' "$commands"; yes | tr -d '\n' | head -c 50000000; } | measured pipe-letters "$limit"
stopped pipe-letters "STANDARD INPUT" "LINE 4; WHAT FOLLOWS IT NOT READ"
has err-pipe-letters.txt "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy ..." || fail "pipe-letters: the line's start not shown"

measured standard-input "$limit" </dev/zero
stopped standard-input "STANDARD INPUT" "LINE 1; WHAT FOLLOWS IT NOT READ"

measured input-file "$limit" /INPUT-FILE=Z.TXT </dev/null
stopped input-file "Z.TXT" "LINE 4; 1 LINE AFTER IT NOT READ"
grep -q '^ NODE 2' M.JNL && fail "input-file: the line after the long one was run"

measured command-file "$limit" /FORCED-EXIT /COMMAND-FILE=/dev/zero </dev/null
stopped command-file "/dev/zero" "LINE 1; WHAT FOLLOWS IT NOT READ"

measured input-pipe "$limit" /INPUT-FILE=<(printf '%s' "$commands"; yes | tr -d '\n') </dev/null
stopped input-pipe "/dev/fd/" "LINE 4; WHAT FOLLOWS IT NOT READ"

# No character after the 513th is waited for: the writer gives the line's
# first 513 and then waits, without ending the line or the pipe, until the
# run has told the stop.
rm -f M.* BELMOKAR.MLG seen.txt
{
  printf '%s' "$commands"
  printf '%513s' '' | tr ' ' y
  wait_for err-held.txt "READING OF COMMAND INPUT FILE STOPPED: A LINE IS TOO LONG" && : >seen.txt
} | "$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M >held.txt 2>err-held.txt
code=$?
[ -e seen.txt ] || fail "held: the run waited for more of the line (exit code $code)"
[ "$code" -eq 2 ] || fail "held: exit code $code"
has err-held.txt "LINE 4; WHAT FOLLOWS IT NOT READ" || fail "held: the line not told"

# An argument file is read no further than its first line too long: the
# run is refused before anything is opened.
measured argument-file "$limit" /ARGFILE=/dev/zero </dev/null
[ "$code" -eq 2 ] || fail "argument-file: exit code $code (peak: $peak)"
[[ "$peak" =~ ^[0-9]+$ ]] && [ "$peak" -le "$limit" ] || fail "argument-file: memory $peak kB, more than $limit kB"
has err-argument-file.txt "argument file /dev/zero, line 1: longer than 4096 characters" ||
  fail "argument-file: the line not refused"
[ -e M.MOD ] && fail "argument-file: the model was made"

# At a terminal (a pseudo-terminal) the line is refused whole: what stands
# beyond its 513th character is never read as a line of its own.
long="NODE 9 9 0 0$(printf '%600s' '')NODE 8 8 0 0"
rm -f M.* BELMOKAR.MLG
printf '%s\n' "expect  #" "type $long" "expect LINE LONGER THAN 512 CHARACTERS NOT READ" "expect  #" \
  "type NODE 1 0 0 0" "expect NODE NUMBER? /2/ " "type END" "expect NODE? " "type END" "expect  #" "type EXIT" |
  python3 "$here/terminal_session.py" "$hang_bound" terminal.txt "$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M \
    >driver.txt 2>&1
code=$?
[ "$code" -eq 125 ] && fail "terminal: $(cat driver.txt)"
keep_log terminal.txt
[ "$code" -eq 0 ] || fail "terminal: exit code $code"
has terminal.txt "STOPPED" && fail "terminal: the session was stopped"
[ "$(grep -v '^%' M.JNL)" = $' NODE 1 0.0 0.0 0.0\n END\n END' ] || fail "terminal: the log holds $(cat M.JNL)"
echo "PASS"
