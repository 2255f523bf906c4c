#!/usr/bin/env bash
# A run killed while it puts a finished file in place of an older one of
# the name: the interface file, an end-cut template, the print file and
# the plot files (neutral, PostScript). At every step of the replacement
# (BLM_KILL_AT) the file's own name holds a whole file, the older one;
# the backup is a whole file (the older backup, or the file it was to
# keep); the finished file stands under its temporary name only, and the
# next run removes it and names it without touching the name. A run that
# is not killed puts the new file in place and keeps the older one as
# .bak (the PostScript file keeps none).
source "$(dirname "$0")/common.bash"

# Commands of a small jacket: four legs, a frame at the top and two
# braces, pipes throughout.
jacket() {
  legs_and_frame
  printf '9 1 6\n10 2 7\nEND\nEND\nPROPERTY CONNECT SECTION 1 ALL\nEND\n'
}
write() {
  jacket
  printf 'WRITE NO-OPTIMIZATION 1\n'
}
end_cuts() {
  jacket
  printf 'WRITE END-CUT-DATA\n'
}
print() {
  jacket
  printf 'SET PRINT DESTINATION FILE\nEND\nEND\nPRINT NODE COORDINATE ALL\nEND\nEND\n'
}
plot() {
  jacket
  [ "$1" = PS ] && printf 'SET PLOT FORMAT POSTSCRIPT END\nEND\n'
  printf 'DISPLAY ELEMENT ALL\n'
  echo "PLOT ALL NO NO NONE NONE NONE NONE JACKET ' ' ' ' ' ' A4-OR-LETTER"
}
neutral_plot() { plot PLO; }
postscript_plot() { plot PS; }

: >NONE.JNL
# next_run OUT: a run of another model in the folder, which does nothing.
next_run() { run "$1" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=OTHER /COMMAND-FILE=NONE; }

# writer: its commands (a function), the file it replaces, the glob of
# that file's temporary name, a pattern its last line matches when whole
# ('' for none: a file of pages or a binary one), whether it keeps the
# older file as .bak, and the steps of the replacement. The end-cut file
# has a line for each pipe beam, the last one of beam 10.
steps_with_backup="replace-backup-made replace-final-rename"
cases=(
  "write            T1.FEM      .T1.FEM.[0-9]*-1.blmtmp      ^IEND       yes  $steps_with_backup"
  "end_cuts         ENDCUT.INP  .ENDCUT.INP.[0-9]*-1.blmtmp  ^[[:space:]]+10[[:space:]]  yes  $steps_with_backup"
  "print            M.LIS       .M.LIS.[0-9]*-1.blmtmp       ''          yes  $steps_with_backup"
  "neutral_plot     M.PLO       .M.PLO.[0-9]*-1.blmtmp       ''          yes  $steps_with_backup"
  "postscript_plot  M.PS        .M.PS.[0-9]*-1.blmtmp        ^%%Pages:    no    replace-final-rename"
)
older="AN OLDER FILE"
older_bak="AN OLDER BACKUP"
for c in "${cases[@]}"; do
  read -r what final temp last backup steps <<<"$c"
  last=${last//\'/}
  "$what" >RUN.JNL
  # shellcheck disable=SC2086
  for step in $steps; do
    label="$what-$step"
    rm -rf -- M.* OTHER.* .M.* ./*.bak ./.*.blmtmp "$final"
    echo "$older" >"$final"
    echo "$older_bak" >"$final.bak"
    BLM_KILL_AT=$step run "$label.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RUN
    [ "$code" -eq 137 ] || fail "$label: the run was not killed there, exit code $code"
    [ "$(cat "$final" 2>/dev/null)" = "$older" ] ||
      fail "$label: $final does not hold the older file: $(ls -A | tr '\n' ' ')"
    bak=$(cat "$final.bak" 2>/dev/null)
    [ "$bak" = "$older_bak" ] || { [ $backup = yes ] && [ "$bak" = "$older" ]; } ||
      fail "$label: $final.bak holds \"$bak\""
    # shellcheck disable=SC2086
    made=$(ls -A $temp 2>/dev/null)
    [ "$(echo "$made" | grep -c .)" -eq 1 ] || fail "$label: not one finished file: $(ls -A | tr '\n' ' ')"
    [ -s "$made" ] || fail "$label: the finished file $made is empty"
    [ -z "$last" ] || tail -n 1 "$made" | grep -qE -- "$last" || fail "$label: $made is not whole"
    left=$(ls -A | grep '\.blmtmp$')
    next_run "next-$label.txt"
    [ "$code" -eq 0 ] || fail "$label: the next run ended with exit code $code"
    for f in $left; do
      grep -A"$(echo "$left" | wc -l)" -F "REMOVED, LEFT BY A RUN THAT DID NOT END:" "next-$label.txt" |
        grep -qxE " *$(printf '%s' "$f" | sed 's/\./\\./g')" ||
        fail "$label: the removal of $f not said"
    done
    ls -A | grep -q '\.blmtmp$' && fail "$label: left by the next run: $(ls -A | grep '\.blmtmp$')"
    [ "$(cat "$final" 2>/dev/null)" = "$older" ] || fail "$label: the next run changed $final"
  done
  # Not killed: the new file in place, the older one its backup.
  rm -rf -- M.* OTHER.* .M.* ./*.bak ./.*.blmtmp
  echo "$older" >"$final"
  echo "$older_bak" >"$final.bak"
  run "$what.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RUN
  [ "$code" -eq 0 ] || fail "$what: exit code $code"
  [ -z "$last" ] || tail -n 1 "$final" | grep -qE -- "$last" || fail "$what: $final is not the new file"
  has "$final" "$older" && fail "$what: $final is still the older file"
  want=$older
  [ $backup = yes ] || want=$older_bak
  [ "$(cat "$final.bak")" = "$want" ] || fail "$what: $final.bak holds \"$(cat "$final.bak")\""
  ls -A | grep -q '\.blmtmp$' && fail "$what: left: $(ls -A | grep '\.blmtmp$')"
done
echo "PASS"
