#!/usr/bin/env bash
# Every NO form the usage marks switches its option off and is never taken
# as a value: given alone or after the option, on the command line or in
# an argument file (where the first line wins and the command line wins
# over the file), the run goes on as without the option and /ARGINFO=ALL
# lists the NO form and where it came from. /NOWRITE-SUPERELEMENT writes
# no interface file at EXIT and the new model takes the default number.
source "$(dirname "$0")/common.bash"

printf 'NODE 9 9 0 0\nEND\nEND\n' >DECOY.JNL
printf '[BELMOKAR]\nNAME=DECOY\n' >b.ini
# The commands of every run, on standard input.
printf 'NODE 1 0 0 0\nEND\nEND\n' >stdin.txt

# What each option off leaves behind (the run's exit code was 0).
made_alone() {
  grep -qx ' NODE 1 0.0 0.0 0.0' M.JNL || fail "$1: the commands of standard input were not run"
  has M.JNL "NODE 9" && fail "$1: the decoy was read"
  return 0
}
commands_alone() {
  made_alone "$1"
  has out.txt "COMMAND INPUT FILE" && fail "$1: a command file was opened"
  has out.txt "INPUT FILE FOUND" && fail "$1: an input file was opened"
  return 0
}
no_forced_exit() {
  made_alone "$1"
  has out.txt "PROGRAM EXIT REQUESTED FROM COMMAND LINE" && fail "$1: forced exit"
  has out.txt "TERMINATED BY END-OF-FILE" || fail "$1: the input did not end as without forced exit"
}
no_banner() {
  made_alone "$1"
  has BELMOKAR.MLG "B E L M O K A R" && fail "$1: the banner was written"
  return 0
}
no_argument_file() {
  made_alone "$1"
  [ -e DECOY.MOD ] && fail "$1: the argument file was read"
  return 0
}
no_listing() {
  made_alone "$1"
  has out.txt "/ARGINFO = " && fail "$1: ARGINFO listed with a value"
  # Only an ARGINFO=ALL the file holds raises the level.
  if [ "$2" -le 2 ]; then has out.txt "   from the " && fail "$1: options listed"; fi
  return 0
}
no_interface_file() {
  made_alone "$1"
  has out.txt "PROGRAM EXIT REQUESTED FROM COMMAND LINE" || fail "$1: no EXIT"
  ls T*.FEM >/dev/null 2>&1 && fail "$1: an interface file was written: $(ls T*.FEM)"
  has out.txt "Default super element number is 1" || fail "$1: not the default super element"
  return 0
}

# Places of the NO form: 0 the line, 1 the line after the option, 2 the
# file, 3 the file before the option, 4 the line over the option in the
# file. The listing names the file for 2 and 3.
while read -r name positive extra check; do
  [ "$extra" = - ] && extra=
  for place in 0 1 2 3 4; do
    # An argument file names no other.
    [ "$name" = ARGFILE ] && [ "$place" -ge 2 ] && continue
    what="/NO$name, place $place"
    rm -f M.* DECOY.MOD DECOY.JNL.bak T*.FEM BELMOKAR.MLG* a.ini
    line=()
    [ "$name" = ARGINFO ] || line+=(/ARGINFO=ALL)
    case $place in
      0) line+=("/NO$name") ;;
      1) line+=("$positive" "/NO$name") ;;
      2) printf '[BELMOKAR]\nNO%s\n' "$name" >a.ini ;;
      3) printf '[BELMOKAR]\nNO%s\n%s\n' "$name" "${positive#/}" >a.ini ;;
      4) printf '[BELMOKAR]\n%s\n' "${positive#/}" >a.ini && line+=("/NO$name") ;;
    esac
    [ -e a.ini ] && line+=(/ARGFILE=a.ini)
    # shellcheck disable=SC2086
    "$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M $extra "${line[@]}" <stdin.txt >out.txt 2>err.txt
    code=$?
    keep_log out.txt
    [ "$code" -eq 0 ] || fail "$what: exit code $code: $(cat err.txt)"
    "$check" "$what" "$place"
    [ "$name" = ARGINFO ] && continue
    from="the command line"
    [ "$place" -eq 2 ] || [ "$place" -eq 3 ] && from="the argument file"
    grep -qxF "     /NO$name   from $from" out.txt || fail "$what: not listed as off from $from"
    grep -qF "     /$name = " out.txt && fail "$what: listed with a value"
  done
done <<'ROWS'
COMMAND-FILE /COMMAND-FILE=DECOY - commands_alone
INPUT-FILE /INPUT-FILE=DECOY.JNL - commands_alone
FORCED-EXIT /FORCED-EXIT - no_forced_exit
HEADER /HEADER=SHORT - no_banner
ARGFILE /ARGFILE=b.ini - no_argument_file
ARGINFO /ARGINFO=ALL - no_listing
WRITE-SUPERELEMENT /WRITE-SUPERELEMENT=3 /FORCED-EXIT no_interface_file
COMPANY-NAME /COMPANY-NAME=acme - made_alone
MENUFILE /MENUFILE=menu - made_alone
HELPFILE /HELPFILE=help - made_alone
PROGRAM /PROGRAM=prog - made_alone
VERSION /VERSION=7 - made_alone
MODE /MODE=batch - made_alone
NETDEBUG /NETDEBUG - made_alone
READ-SUPERELEMENT /READ-SUPERELEMENT=4 - made_alone
ROWS

# A number out of its range in the argument file is refused with the
# command line, before the message log is opened or moved.
printf 'the run before\n' >BELMOKAR.MLG
printf 'the run before that\n' >BELMOKAR.MLG.bak
printf '[BELMOKAR]\nWRITE-SUPERELEMENT=0\n' >a.ini
rm -f M.*
"$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M /ARGFILE=a.ini <stdin.txt >out.txt 2>err.txt
code=$?
[ "$code" -eq 2 ] || fail "WRITE-SUPERELEMENT=0 in the file: exit code $code"
has err.txt "/WRITE-SUPERELEMENT=0 is outside 1 to 10000000" || fail "WRITE-SUPERELEMENT=0: $(cat err.txt)"
[ "$(cat BELMOKAR.MLG)" = "the run before" ] || fail "WRITE-SUPERELEMENT=0: the message log was opened"
[ "$(cat BELMOKAR.MLG.bak)" = "the run before that" ] || fail "WRITE-SUPERELEMENT=0: the older log was lost"
[ -e M.MOD ] && fail "WRITE-SUPERELEMENT=0: a model was made"
echo "PASS"
