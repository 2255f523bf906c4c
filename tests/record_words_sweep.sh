#!/usr/bin/env bash
# Every word of one record of each kind that WRITE reads besides loads (a
# pipe section, a material, an eccentricity, a hinge, a transformation, a
# named set with the entries of its member-type table, a member concept),
# damaged alone in the model file of a small frame and walked by every
# road that reads that kind: WRITE, PRINT, DELETE, CHANGE and DISPLAY, each
# aimed at the damaged record. Every run must end in one of these ways:
#   damaged    exit code 1, the damaged-model report before the road's work
#              was done (for DELETE and CHANGE: before the WRITE or PRINT
#              that follows them), never a system error, the file as it was
#              given (or, for DISPLAY, as a save point after the DISPLAY
#              that comes before the damaged record is drawn leaves it), no
#              rollback file, no interface file
#   identical  the exit code, terminal, print file, interface file and
#              picture of the sound run (dates and times aside)
#   plain      a real of the record's values given a number (not a NaN):
#              exit code 0
#   known      a word given a value a sound model may hold (the README
#              names the class), exit code 0
# Anything else (a system error, a crash, a hang, a record lost or changed
# with exit code 0, a road that passed over the damage and left it for the
# next) is a finding.
#
# The values are 0, -1, 1, 35, INT_MAX and INT_MIN (as a real, -1 and
# INT_MAX are NaNs, 1 and 35 denormals, INT_MIN -0.0). This test runs a
# share of them (below); the whole sweep, about 3,700 runs, is run by hand:
#   SWEEP=all MODEL_WORDS=build/tests/model_words bash tests/record_words_sweep.sh build/belmokar tests
# (SWEEP_KINDS="material hinge" runs those kinds alone).
# SWEEP_JOBS is the number of runs at a time (at most 4 by default),
# KEEP=folder keeps the terminal output of the findings there.
#
# Runs go to a memory-backed folder where there is one: the model file is
# synced at every save, and that, not the work, is what a disk makes slow.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
source "$(dirname "$0")/common.bash"
words="$(realpath "${MODEL_WORDS:?}")"
jobs="${SWEEP_JOBS:-$(($(nproc) < 4 ? $(nproc) : 4))}"
unset DISPLAY
export KUVRA_SCREEN_DIR=.

# The frame: three sections, two materials, a transformation that node 6's
# boundary condition is given in, eccentricities at both ends of beam 1,
# hinges at both ends of beam 3, the set BRACES of beams 3 and 4 and node
# 4, and the member CHORD of beams 1 and 2.
cat >BUILD.JNL <<'CMDS'
NODE 1 0 0 0
2 10 0 0
3 20 0 0
4 10 10 0
5 0 10 0
6 20 10 0
END
END
TRANSFORMATION 5 0 1 0 -1 0 0
END
ELEMENT BEAM 1 1 2
2 2 3
3 2 4
4 5 4
5 3 6
END
END
PROPERTY SECTION 1 PIPE 2 0.1 1 1 ; 2 BAR 1 0.5 0.25 1 1 ; 3 I 1 0.5 0.02 0.03 0.5 0.03 1 1
END
PROPERTY MATERIAL 1 LINEAR-ELASTIC 2.1E11 0.3 7850 0 0
2 LINEAR-ELASTIC 2.0E11 0.3 7800 0 0
END
PROPERTY CONNECT SECTION 1 1 2 5 NO
SECTION 2 3 NO
SECTION 3 4 NO
MATERIAL 1 ALL
END
PROPERTY ECCENTRICITY 1 NO GLOBAL 0 0.5 0 GLOBAL 0 0.25 0
PROPERTY HINGE 3 NO LOCAL FIXATION-(CONNECTIVITY) 1 1 1 1 1 1
LOCAL FIXATION-(CONNECTIVITY) 1 1 1 1 1 0
BOUNDARY FIXED FIXED FIXED FIXED FIXED FIXED GLOBAL 1 NO
BOUNDARY FIXED FIXED FIXED FREE FREE FREE TRANSFORMATION 5 6 NO
DEFINE SET BRACES UNION-WITH ELEMENT 3 4 NO
UNION-WITH NODE 4 NO
END
CREATE MEMBER CHORD 1 3
END
CMDS
run build.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=F /COMMAND-FILE=BUILD
[ "$code" -eq 0 ] || fail "building the frame: exit code $code"
mkdir sound
mv F.MOD F.JNL sound/
"$words" records sound/F.MOD >words.lst || fail "the records' words not listed"
# The records swept are the frame's: section 1 a pipe of 29 values,
# material 1 of 5, eccentricity 1 (beam 1's first end), hinge 1, the
# transformation, the set of two member types and the member.
for what in "section NUMBER 1" "section KIND 2" "section COUNT 29" "material COUNT 5" \
  "eccentricity NUMBER 1" "hinge NUMBER 1" "transformation NUMBER 5" "set TYPES 2" \
  "concept KIND 3"; do
  set -- $what
  awk -v k="$1 $2" -v v="$3" '$1" "$2 == k && $5 == v { found = 1 } END { exit !found }' words.lst ||
    fail "the frame's $1 has no $2 $3 (its records changed?)"
done

# Each road aimed at each kind ("-" where the road does not go; ";" ends a
# line). DELETE and CHANGE are followed by a WRITE (a PRINT for
# materials and sections) that reads what they left.
declare -A DELETE CHANGE DISPLAY PRINT
for k in section material eccentricity hinge transformation; do PRINT[$k]="PRINT ALL;END"; done
PRINT[set]="-"
PRINT[concept]="PRINT STRUCTURE-CONCEPT MEMBER;ALL;END"
DELETE[section]="PROPERTY CONNECT SECTION 2 1 2 5 NO;END;DELETE SECTION 1;PRINT ALL;END"
CHANGE[section]="CHANGE SECTION 1 2.5 0.1 1 1;END;PRINT ALL;END"
DISPLAY[section]="LABEL SECTION-NUMBERS ON;END"
DELETE[material]="PROPERTY CONNECT MATERIAL 2 ALL;END;DELETE MATERIAL 1;PRINT ALL;END"
CHANGE[material]="CHANGE MATERIAL 1 2.2E11 0.3 7850 0 0;END;PRINT ALL;END"
DISPLAY[material]="LABEL MATERIAL-NUMBERS ON;END"
DELETE[eccentricity]="DELETE ECCENTRICITY 1 NO;WRITE NO-OPTIMIZATION 1"
CHANGE[eccentricity]="CHANGE ECCENTRICITY 1 NO GLOBAL 0 0.75 0 GLOBAL 0 0.25 0;WRITE NO-OPTIMIZATION 1"
DISPLAY[eccentricity]="-"
DELETE[hinge]="DELETE HINGE 3 NO;WRITE NO-OPTIMIZATION 1"
CHANGE[hinge]="CHANGE HINGE 3 NO LOCAL FIXATION-(CONNECTIVITY) 1 1 1 1 0 1;LOCAL FIXATION-(CONNECTIVITY) 1 1 1 1 1 0;WRITE NO-OPTIMIZATION 1"
DISPLAY[hinge]="-"
DELETE[transformation]="DELETE BOUNDARY-CONDITION 6 NO;DELETE TRANSFORMATION 5;WRITE NO-OPTIMIZATION 1"
CHANGE[transformation]="CHANGE TRANSFORMATION 5 0 0 1 1 0 0;END;WRITE NO-OPTIMIZATION 1"
DISPLAY[transformation]="LABEL BOUNDARY-CONDITION-SYMBOLS ON;END"
DELETE[set]="DELETE SET BRACES;WRITE NO-OPTIMIZATION 1"
CHANGE[set]="CHANGE SET BRACES UNION-WITH ELEMENT 5 NO;END;WRITE NO-OPTIMIZATION 1"
DISPLAY[set]="DISPLAY ELEMENT SET BRACES NO"
DELETE[concept]="DELETE MEMBER-CONCEPT BY-NAME CHORD NO;WRITE NO-OPTIMIZATION 1"
CHANGE[concept]="ASSIGN HYDRODYNAMIC DRAG-COEFF 0.7 0.8 0.9 BY-ELEMENT 1 NO;END;END;WRITE NO-OPTIMIZATION 1"
DISPLAY[concept]="DISPLAY MEMBER-CONCEPT BY-NAME CHORD NO"
kinds="${SWEEP_KINDS:-section material eccentricity hinge transformation set concept}"
roads="WRITE PRINT DELETE CHANGE DISPLAY"

# commands KIND ROAD: the command file of ROAD aimed at KIND, on standard
# output; nothing when the road does not go there. A DISPLAY of the
# frame's elements comes first where the road only labels them.
commands() {
  local text
  case "$2" in
    WRITE) text="WRITE NO-OPTIMIZATION 1" ;;
    PRINT) text="${PRINT[$1]}" ;;
    DELETE) text="${DELETE[$1]}" ;;
    CHANGE) text="${CHANGE[$1]}" ;;
    DISPLAY) text="${DISPLAY[$1]}"; [[ "$text" == LABEL* ]] && text="DISPLAY ELEMENT ALL;$text" ;;
  esac
  [ "$text" = - ] && return
  printf '%s;EXIT;' "$text" | tr ';' '\n'
}

# walk DIR ROAD: runs the command file ROAD.JNL of DIR on its model (at
# most 300 s: a hang is a finding); the exit code in DIR/code, what the
# run left (dates and times blanked, the picture by its sum) in DIR/seen.
walk() {
  (cd "$1" && timeout -s KILL 300 "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=F /COMMAND-FILE="$2" \
    </dev/null >out.txt 2>&1; echo $? >code; [ -f BELMOKAR.MLG ] && cat BELMOKAR.MLG >>out.txt)
  {
    for f in out.txt F.LIS T1.FEM; do
      echo "=== $f"
      [ -f "$1/$f" ] && sed -E 's/[0-9]{2}:[0-9]{2}:[0-9]{2}/hh:mm:ss/g; s/[0-9]{2}-[A-Z]{3}-[0-9]{4}/dd-mmm-yyyy/g' "$1/$f"
    done
    echo "=== pictures"
    cat "$1"/window-*.png 2>/dev/null | cksum
  } >"$1/seen"
}

# The sound runs, one for each kind and road.
mkdir roads
for kind in $kinds; do
  for road in $roads; do
    commands "$kind" "$road" >"roads/$kind-$road.JNL"
    [ -s "roads/$kind-$road.JNL" ] || { rm "roads/$kind-$road.JNL"; continue; }
    d="sound-$kind-$road"
    mkdir "$d"
    cp sound/F.MOD sound/F.JNL "roads/$kind-$road.JNL" "$d/"
    walk "$d" "$kind-$road"
    [ "$(cat "$d/code")" -eq 0 ] || fail "$kind, $road on the sound frame: exit code $(cat "$d/code")"
    grep -q "SYSTEM ERROR\|DAMAGED" "$d/out.txt" && fail "$kind, $road on the sound frame: $(grep -m1 "SYSTEM ERROR\|DAMAGED" "$d/out.txt")"
  done
done

# The cases: KIND ROAD NAME RECORD WORD VALUE, one a line. SWEEP=all runs
# every value of every word on every road. Otherwise each integer word
# takes every value, each on the next road in turn (word k starts at road
# k), and each real two of them in turn (a NaN in every third pair, a
# number in each); so each road meets every value of each word within a
# few words, and the share is the same on every run.
values=(0 -1 1 35 2147483647 -2147483648)
for kind in $kinds; do
  awk -v k="$kind" '$1 == k { print $2, $3, $4 }' words.lst >"$kind.words"
  [ -s "$kind.words" ] || fail "no words of the $kind"
  kind_roads=()
  for road in $roads; do [ -f "roads/$kind-$road.JNL" ] && kind_roads+=("$road"); done
  n=${#kind_roads[@]}
  i=0
  while read -r name record word; do
    if [ "${SWEEP:-}" = all ]; then
      for road in "${kind_roads[@]}"; do
        for value in "${values[@]}"; do echo "$kind $road $name $record $word $value"; done
      done
    elif [[ "$name" == R[0-9]* ]]; then
      for t in 0 1; do echo "$kind ${kind_roads[(i + t) % n]} $name $record $word ${values[(2 * i + t) % 6]}"; done
    else
      for t in 0 1 2 3 4 5; do echo "$kind ${kind_roads[(i + t) % n]} $name $record $word ${values[t]}"; done
    fi
    i=$((i + 1))
  done <"$kind.words"
done >cases

# may_hold KIND NAME VALUE: word NAME of a KIND record may hold VALUE in a
# sound model, and a check cannot tell it from damage (the README's
# classes): a section's or material's name link, or a material's link to
# its layers or its transformation, set to none; a hinge's option or kind
# 1 or 2; a set's member-type mode, explicit (-1) or complete (0); a
# member concept's role (any value), and its lists of elements and nodes
# set to none (as READ makes a member).
may_hold() {
  case "$1 $2" in
    "section NAME" | "material NAME" | "material LAYER" | "material TRANSFORMATION") [ "$3" -eq -1 ] ;;
    "hinge OPTION" | "hinge KIND") [ "$3" -eq 1 ] || [ "$3" -eq 2 ] ;;
    "set T"*"-MODE") [ "$3" -eq -1 ] || [ "$3" -eq 0 ] ;;
    "concept LIST12" | "concept LIST13") [ "$3" -eq -1 ] ;;
    "concept ROLE") true ;;
    *) false ;;
  esac
}

# kept DIR: the model file of DIR is the file it was given, or, when the
# road displays, the file as a save point after the DISPLAY of the
# elements leaves it: a save point comes after a command every two
# seconds or so, and on a busy machine DISPLAY takes that long. That file
# is what the DISPLAY and EXIT leave, but for the settings page (record
# 2), which a save point and EXIT write differently.
kept() {
  cmp -s "$1/F.MOD" "$1/given" && return 0
  [ -f "$1/DISPLAY.JNL" ] || return 1
  mkdir "$1/saved"
  cp "$1/given" "$1/saved/F.MOD"
  cp sound/F.JNL "$1/DISPLAY.JNL" "$1/saved/"
  (cd "$1/saved" && "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=F /COMMAND-FILE=DISPLAY \
    </dev/null >/dev/null 2>&1) || return 1
  cmp -l "$1/F.MOD" "$1/saved/F.MOD" | awk '$1 <= 65536 || $1 > 131072 { other = 1 } END { exit other }'
}

# one N KIND ROAD NAME RECORD WORD VALUE: prints the case and its outcome.
one() {
  local d="c$1" kind="$2" road="$3" name="$4" outcome code
  mkdir "$d"
  cp sound/F.MOD sound/F.JNL "roads/$kind-$road.JNL" "$d/"
  [ "$road" = DISPLAY ] && printf 'DISPLAY ELEMENT ALL\nEXIT\n' >"$d/DISPLAY.JNL"
  "$words" poke "$d/F.MOD" "$5" "$6" "$7"
  cp "$d/F.MOD" "$d/given"
  walk "$d" "$kind-$road"
  code=$(cat "$d/code")
  if grep -q "SYSTEM ERROR" "$d/out.txt"; then
    outcome=system-error
  elif grep -q "Sanitizer\|runtime error" "$d/out.txt"; then
    outcome=crash
  elif [ "$code" -eq 1 ] && grep -q "THE MODEL FILE IS DAMAGED" "$d/out.txt"; then
    if ! kept "$d" || [ -e "$d/F.MOD.RBK" ] || [ -e "$d/T1.FEM" ]; then
      outcome=file-written
    elif { [ "$road" = DELETE ] || [ "$road" = CHANGE ]; } &&
      sed -n '/^\(PRINT ALL\|WRITE NO-OPTIMIZATION 1\)$/,$p' "$d/out.txt" | grep -q "THE MODEL FILE IS DAMAGED"; then
      outcome=passed-over
    else
      outcome=damaged
    fi
  elif [ "$code" -eq 0 ] && cmp -s "$d/seen" "sound-$kind-$road/seen"; then
    outcome=identical
  elif [ "$code" -eq 0 ] && [[ "$name" == R[0-9]* ]] && [ "$7" != -1 ] && [ "$7" != 2147483647 ]; then
    outcome=plain
  elif [ "$code" -eq 0 ] && may_hold "$kind" "$name" "$7"; then
    outcome=known
  else
    outcome="exit-$code-changed"
  fi
  echo "$outcome $kind $road $name=$7 (record $5 word $6)"
  case "$outcome" in
    damaged | identical | plain | known) ;;
    *) [ -n "${KEEP:-}" ] && mkdir -p "$KEEP" && cp "$d/out.txt" "$KEEP/$kind-$road-$name-$7.txt" ;;
  esac
  rm -rf "$d"
}
export -f one walk may_hold kept
export prog words

start=$SECONDS
nl -w1 -s' ' cases | xargs -P "$jobs" -L 1 bash -c 'one "$@"' _ >results
echo "$(wc -l <cases) runs in $((SECONDS - start)) s on $jobs processors:"
for o in damaged identical plain known; do printf '  %-10s %d\n' "$o" "$(grep -c "^$o " results)"; done
findings=$(grep -cvE '^(damaged|identical|plain|known) ' results)
printf '  %-10s %d\n' findings "$findings"
grep -vE '^(damaged|identical|plain|known) ' results | sort | head -n "${SWEEP_SHOW:-300}"
[ "$findings" -eq 0 ] || fail "$findings runs neither refused the damage nor ended as the sound one or in a class the README names"
echo PASS
