#!/usr/bin/env bash
# Options from an argument file take effect as on the command line: each
# option given on the command line, in the file, or in both (the file then
# holding other values) makes the same files and the same run. The command
# line wins over the file; the program's own defaults (model BELMOKAR, an
# old model) give way to the file. The file is judged as strictly as the
# command line: a wrong option in it stops the run with exit code 2 before
# anything is made. /ARGINFO=ALL lists every option in force and where it
# came from.
source "$(dirname "$0")/common.bash"

# fresh: the folder every run starts from.
fresh() {
  rm -rf -- ./*
  printf 'NODE 1 0 0 0\nEND\nEND\n' >RUN.JNL
  printf 'NODE 2 10 0 0\nEND\nEND\n' >RUN2.JNL
  printf 'NODE 9 90 0 0\nEND\nEND\n' >DECOY.JNL
  mkdir sub other
}
fresh
start=$(LC_ALL=C ls -R)

# Files a run made, as "ls -R" shows them, without the test's own.
made() { LC_ALL=C ls -R | grep -v -e '^out\.txt$' -e '^err\.txt$' -e '^a\.ini$'; }

# argument_file LINE...: a.ini holds LINE... in section [BELMOKAR], after
# lines of other sections that must not count.
argument_file() {
  {
    printf '[OTHER]\n/NAME=ELSEWHERE\n[BELMOKAR]\n'
    printf '%s\n' "$@"
  } >a.ini
}

# Checks of one row, on the run just made (exit code in $code, standard
# output in out.txt); each names the files the run must have made.
model_named() {
  [ "$code" -eq 0 ] || fail "$1: exit code $code"
  [ "$(made)" = "$(printf '.:\nBELMOKAR.MLG\nDECOY.JNL\nFROMARG.JNL\nFROMARG.MOD\nRUN.JNL\nRUN2.JNL\nother\nsub\n\n./other:\n\n./sub:')" ] ||
    fail "$1: files made: $(made)"
}
prefixed() {
  [ "$code" -eq 0 ] || fail "$1: exit code $code"
  [ "$(made)" = "$(printf '.:\nBELMOKAR.MLG\nDECOY.JNL\nRUN.JNL\nRUN2.JNL\nother\nsub\n\n./other:\n\n./sub:\nPR6.JNL\nPR6.MOD')" ] ||
    fail "$1: files made: $(made)"
}
commands_read() {
  [ "$code" -eq 0 ] || fail "$1: exit code $code (the run did not stop at the end of its command file)"
  has out.txt "PROGRAM EXIT REQUESTED FROM COMMAND LINE" || fail "$1: no forced exit"
  grep -qx ' NODE 2 10.0 0.0 0.0' CF.JNL || fail "$1: RUN2 was not read"
  grep -q 'NODE 9' CF.JNL && fail "$1: DECOY was read"
  return 0
}
interface_written() {
  [ "$code" -eq 0 ] || fail "$1: exit code $code"
  [ -s T6.FEM ] || fail "$1: no T6.FEM"
  [ -e T7.FEM ] && fail "$1: T7.FEM written"
  return 0
}
no_banner() {
  [ "$code" -eq 0 ] || fail "$1: exit code $code"
  has BELMOKAR.MLG "B E L M O K A R" && fail "$1: the banner was written"
  return 0
}

# row CHECK FIXED TESTED DECOY: runs the program four times with the
# options FIXED on the command line and the options TESTED (words split at
# blanks) on the command line, in the argument file (a line each, without
# their "/", which an option may leave out), in the argument file on one
# line (the first with its "/", the others without), and on the command
# line with DECOY in the file; CHECK judges each run, made in a fresh
# folder.
row() {
  local check="$1" fixed="$2" tested="$3" decoy="$4" where
  for where in line file one-line both; do
    fresh
    case $where in
      line)
        argument_file
        run out.txt $fixed $tested /ARGFILE=a.ini
        ;;
      file)
        # shellcheck disable=SC2086
        argument_file $(printf '%s\n' $tested | sed 's|^/||')
        run out.txt $fixed /ARGFILE=a.ini
        ;;
      one-line)
        argument_file "$(echo "$tested" | sed 's| /| |g')"
        run out.txt $fixed /ARGFILE=a.ini
        ;;
      both)
        # shellcheck disable=SC2086
        argument_file $decoy
        run out.txt $fixed /ARGFILE=a.ini $tested
        ;;
    esac
    "$check" "$tested ($where)"
  done
}

lines=(/INTERFACE=LINE /FORCED-EXIT)
row model_named "${lines[*]} /COMMAND-FILE=RUN" "/NAME=FROMARG /STATUS=NEW" "/NAME=DECOY /STATUS=OLD"
row prefixed "${lines[*]} /COMMAND-FILE=RUN /NAME=PR6 /STATUS=NEW" "/PREFIX=sub/" "/PREFIX=other/"
row prefixed "${lines[*]} /COMMAND-FILE=RUN" "/PREFIX=sub/ /NAME=PR6 /STATUS=NEW" \
  "/PREFIX=other/ /NAME=DECOY /STATUS=OLD"
row commands_read "/INTERFACE=LINE /STATUS=NEW /NAME=CF" "/COMMAND-FILE=RUN2 /FORCED-EXIT" \
  "/COMMAND-FILE=DECOY /NOFORCED-EXIT"
row interface_written "${lines[*]} /COMMAND-FILE=RUN /STATUS=NEW /NAME=W" "/WRITE-SUPERELEMENT=6" \
  "/WRITE-SUPERELEMENT=7"
row no_banner "${lines[*]} /COMMAND-FILE=RUN /STATUS=NEW /NAME=H" "/HEADER=NONE" "/HEADER=SHORT"

# What is in force, and whence: the file's values that the command line
# keeps out are not shown, the program's own default is told as such.
fresh
argument_file /NAME=FROMARG /STATUS=NEW /HEADER=SHORT
run out.txt /FORCED-EXIT /COMMAND-FILE=RUN /HEADER=NONE /ARGFILE=a.ini /ARGINFO=ALL
[ "$code" -eq 0 ] || fail "ARGINFO=ALL: exit code $code"
for line in "/NAME = FROMARG   from the argument file" "/STATUS = NEW   from the argument file" \
  "/HEADER = NONE   from the command line" "/ARGFILE = a.ini   from the command line" \
  "/INTERFACE = LINE   from the program's default" "/COMMAND-FILE = RUN   from the command line"; do
  grep -qxF "     $line" out.txt || fail "ARGINFO=ALL does not list: $line"
done
grep -q "/HEADER = SHORT\|/NAME = BELMOKAR" out.txt && fail "ARGINFO=ALL lists a value not in force"
[ -s FROMARG.MOD ] || fail "ARGINFO=ALL: the model of the file was not made"
fresh

# Refused: a file line wrong as a command line would be. Nothing is made,
# standard error names the file's line, and a control character is shown.
refused() {
  argument_file "$2"
  "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RUN /ARGFILE=a.ini \
    </dev/null >out.txt 2>err.txt
  code=$?
  [ "$code" -eq 2 ] || fail "$1: exit code $code"
  has err.txt "belmokar: argument file a.ini" || fail "$1: the file is not named: $(cat err.txt)"
  has err.txt "$3" || fail "$1: the reason is not told: $(cat err.txt)"
  grep -q $'\x1b' err.txt && fail "$1: a control character sent to the terminal"
  [ -s out.txt ] && fail "$1: standard output not empty: $(cat out.txt)"
  [ "$(LC_ALL=C ls -R | grep -v -e '^out\.txt$' -e '^err\.txt$' -e '^a\.ini$')" = "$start" ] ||
    fail "$1: files made: $(made)"
}
refused "control character in the prefix" "/PREFIX=$(printf 'a\x1b[2Jb/')" \
  '/PREFIX begins or ends with a blank or holds a control character: "a^[[2Jb/"'
refused "unknown option" "/BOGUS=1" "line 4: unknown option /BOGUS=1"
refused "bad value" "/STATUS=NEWW" "line 4: unknown value: /STATUS=NEWW"
refused "window size" "/WINDOW-SIZE=1000" "/WINDOW-SIZE=1000 is outside 40 to 100"
refused "short form" "-L" "line 4: unknown option /-L"
refused "short form after an option" "/NAME=X -L" "line 4: unknown option /-L"
refused "a wrong option without its slash" "/NAME=X BOGUS=1" "line 4: unknown option /BOGUS=1"
refused "line too long" "/COMPANY-NAME=$(printf '%4090s' '' | tr ' ' x)" "line 4: longer than 4096 characters"
# An option without its value: what follows "=" and a blank is the next
# option, not the value (a prefix "NAME=X", or "/NAME=X" in the root).
refused "empty prefix" "STATUS=NEW PREFIX= NAME=X" "line 4: missing value after /PREFIX="
refused "empty prefix before a slash" "/PREFIX= /NAME=X" "line 4: missing value after /PREFIX="
refused "empty name before a switch" "NAME= FORCED-EXIT" "line 4: missing value after /NAME="
refused "empty name at the end" "STATUS=NEW NAME=" "line 4: missing value after /NAME="
# Blanks about "=" before a value are taken.
fresh
argument_file "NAME = FROMARG STATUS = NEW"
run out.txt "${lines[@]}" /COMMAND-FILE=RUN /ARGFILE=a.ini
model_named "blanks about the equals sign"
echo "PASS"
