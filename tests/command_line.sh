#!/usr/bin/env bash
# The command line is checked before anything is opened: a wrong one ends
# the run with the reason and the usage text on standard error and exit
# code 2, leaving the folder as it was (an existing BELMOKAR.MOD is not
# pushed aside), and a control character it holds is shown, not sent to the
# terminal; --help, -h, /HELP and /? print the usage and end with 0, or
# with 1 and the system's reason when it cannot be written. A command
# file's name that has an extension of its own, or names a device, gets no
# .JNL. A plot format not in this build is warned of once.
source "$(dirname "$0")/common.bash"

printf 'NODE 1 0 0 0\nEND\nEND\n' >RUN.JNL
# A model of the default name that a refused run must leave alone.
printf 'precious' >BELMOKAR.MOD
long=$(printf 'N%.0s' $(seq 1 41))

# refused WORDS... : the run refuses the command line.
refused() {
  "$prog" "$@" </dev/null >out.txt 2>err.txt
  code=$?
  [ "$code" -eq 2 ] || fail "$*: exit code $code"
  has err.txt "Usage: belmokar" || fail "$*: no usage on standard error"
  [ -s out.txt ] && fail "$*: standard output not empty: $(cat out.txt)"
  [ "$(LC_ALL=C ls)" = "$(printf 'BELMOKAR.MOD\nRUN.JNL\nerr.txt\nout.txt')" ] || fail "$*: files made: $(ls)"
  [ "$(cat BELMOKAR.MOD)" = precious ] || fail "$*: BELMOKAR.MOD changed"
  return 0
}

base=(/INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /COMMAND-FILE=RUN)
refused "${base[@]}" /COM=A                  # COMMAND-FILE or COMPANY-NAME
has err.txt "ambiguous option /COM=A" || fail "ambiguous option not named"
refused "${base[@]}" /BOGUS=1
has err.txt "unknown option /BOGUS=1" || fail "unknown option not named"
refused "${base[@]}" /NAME="$long"
has err.txt "/NAME is longer than 40 characters" || fail "long name not refused as such"
refused "${base[@]}" /NAME=M /PREFIX="$long/"
has err.txt "/PREFIX is longer than 40 characters" || fail "long prefix not refused as such"
refused "${base[@]}" /STATUS=NEWW            # not OLD, NEW or UNKNOWN
refused "${base[@]}" /NAME M                 # a value without "=" is a word of its own
has err.txt "not an option: M" || fail "stray word not named"
refused "${base[@]}" /NAME=
# A model name or a file option without a value would be passed over.
for option in NAME PREFIX COMMAND-FILE INPUT-FILE ARGFILE; do
  refused "${base[@]}" "/$option"
  has err.txt "/$option has no value" || fail "/$option without a value not refused as such: $(cat err.txt)"
done
refused "${base[@]}" "/BOGUS=$(printf 'a\x1b]0;title\x07b')"
has err.txt 'unknown option /BOGUS=a^[]0;title^Gb' || fail "control characters of a refused option not shown"
grep -q $'\x1b\|\x07' err.txt && fail "control characters of a refused option sent to the terminal"
# Numbers outside their option's range: the picture window's size is a
# percentage from 40 to 100, a super element's number is 1 to 10000000.
while read -r option value range; do
  refused "${base[@]}" "/$option=$value"
  has err.txt "/$option=$value is outside $range" || fail "$option=$value not refused as such: $(cat err.txt)"
done <<'ROWS'
WINDOW-SIZE 0 40 to 100
WINDOW-SIZE 39 40 to 100
WINDOW-SIZE 101 40 to 100
WINDOW-SIZE 1000 40 to 100
WINDOW-SIZE -5 40 to 100
WRITE-SUPERELEMENT 0 1 to 10000000
WRITE-SUPERELEMENT -5 1 to 10000000
WRITE-SUPERELEMENT 10000001 1 to 10000000
ROWS

for help in --help -h /HELP /help '/?'; do
  "$prog" "$help" </dev/null >out.txt 2>err.txt
  code=$?
  [ "$code" -eq 0 ] || fail "$help: exit code $code"
  has out.txt "/COMMAND-FILE=file" || fail "$help: the options are not listed"
  has out.txt "/FORCED-EXIT" || fail "$help: the options are not listed"
  [ -s err.txt ] && fail "$help: standard error not empty"
  [ ! -e BELMOKAR.MLG ] || fail "$help: the message log was opened"
done
# A usage that cannot be written is no success, and the reason is told.
"$prog" --help </dev/null >/dev/full 2>err.txt
[ $? -eq 1 ] || fail "--help to a full disk: exit code"
has err.txt "No space left on device" || fail "--help to a full disk: the reason is not told: $(cat err.txt)"
# Help wins over the rest of the line, and nothing is run.
"$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=H /COMMAND-FILE=RUN --help </dev/null >out.txt 2>&1
[ $? -eq 0 ] || fail "--help among options: exit code"
[ -e H.MOD ] && fail "--help among options ran the command file"

# Accepted: abbreviations, the short form -L (which must not run on into
# the model's default name), a negated option.
rm -f BELMOKAR.MOD
run ok.txt -L /FORC /STATUS=NEW /COMMAND-F=RUN /NOHEADER
[ "$code" -eq 0 ] || fail "accepted line: exit code $code"
[ -s BELMOKAR.MOD ] || fail "-L ran on into the model's name: $(ls)"

# Numbers at either end of the range are taken.
for given in WINDOW-SIZE=40 WINDOW-SIZE=100 WRITE-SUPERELEMENT=1 WRITE-SUPERELEMENT=10000000; do
  run ws.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=WS /COMMAND-FILE=RUN "/$given"
  [ "$code" -eq 0 ] || fail "$given: exit code $code"
done
[ -s T10000000.FEM ] || fail "WRITE-SUPERELEMENT=10000000: no T10000000.FEM"

# A plot format not in this build: warned of once on each of standard
# output and standard error, and the run goes on.
"$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=P7 /COMMAND-FILE=RUN /PLOT-FORMAT=HPGL-7470 \
  </dev/null >out.txt 2>err.txt
code=$?
[ "$code" -eq 0 ] || fail "HPGL-7470: exit code $code"
for stream in out.txt err.txt; do
  [ "$(grep -c "Illegal plot device specified HPGL-7470" $stream)" -eq 1 ] || fail "HPGL-7470: not warned once in $stream"
done

# /FORCED-EXIT without a command file: the commands on standard input are
# run to its end, as a command file's (a refused answer stops them, exit
# code 2), and then the run stops as at EXIT (which writes the interface
# file of /WRITE-SUPERELEMENT). Only an input that ended between commands
# is said to have ended so, once, on the terminal.
while read -r name code_wanted nodes said input; do
  rm -f "$name".* T5.FEM BELMOKAR.MLG
  printf '%b' "$input" | "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME="$name" \
    /WRITE-SUPERELEMENT=5 >stdin.txt 2>&1
  code=$?
  ended=$(grep -c '^ *END OF STANDARD INPUT$' stdin.txt)
  keep_log stdin.txt
  [ "$code" -eq "$code_wanted" ] || fail "$name: exit code $code"
  [ "$ended" -eq "$said" ] || fail "$name: END OF STANDARD INPUT said $ended times"
  [ "$(grep -c '^ NODE' "$name.JNL")" -eq "$nodes" ] || fail "$name: $(grep -c '^ NODE' "$name.JNL") nodes made"
  has stdin.txt "PROGRAM EXIT REQUESTED FROM COMMAND LINE" || fail "$name: no forced exit"
  [ "$(grep -c '^GNODE' T5.FEM)" -eq "$nodes" ] || fail "$name: the interface file at EXIT"
done <<'ROWS'
PIPED 0 2 1 NODE 1 0 0 0\nEND\nEND\nNODE 2 1 0 0\nEND\nEND\n
REFUSAL 2 1 0 NODE 1 0 0 0\nEND\nEND\nBOGUS\nNODE 2 1 0 0\nEND\nEND\n
INSIDE 2 2 0 NODE 1 0 0 0\nEND\nEND\nNODE 2 1 0 0\n
ROWS

# A command or input file that is a file the run writes, moves or
# replaces, by any name of it (a link, another spelling), is refused before
# anything is opened: exit code 2, the file and what it is to the run on
# standard error, every file as it was (an older message log and its
# backup among them).
mkdir clash
(
  cd clash || exit 1
  cmds='NODE 1 0 0 0\nEND\nEND\n'
  while read -r what file options; do
    rm -rf ./* && mkdir sub
    printf 'the run before\n' >BELMOKAR.MLG
    printf 'the run before that\n' >BELMOKAR.MLG.bak
    # shellcheck disable=SC2059
    printf "$cmds" >"${file%%:*}"
    [[ "$file" == *:* ]] && ln "${file%%:*}" "${file#*:}"
    before=$(LC_ALL=C ls -lR --time-style=+%s.%N; cat ./* 2>/dev/null)
    # shellcheck disable=SC2086
    "$prog" /INTERFACE=LINE /FORCED-EXIT $options </dev/null >../out.txt 2>../err.txt
    code=$?
    [ "$code" -eq 2 ] || fail "$what: exit code $code"
    has ../err.txt "IS A FILE THIS RUN WRITES:" || fail "$what: not said on standard error: $(cat ../err.txt)"
    has ../err.txt "$(tr _ ' ' <<<"$what")" || fail "$what: the file is not named: $(cat ../err.txt)"
    [ "$(LC_ALL=C ls -lR --time-style=+%s.%N; cat ./* 2>/dev/null)" = "$before" ] || fail "$what: files changed: $(ls)"
  done <<'ROWS'
THE_MESSAGE_LOG_BELMOKAR.MLG BELMOKAR.MLG /STATUS=NEW /NAME=M /COMMAND-FILE=BELMOKAR.MLG
THE_BACKUP_OF_THE_MESSAGE_LOG_BELMOKAR.MLG.bak BELMOKAR.MLG.bak /STATUS=NEW /NAME=M /COMMAND-FILE=BELMOKAR.MLG.bak
THE_MODEL_FILE_M.MOD M.MOD /STATUS=NEW /NAME=M /COMMAND-FILE=M.MOD
THE_MODEL_FILE_M.MOD M.MOD:CMDS.TXT /STATUS=NEW /NAME=M /COMMAND-FILE=CMDS.TXT
THE_MODEL_FILE_sub/../M.MOD M.MOD /STATUS=NEW /PREFIX=sub/../ /NAME=M /COMMAND-FILE=./M.MOD
THE_BACKUP_OF_THE_MODEL_FILE_M.MOD.bak M.MOD.bak /STATUS=NEW /NAME=M /COMMAND-FILE=M.MOD.bak
THE_ROLLBACK_FILE_OF_THE_MODEL_FILE_M.MOD.RBK M.MOD.RBK /STATUS=NEW /NAME=M /INPUT-FILE=M.MOD.RBK
THE_BACKUP_OF_THE_COMMAND_LOG_M.JNL.bak M.JNL.bak /STATUS=NEW /NAME=M /INPUT-FILE=M.JNL.bak
THE_INTERFACE_FILE_WRITTEN_AT_EXIT_T4.FEM T4.FEM /STATUS=NEW /NAME=M /WRITE-SUPERELEMENT=4 /COMMAND-FILE=T4.FEM
ROWS
  # A clash known only later is refused where the file would be written:
  # a PLOT into the command file, or into the file SET PLOT FILE names
  # there. The command fails (exit code 1), the command file stays as it
  # was.
  plot="SET PLOT FORMAT POSTSCRIPT END\nEND\nPLOT ALL NO YES NONE NONE NONE NONE 'T' ' ' ' ' ' ' A4-OR-LETTER\n"
  while read -r name file commands; do
    rm -rf ./*
    # shellcheck disable=SC2059
    printf "NODE 1 0 0 0; 2 10 0 0\nEND\nEND\nELEMENT BEAM 1 1 2\nEND\nEND\n$commands$plot" >"$file"
    cp "$file" before
    "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME="$name" /COMMAND-FILE="$file" </dev/null >../out.txt 2>&1
    code=$?
    [ "$code" -eq 1 ] || fail "$file: exit code $code"
    cmp -s "$file" before || fail "$file: the command file was written over"
    has ../out.txt "21:DUPLICATE FILE SPECIFICATIONS" || fail "$file: the reason is not told"
    has ../out.txt "PLOTTING COMPLETED" && fail "$file: a plot was made"
  done <<'ROWS'
P P.PS
M CMDS.PS SET PLOT FILE,,CMDS END\nEND\n
ROWS
  true
) || exit 1

# The command file a name reads: one with an extension of its own, or a
# device, as named; any other name with .JNL added, even where a file of
# the name itself exists. NODE is the node its commands make ("" none).
printf 'NODE 7 0 0 0\nEND\nEND\n' >cmds.txt
printf 'NODE 8 0 0 0\nEND\nEND\n' >RUN
while read -r given read node; do
  rm -f T.*
  run named.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=T /COMMAND-FILE="$given"
  [ "$code" -eq 0 ] || fail "$given: exit code $code"
  has named.txt "READING COMMAND INPUT FILE: $read" || fail "$given: $read not read"
  has named.txt "END OF COMMAND INPUT FILE" || fail "$given: the file not read to its end"
  made=$(grep '^ NODE' T.JNL)
  [ "$made" = "${node:+ NODE $node 0.0 0.0 0.0}" ] || fail "$given: the log's nodes: $made"
done <<'ROWS'
cmds.txt  cmds.txt  7
RUN       RUN.JNL   1
/dev/null /dev/null
ROWS
echo "PASS"
