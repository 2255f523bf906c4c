#!/usr/bin/env bash
# A model name, or a plot file's name, is used whole for every file made
# from it: the model file NAME.MOD, the command log NAME.JNL, the print
# file NAME.LIS and the plot file NAME with the extension of each plot
# format, whatever the name holds (a blank, quotes, "$", ";", bytes that
# are no ASCII). The interface file T1.FEM does not take the model's name.
# A name the program cannot use whole (empty, a blank at either end, a
# control character) is refused before anything is opened, with exit code
# 2 and the name shown without its control characters.
source "$(dirname "$0")/common.bash"

export KUVRA_SCREEN_DIR="$work/screen"
mkdir "$KUVRA_SCREEN_DIR"
unset DISPLAY

# commands FORMAT [SET-PLOT-FILE-ANSWERS]: a frame, displayed, its plot in
# FORMAT (to the file the answers name, when given), a printed table and
# the interface file of super element 1.
commands() {
  legs_and_frame
  printf 'END\nEND\nDISPLAY ELEMENT ALL\n'
  if [ -n "${2:-}" ]; then
    printf 'SET PLOT FORMAT %s FILE %s\nEND\nEND\n' "$1" "$2"
  else
    printf 'SET PLOT FORMAT %s\nEND\nEND\n' "$1"
  fi
  echo "PLOT ALL NO NO NONE NONE NONE NONE JACKET ' ' ' ' ' ' A4-OR-LETTER"
  printf 'SET PRINT DESTINATION FILE\nEND\nEND\nPRINT NODE COORDINATE ALL\nEND\nEND\n'
  printf 'WRITE NO-OPTIMIZATION 1\n'
}

# made: the files of the run folder other than the command file, one a
# line, in byte order.
made() { LC_ALL=C ls -A | LC_ALL=C grep -avx 'RUN.JNL\|out.txt\|err.txt\|BELMOKAR.MLG\|BELMOKAR.MLG.bak\|screen'; }

formats=(KUVRA-NEUTRAL POSTSCRIPT HPGL-7550 HPGL-2 CGM-BINARY)
extensions=(.PLO .PS .HP70 .HPG2 .CGM)
names=("my model" "a'b" 'a$b' 'a;b' '$(touch x)' 'a"b' $'\xc3\xa9t\xe9')

for name in "${names[@]}"; do
  for i in "${!formats[@]}"; do
    format=${formats[$i]}
    commands "$format" >RUN.JNL
    run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW "/NAME=$name" /COMMAND-FILE=RUN
    [ "$code" -eq 0 ] || fail "[$name] $format: exit code $code"
    has out.txt "PLOTTING COMPLETED" || fail "[$name] $format: not plotted"
    want=$(printf '%s\n' "$name.JNL" "$name.LIS" "$name.MOD" "$name${extensions[$i]}" T1.FEM | LC_ALL=C sort)
    [ "$(made)" = "$want" ] || fail "[$name] $format: files made: $(made | tr '\n' '|'), wanted $(echo "$want" | tr '\n' '|')"
    [ -s "$name${extensions[$i]}" ] || fail "[$name] $format: the plot file is empty"
    grep -q '^ NODE 1 0.0 0.0 0.0$' "$name.JNL" || fail "[$name] $format: the log has not the model's commands"
    has "$name.LIS" "NODE COORDINATES" || fail "[$name] $format: the print file has not the table"
    rm -f -- "$name".* T1.FEM
  done
done

# A prefix with a blank in its folder's name, and the plot file there.
mkdir "my dir"
commands POSTSCRIPT >RUN.JNL
run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW "/PREFIX=my dir/" "/NAME=my model" /COMMAND-FILE=RUN
[ "$code" -eq 0 ] || fail "prefix with a blank: exit code $code"
[ "$(cd "my dir" && LC_ALL=C ls)" = "$(printf '%s\n' T1.FEM 'my model.JNL' 'my model.LIS' 'my model.MOD' 'my model.PS')" ] ||
  fail "prefix with a blank: files made: $(cd "my dir" && ls | tr '\n' '|')"
[ "$(made)" = "my dir" ] || fail "prefix with a blank: files made outside it: $(made | tr '\n' '|')"
rm -rf "my dir"

# SET PLOT FILE with such names: the answer is the name, in upper case as
# every answer is read.
plot_names=("'my plot'" "'a''b'" "'a;b\$c'" $'\'\xc3\xa9t\'')
plot_files=("MY PLOT.HPG2" "A'B.HPG2" 'A;B$C.HPG2' $'\xc3\xa9T.HPG2')
for i in "${!plot_names[@]}"; do
  commands HPGL-2 "' ' ${plot_names[$i]}" >RUN.JNL
  run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RUN
  [ "$code" -eq 0 ] || fail "SET PLOT FILE ${plot_names[$i]}: exit code $code"
  [ -s "${plot_files[$i]}" ] || fail "SET PLOT FILE ${plot_names[$i]}: files made: $(made | tr '\n' '|')"
  rm -f -- "${plot_files[$i]}" M.* T1.FEM
done
# A plot file name with a blank at its end, or a control character, is
# refused: the command file stops there.
for answer in "'x '" "' x'" $'\'a\x1b[2Jb\''; do
  commands HPGL-2 "' ' $answer" >RUN.JNL
  run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RUN
  [ "$code" -eq 2 ] || fail "SET PLOT FILE $answer: exit code $code"
  has out.txt "NO PLOT FILE NAME: A BLANK AT EITHER END OR A CONTROL CHARACTER" || fail "SET PLOT FILE $answer: not refused"
  grep -q $'\x1b' out.txt && fail "SET PLOT FILE $answer: a control character reached the terminal"
  [ -z "$(made | grep -avx 'M.JNL\|M.MOD')" ] || fail "SET PLOT FILE $answer: files made: $(made | tr '\n' '|')"
  rm -f M.*
done

# READ's new model: such a name is refused there too, and the model before
# READ stays.
for answer in "'x '" $'\'a\x1bb\''; do
  printf "NODE 1 0 0 0\nEND\nEND\nWRITE NO-OPTIMIZATION 1\nREAD\n \n%s\n1\n" "$answer" >RUN.JNL
  run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RUN
  [ "$code" -eq 2 ] || fail "READ into $answer: exit code $code"
  has out.txt "NO MODEL NAME: A BLANK AT EITHER END OR A CONTROL CHARACTER" || fail "READ into $answer: not refused"
  [ "$(made | tr '\n' ' ')" = "M.JNL M.MOD T1.FEM " ] || fail "READ into $answer: files made: $(made | tr '\n' '|')"
  rm -f M.* T1.FEM
done

# Names that cannot be used whole: refused before anything is opened.
printf 'NODE 1 0 0 0\nEND\nEND\n' >RUN.JNL
printf 'the run before\n' >BELMOKAR.MLG
for name in "" "x " " x" $'a\x1b[2Jb' $'a\nb' $'a\x7f'; do
  "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW "/NAME=$name" /COMMAND-FILE=RUN </dev/null >out.txt 2>err.txt
  code=$?
  shown=$(printf '%q' "$name")
  [ "$code" -eq 2 ] || fail "refused name $shown: exit code $code"
  grep -q '^belmokar: .*/NAME' err.txt || fail "refused name $shown: no reason on standard error"
  grep -q '[[:cntrl:]]' err.txt && fail "refused name $shown: a control character on standard error"
  [ -s out.txt ] && fail "refused name $shown: standard output not empty"
  [ -z "$(made)" ] || fail "refused name $shown: files made: $(made | tr '\n' '|')"
  [ "$(cat BELMOKAR.MLG)" = "the run before" ] || fail "refused name $shown: the message log changed"
done
"$prog" /INTERFACE=LINE "/NAME=$(printf 'a\x1b[2Jb')" </dev/null 2>err.txt >/dev/null
grep -qF '"a^[[2Jb"' err.txt || fail "the control character of a refused name not shown as ^["
echo "PASS"
