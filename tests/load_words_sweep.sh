#!/usr/bin/env bash
# Every word of one load of each kind LOAD makes, and of a load-index
# entry, damaged alone in the model file of a small frame and walked by
# every road that reads loads: WRITE, PRINT ALL, DELETE LOAD, CHANGE LOAD
# (the change followed by PRINT ALL), DISPLAY of loads and TO-MASSES, each
# aimed at the damaged load. Every run must end in one of these ways:
#   damaged    exit code 1, the damaged-model report before the road's work
#              was done (for DELETE and CHANGE: before the PRINT that
#              follows them), never a system error, the file as it was
#              given (or, for DISPLAY, as a save point after the DISPLAY
#              that comes before the loads leaves it), no rollback file,
#              no interface file
#   identical  the exit code, terminal, print file, interface file and
#              picture of the sound run (dates and times aside)
#   plain      a real of the load's values given a number (not a NaN):
#              exit code 0, or WRITE refusing to make the record (exit code
#              1, "No KUVRA Interface File written")
#   known      one of the load's integers given a value a load of its kind
#              may hold, exit code 0 (the README names the class)
# Anything else (a system error, a crash, a load lost with exit code 0, a
# road that passed over the damage and left it for the next, a command
# file stopped with exit code 2) is a finding.
#
# The values are 0, -1, 1, 2, 7, INT_MAX, INT_MIN and a NaN (as a real, -1
# and INT_MAX are NaNs too, 1, 2 and 7 denormals, INT_MIN -0.0). This test
# runs a share of them (below); the whole sweep, about 12,000 runs, is run
# by hand:
#   SWEEP=all MODEL_WORDS=build/tests/model_words bash tests/load_words_sweep.sh build/belmokar tests
# SWEEP_JOBS is the number of runs at a time (all processors by default),
# KEEP=folder keeps the terminal output of the findings there.
#
# Runs go to a memory-backed folder where there is one: the model file is
# synced at every save, and that, not the work, is what a disk makes slow.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
source "$(dirname "$0")/common.bash"
words="$(realpath "${MODEL_WORDS:?}")"
jobs="${SWEEP_JOBS:-$(nproc)}"
unset DISPLAY
export KUVRA_SCREEN_DIR=.

# The frame of every load kind, without its WRITE, and a force at node 3 so
# that the index of one head holds two entries.
{
  sed '/^WRITE/d' "$here/EVERY_LOAD.JNL"
  printf 'LOAD 1 NODE FORCE 3 NO GLOBAL 0 0 -300 0 0 0 END\nEND\nEND\nEND\n'
} >BUILD.JNL
run build.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=F /COMMAND-FILE=BUILD
[ "$code" -eq 0 ] || fail "building the frame: exit code $code"
mkdir sound
mv F.MOD F.JNL sound/
"$words" words sound/F.MOD >words.lst || fail "the loads' words not listed"

# The kinds: name, the load's key in words.lst (load case, owner kind, type
# code, owner, load index) and, for each road, the commands aimed at it
# ("-" where the road does not go; ";" ends a line).
kinds=(
  "force        1 2 3 4 1"
  "complex      1 2 3 2 1"
  "displacement 1 2 1 3 1"
  "acceleration 2 2 1 3 1"
  "point        3 4 4 1 1"
  "complexpoint 3 4 4 3 1"
  "distributed  3 4 4 2 1"
  "phase        3 4 4 4 1"
  "temperature  4 4 5 1 1"
  "temperatures 4 4 5 2 1"
  "gravity      5 1 1 0 1"
  "rotation     6 1 4 0 1"
)
declare -A DELETE CHANGE DISPLAY MASSES
DELETE[force]="DELETE LOAD 1 NODE FORCE 4 NO ALL YES;END;END;END"
CHANGE[force]="CHANGE LOAD 1 NODE FORCE 4 NO GLOBAL 1;0 0 -4000 0 0 0 END;END;END;END"
DISPLAY[force]="ADD-DISPLAY LOAD 1 NODE-FORCE"
MASSES[force]="CHANGE LOAD 1 TO-MASSES 5 4 NO;END;END"
DELETE[complex]="DELETE LOAD 1 NODE FORCE 2 NO ALL YES;END;END;END"
CHANGE[complex]="CHANGE LOAD 1 NODE FORCE 2 NO GLOBAL 1;1 2 3 0 0 0 IMAGINARY-COMPLEX 4 5 7 0 0 0;END;END;END"
DISPLAY[complex]="ADD-DISPLAY LOAD 1 NODE-FORCE"
MASSES[complex]="CHANGE LOAD 1 TO-MASSES 5 2 NO;END;END"
DELETE[displacement]="DELETE LOAD 1 NODE PRESCRIBED-DISPLACEMENT 3 NO ALL YES;END;END;END"
CHANGE[displacement]="CHANGE LOAD 1 NODE PRESCRIBED-DISPLACEMENT 3 NO GLOBAL 1;0.02 0 0 0 0 0 END;END;END;END"
DISPLAY[displacement]="ADD-DISPLAY LOAD 1 NODE-FORCE"
MASSES[displacement]="CHANGE LOAD 1 TO-MASSES 5 3 NO;END;END"
DELETE[acceleration]="DELETE LOAD 2 NODE PRESCRIBED-ACCELERATION 3 NO ALL YES;END;END;END"
CHANGE[acceleration]="CHANGE LOAD 2 NODE PRESCRIBED-ACCELERATION 3 NO GLOBAL 1;3 0 0 0 0 0 END;END;END;END"
DISPLAY[acceleration]="ADD-DISPLAY LOAD 2 NODE-FORCE"
MASSES[acceleration]="CHANGE LOAD 2 TO-MASSES 5 3 NO;END;END"
DELETE[point]="DELETE LOAD 3 ELEMENT POINT 1 NO ALL YES;END;END;END"
CHANGE[point]="CHANGE LOAD 3 ELEMENT POINT 1 NO GLOBAL 1;0 0 -2000 END 5;END;END;END"
DISPLAY[point]="ADD-DISPLAY LOAD 3 ELEMENT-POINT"
MASSES[point]="CHANGE LOAD 3 TO-MASSES ELEMENT-POINT-LOAD 5 1 NO;END;END"
DELETE[complexpoint]="DELETE LOAD 3 ELEMENT POINT 3 NO ALL YES;END;END;END"
CHANGE[complexpoint]="CHANGE LOAD 3 ELEMENT POINT 3 NO GLOBAL 1;20 0 0 IMAGINARY-COMPLEX 0 7 0 5;END;END;END"
DISPLAY[complexpoint]="ADD-DISPLAY LOAD 3 ELEMENT-POINT"
MASSES[complexpoint]="CHANGE LOAD 3 TO-MASSES ELEMENT-POINT-LOAD 5 3 NO;END;END"
DELETE[distributed]="DELETE LOAD 3 ELEMENT DISTRIBUTED 2 NO ALL YES;END;END;END"
CHANGE[distributed]="CHANGE LOAD 3 ELEMENT DISTRIBUTED 2 NO GLOBAL 1;0 0 -50 END 0 0 0 -100 0;END;END;END"
DISPLAY[distributed]="ADD-DISPLAY LOAD 3 ELEMENT-DISTRIBUTED"
MASSES[distributed]="CHANGE LOAD 3 TO-MASSES ELEMENT-DISTRIBUTED-LOAD 5 2 NO;END;END"
DELETE[phase]="DELETE LOAD 3 ELEMENT DISTRIBUTED 4 NO ALL YES;END;END;END"
CHANGE[phase]="CHANGE LOAD 3 ELEMENT DISTRIBUTED 4 NO GLOBAL 1;0 0 -10 END 0 0 0 -20 0;END;END;END"
DISPLAY[phase]="ADD-DISPLAY LOAD 3 ELEMENT-DISTRIBUTED"
MASSES[phase]="CHANGE LOAD 3 TO-MASSES ELEMENT-DISTRIBUTED-LOAD 5 4 NO;END;END"
DELETE[temperature]="DELETE LOAD 4 ELEMENT CONSTANT 1 NO ALL YES;END;END;END"
CHANGE[temperature]="CHANGE LOAD 4 ELEMENT CONSTANT-TEMPERATURE-ACROSS-THICKNESS SAME-FOR-ALL-NODES 1 NO 1 60;END;END;END"
DISPLAY[temperature]="ADD-DISPLAY LOAD 4 ELEMENT-DISTRIBUTED"
MASSES[temperature]="CHANGE LOAD 4 TO-MASSES ELEMENT-DISTRIBUTED-LOAD 5 1 NO;END;END"
DELETE[temperatures]="DELETE LOAD 4 ELEMENT CONSTANT 2 NO ALL YES;END;END;END"
CHANGE[temperatures]="CHANGE LOAD 4 ELEMENT CONSTANT-TEMPERATURE-ACROSS-THICKNESS DIFFERENT-FOR-ALL-NODES 2 NO 1 15 25;END;END;END"
DISPLAY[temperatures]="ADD-DISPLAY LOAD 4 ELEMENT-DISTRIBUTED"
MASSES[temperatures]="CHANGE LOAD 4 TO-MASSES ELEMENT-DISTRIBUTED-LOAD 5 2 NO;END;END"
DELETE[gravity]="DELETE LOAD 5 GRAVITY;END;END"
CHANGE[gravity]="CHANGE LOAD 5 GRAVITY YES 0 0 -10;END;END"
DISPLAY[gravity]="-"
MASSES[gravity]="CHANGE LOAD 1 TO-MASSES 5 4 NO;END;END"
DELETE[rotation]="DELETE LOAD 6 ROTATION-OF-STRUCTURE;END;END"
CHANGE[rotation]="CHANGE LOAD 6 ROTATION-OF-STRUCTURE 0 0 0 0 0 1 3 0.5;END;END"
DISPLAY[rotation]="-"
MASSES[rotation]="CHANGE LOAD 1 TO-MASSES 6 4 NO;END;END"
roads="WRITE PRINT DELETE CHANGE DISPLAY MASSES"

# commands KIND ROAD: the command file of ROAD aimed at KIND, on standard
# output; nothing when the road does not go there.
commands() {
  local text
  case "$2" in
    WRITE) text="WRITE NO-OPTIMIZATION 1" ;;
    PRINT) text="PRINT ALL;END" ;;
    DISPLAY) text="${DISPLAY[$1]}"; [ "$text" = - ] || text="DISPLAY ELEMENT ALL;$text" ;;
    DELETE) text="${DELETE[$1]};PRINT ALL;END" ;;
    CHANGE) text="${CHANGE[$1]};PRINT ALL;END" ;;
    MASSES) text="${MASSES[$1]}" ;;
  esac
  [ "$text" = - ] && return
  printf '%s;EXIT;' "$text" | tr ';' '\n'
}

# walk DIR ROAD: runs the command file ROAD.JNL of DIR on its model; the
# exit code in DIR/code, what the run left (dates and times blanked, the
# picture by its sum) in DIR/seen.
walk() {
  (cd "$1" && "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=F /COMMAND-FILE="$2" \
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
for k in "${kinds[@]}"; do
  set -- $k
  for road in $roads; do
    commands "$1" "$road" >"roads/$1-$road.JNL"
    [ -s "roads/$1-$road.JNL" ] || { rm "roads/$1-$road.JNL"; continue; }
    d="sound-$1-$road"
    mkdir "$d"
    cp sound/F.MOD sound/F.JNL "roads/$1-$road.JNL" "$d/"
    walk "$d" "$1-$road"
    grep -q "SYSTEM ERROR\|DAMAGED" "$d/out.txt" && fail "$1, $road on the sound frame: $(grep -m1 "SYSTEM ERROR\|DAMAGED" "$d/out.txt")"
  done
done

# The cases: KIND ROAD NAME RECORD WORD VALUE, one a line. SWEEP=all runs
# every value of every word on every road. Otherwise the roads, which
# share the readers of a load's words, share the values too: word k of a
# kind takes three values in turn (k = 0: values 1 to 3; k = 1: 4 to 6;
# ...), each on the next road in turn, and a real one (NaN, 0, a denormal,
# -0.0 in turn); so each word meets values of each class, each road every
# value, within a few words.
values=(0 -1 1 2 7 2147483647 -2147483648 2143289344)
reals=(2143289344 0 1 -2147483648)
for k in "${kinds[@]}"; do
  set -- $k
  kind="$1"
  shift
  awk -v k="$*" '$1" "$2" "$3" "$4" "$5 == k { print $6, $7, $8 }' words.lst >"$kind.words"
  [ -s "$kind.words" ] || fail "no words of the $kind load"
  # The index entry swept is that of the prescribed displacement, whose
  # head holds the force at node 3 as well.
  [ "$kind" = displacement ] || sed -i '/^ENTRY-/d' "$kind.words"
  kind_roads=()
  for road in $roads; do [ -f "roads/$kind-$road.JNL" ] && kind_roads+=("$road"); done
  n=${#kind_roads[@]}
  i=0
  while read -r name record word; do
    if [ "${SWEEP:-}" = all ]; then
      for road in "${kind_roads[@]}"; do
        for value in "${values[@]}"; do echo "$kind $road $name $record $word $value"; done
      done
    elif [[ "$name" == R* ]]; then
      echo "$kind ${kind_roads[i % n]} $name $record $word ${reals[i % 4]}"
    else
      for t in 0 1 2; do
        echo "$kind ${kind_roads[(i + t) % n]} $name $record $word ${values[(3 * i + t) % 8]}"
      done
    fi
    i=$((i + 1))
  done <"$kind.words"
done >cases

# poke FILE RECORD WORD VALUE: overwrites one word (records of 64 KiB and
# words of 4 bytes, little-endian, both counted from 1).
poke() {
  local v=$(($4 & 0xFFFFFFFF))
  printf "$(printf '\\%03o' $((v & 255)) $((v >> 8 & 255)) $((v >> 16 & 255)) $((v >> 24 & 255)))" |
    dd of="$1" bs=1 seek=$((($2 - 1) * 65536 + ($3 - 1) * 4)) conv=notrunc status=none
}

# may_hold KIND NAME VALUE: integer NAME of a load of KIND may hold VALUE:
# the complex code (I1) 0 to 3 where there is a second part, else 0; what
# a prescribed load prescribes (I2) 1 or 3; a beam load's form (I2) 1 or
# 2; a temperature's layers (I2) none to 1,024 (what READ takes), its
# values of one part (I3) as many as its reals hold; the other integers
# any value.
may_hold() {
  local v="$3"
  case "$1 $2" in
    "temperature I1" | "temperatures I1" | "gravity I1" | "rotation I1") [ "$v" -eq 0 ] ;;
    *" I1") [ "$v" -ge 0 ] && [ "$v" -le 3 ] ;;
    "displacement I2" | "acceleration I2") [ "$v" -eq 1 ] || [ "$v" -eq 3 ] ;;
    "temperature I2" | "temperatures I2") [ "$v" -ge 0 ] && [ "$v" -le 1024 ] ;;
    *point" I2" | "distributed I2" | "phase I2") [ "$v" -eq 1 ] || [ "$v" -eq 2 ] ;;
    "temperature I3") [ "$v" -ge 0 ] && [ "$v" -le 3 ] ;;
    "temperatures I3") [ "$v" -ge 0 ] && [ "$v" -le 2 ] ;;
    *" I3") false ;;
    *" I"[2-7]) true ;;
    *) false ;;
  esac
}

# kept DIR: the model file of DIR is the file it was given, or, when the
# road displays loads, the file as a save point after the DISPLAY before
# them leaves it: a save point comes after a command every two seconds or
# so, and on a busy machine DISPLAY takes that long. That file is what the
# DISPLAY and EXIT leave, but for the settings page (record 2), which a
# save point and EXIT write differently.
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
  poke "$d/F.MOD" "$5" "$6" "$7"
  cp "$d/F.MOD" "$d/given"
  walk "$d" "$kind-$road"
  code=$(cat "$d/code")
  if grep -q "SYSTEM ERROR" "$d/out.txt"; then
    outcome=system-error
  elif [ "$code" -eq 1 ] && grep -q "THE MODEL FILE IS DAMAGED" "$d/out.txt"; then
    if ! kept "$d" || [ -e "$d/F.MOD.RBK" ] || [ -e "$d/T1.FEM" ]; then
      outcome=file-written
    elif { [ "$road" = DELETE ] || [ "$road" = CHANGE ]; } &&
      sed -n '/^PRINT ALL$/,$p' "$d/out.txt" | grep -q "THE MODEL FILE IS DAMAGED"; then
      outcome=passed-over
    else
      outcome=damaged
    fi
  elif [ "$code" -eq "$(cat "sound-$kind-$road/code")" ] && cmp -s "$d/seen" "sound-$kind-$road/seen"; then
    outcome=identical
  elif [[ "$name" == R* ]] && [ "$7" != 2143289344 ] && [ "$7" != -1 ] && [ "$7" != 2147483647 ] &&
    { [ "$code" -eq 0 ] || { [ "$code" -eq 1 ] && grep -q "No KUVRA Interface File written" "$d/out.txt"; }; }; then
    outcome=plain
  elif [[ "$name" == I[1-7] ]] && may_hold "$kind" "$name" "$7" &&
    { [ "$code" -eq 0 ] || [ "$code" -eq 2 ]; }; then
    outcome=known
  else
    outcome="exit-$code-changed"
  fi
  echo "$outcome $kind $road $name=$7 (record $5 word $6)"
  case "$outcome" in
    damaged | identical | plain | known) rm -rf "$d" ;;
    *) [ -n "${KEEP:-}" ] && mkdir -p "$KEEP" && cp "$d/out.txt" "$KEEP/$kind-$road-$name-$7.txt"; rm -rf "$d" ;;
  esac
}
export -f one walk poke may_hold kept
export prog words

start=$SECONDS
nl -w1 -s' ' cases | xargs -P "$jobs" -L 1 bash -c 'one "$@"' _ >results
echo "$(wc -l <cases) runs in $((SECONDS - start)) s on $jobs processors:"
for o in damaged identical plain known; do printf '  %-10s %d\n' "$o" "$(grep -c "^$o " results)"; done
findings=$(grep -cvE '^(damaged|identical|plain|known) ' results)
printf '  %-10s %d\n' findings "$findings"
grep -vE '^(damaged|identical|plain|known) ' results | sort | head -n "${SWEEP_SHOW:-200}"
[ "$findings" -eq 0 ] || fail "$findings runs neither refused the damage nor ended as the sound one or in a class the README names"
echo PASS
