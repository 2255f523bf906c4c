#!/usr/bin/env bash
# The README's SET PLOT FILE, taken from the README itself and run before a
# PLOT: the plot goes to the file it names, and its ENDs close SET, so that
# the command after it is run. The form with one text that the README warns
# of does what the README says of it: its plots go to a file named with the
# END, and it takes a third END to close SET.
source "$(dirname "$0")/common.bash"

readme="$here/../README.md"
# The indented lines of the example, from SET PLOT FILE to its last END.
awk '/^      SET PLOT FILE/ { on = 1 }
     on && !/^      [^ ]/ { exit }
     on { sub(/^      /, ""); print }' "$readme" >readme_lines
grep -q '^SET PLOT FILE' readme_lines || fail "no SET PLOT FILE example in the README"

# row NAME LINES FILE: LINES (a file) between the model and a PLOT; the run
# makes the plot file FILE, SET is closed after them: the run ends with
# exit code 0 and node 3, made after the PLOT, is in the log.
row() {
  local name="$1" lines="$2" file="$3"
  mkdir "$name"
  {
    printf 'NODE 1 0 0 0; 2 10 0 0\nEND\nEND\nELEMENT BEAM 1 1 2\nEND\nEND\n'
    printf 'SET PLOT FORMAT POSTSCRIPT END\nEND\n'
    cat "$lines"
    printf "PLOT ALL NO YES NONE NONE NONE NONE 'T' ' ' ' ' ' ' A4-OR-LETTER\n"
    printf 'NODE 3 5 5 5\nEND\nEND\n'
  } >"$name/RUN.JNL"
  (cd "$name" && "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RUN \
    </dev/null >out.txt 2>&1; echo $? >code)
  [ -s "$name/$file" ] || fail "$name: no plot file $file: $(ls "$name")"
  [ "$(cat "$name/code")" -eq 0 ] || fail "$name: exit code $(cat "$name/code")"
  grep -q '^ NODE 3 ' "$name/M.JNL" || fail "$name: the command after the PLOT was not run"
}

row readme readme_lines MYPLOT.PS
printf "SET PLOT FILE 'MYPLOT' END END\nEND\n" >one_text
row one-text one_text MYPLOTEND.PS
echo "PASS"
