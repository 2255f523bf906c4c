#!/usr/bin/env bash
# Damaged model files, one word at a time: a model of NODES nodes (a grid
# with beams, sections, materials, eccentricities, hinges, supports, a
# dependency, masses, loads in three cases, sets and a member) is built
# once; then each case overwrites one word of a copy of its model file
# (model_words picks them, seeded: mostly words that hold something, given
# a value near the old one, a small one, an extreme one or any) and walks
# the copy: PRINT ALL, WRITE NO-OPTIMIZATION 1, DELETE UNCONNECTED-NODES,
# EXIT. Every case must end in one of these ways:
#   damaged    exit code 1, the damaged-model report, the file untouched
#   saved      the same, but the file is at a save point made before the
#              damage was found; walked again, it is reported damaged and
#              left untouched
#   refused    exit code 1, refused at its opening as a file of another
#              program, version or format, the file untouched
#   identical  exit code 0, the terminal, print file and interface file as
#              from the undamaged model (dates and times aside)
#   plain      exit code 0, output changed, and the word was plain data
#              (a coordinate, a load or property value, a name) given a
#              value it may hold (a real anything but a NaN)
#   known      exit code 0, output changed, and the word is of a class the
#              README names as damage that is not noticed, given a value of
#              that class
#   overflowed exit code 1, the word was plain data whose new value drives
#              a printed or written result past the 32-bit real: PRINT
#              names the result, or WRITE the element, and writes no
#              interface file; the model file untouched
# Anything else (a system error, a crash, exit code 2, changed output from
# a word that is neither plain data nor of a known class, a damaged file
# written to) is a finding.
#
#   bash tests/damage_campaign.bash BELMOKAR MODEL_WORDS [CASES [SEED [NODES [JOBS]]]]
#
# NODES "example" walks the shipped example's model (examples/JACKET.JNL)
# instead of the grid.
# prints one line per finding and the counts; its exit code is 1 when there
# is a finding. TOLERATE=outcome (a regular expression) prints the findings
# of that outcome but lets them pass. KEEP=folder keeps the undamaged model file and what the
# findings' runs wrote on the terminal there.
set -u
prog="$(realpath "$1")"
words="$(realpath "$2")"
cases="${3:-2000}"
seed="${4:-1}"
nodes="${5:-20000}"
jobs="${6:-4}"
keep="${KEEP:-}"
[ -n "$keep" ] && keep="$(realpath "$keep")" && mkdir -p "$keep"
examples="$(realpath "$(dirname "$0")/../examples")"
work="$(mktemp -d "${TMPDIR:-/tmp}/belmokar-damage.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"

# The grid model: rows of 100 nodes, beams along every row but the last (whose
# nodes DELETE UNCONNECTED-NODES removes).
if [ "$nodes" = example ]; then
  cp "$examples/JACKET.JNL" BUILD.JNL
else
awk -v ny="$(((nodes + 99) / 100))" '
function list(from, to, step,   n, c) {
  for (n = from; n <= to; n += step) printf " %d%s", n, (++c % 12 == 0 ? "\n" : "")
}
BEGIN {
  nx = 100; last = nx * (ny - 1)
  print "PROPERTY SECTION 1 PIPE 2 0.1 1 1 ; 2 BAR 1 0.5 0.25 1 1 ; 3 I 1 0.5 0.02 0.03 0.5 0.03 1 1"
  print "END"
  print "PROPERTY MATERIAL 1 LINEAR-ELASTIC 2.1E11 0.3 7850 0 0 ; 2 LINEAR-ELASTIC 7.0E10 0.33 2700 0 0"
  print "END"
  for (j = 0; j < ny; j++) {
    print "NODE"
    for (i = 0; i < nx; i++) printf "%d %d.5 %d.25 %d.125\n", j * nx + i + 1, i * 3, j * 4, (i * j) % 7
    print "END"; print "END"
  }
  e = 0
  for (j = 0; j < ny - 1; j++) {
    print "ELEMENT BEAM"
    for (i = 0; i < nx - 1; i++) { n = j * nx + i + 1; printf "%d %d %d\n", ++e, n, n + 1 }
    print "END"; print "END"
  }
  print "PROPERTY CONNECT SECTION 1 ALL"
  printf "SECTION 2 GROUP 1 %d 3 NO\n", 1 + 3 * int((e - 1) / 6)
  printf "SECTION 3 GROUP 2 %d 7 NO\n", 2 + 7 * int((e - 2) / 14)
  print "MATERIAL 1 ALL"
  printf "MATERIAL 2 GROUP 5 %d 11 NO\n", 5 + 11 * int((e - 5) / 33)
  print "END"
  print "PROPERTY ECCENTRICITY 1 2 3 NO GLOBAL 0 0.5 0 GLOBAL 0 0.25 0"
  print "PROPERTY HINGE 4 5 NO LOCAL FIXATION-(CONNECTIVITY) 1 1 1 1 1 1"
  print "LOCAL FIXATION-(CONNECTIVITY) 1 1 1 1 1 0"
  printf "BOUNDARY FIXED FIXED FIXED FIXED FIXED FIXED GLOBAL"; list(1, nx, 3); print " NO"
  print "BOUNDARY PRESCRIBED FIXED FIXED FREE FREE FREE GLOBAL 2 NO"
  print "SET LINEAR-DEPENDENCY-MODE NO-FORCE-TO-SUPER"
  print "END"
  print "LINEAR-DEPENDENCY GENERAL-NODE-DEPENDENCY 150 X 149 X 0.5"
  print "END"; print "END"; print "END"; print "END"; print "END"
  print "MASS-ON-NODE 50 NO 1000 1000 1000 0 0 50"
  printf "LOAD 1 NODE FORCE"; list(101, last, 97); print " NO GLOBAL 0 0 -5000 0 0 0 END"
  print "PRESCRIBED-DISPLACEMENT 2 NO GLOBAL 0.01 0 0 0 0 0 END"
  print "END"; print "END"
  printf "2 ELEMENT DISTRIBUTED"; list(3, e, 211); print " NO GLOBAL 0 0 -100 END 0 0 0 -200 0"
  print "POINT 1 NO GLOBAL 0 0 -1000 END 1.5"
  print "END"; print "END"
  print "3 GRAVITY YES 0 0 -9.81"
  print "END"; print "END"
  print "DEFINE SET BRACES UNION-WITH ELEMENT GROUP 3 90 1 NO"
  print "UNION-WITH NODE 4 17 30 NO"
  print "END"
  printf "DEFINE SET TOPROW UNION-WITH NODE GROUP %d %d 1 NO\n", last + 1, last + nx
  print "END"
  print "CREATE MEMBER CHORD 1 3"
  print "END"
}' >BUILD.JNL
fi
mkdir model
(cd model && "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=../BUILD </dev/null >build.txt 2>&1)
code=$?
if [ "$code" -ne 0 ]; then
  tail -n 20 model/build.txt
  echo "building the model: exit code $code"
  exit 1
fi
[ -n "$keep" ] && cp model/M.MOD "$keep/M.MOD"
printf 'PRINT ALL\nEND\nWRITE NO-OPTIMIZATION 1\nDELETE UNCONNECTED-NODES\nEXIT\n' >WALK.JNL

# walk DIR: runs the walk on the model in DIR; the exit code in DIR/code,
# the outputs with dates and times blanked in DIR/seen.
walk() {
  local up=..
  case "$1" in */*) up=../.. ;; esac
  (cd "$1" && "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=$up/WALK \
    </dev/null >out.txt 2>&1; echo $? >code)
  for f in out.txt M.LIS T1.FEM; do
    echo "=== $f"
    [ -f "$1/$f" ] && sed -E 's/[0-9]{2}:[0-9]{2}:[0-9]{2}/hh:mm:ss/g; s/[0-9]{2}-[A-Z]{3}-[0-9]{4}/dd-mmm-yyyy/g' "$1/$f"
  done >"$1/seen"
}

mkdir reference
cp model/M.MOD model/M.JNL reference/
walk reference
[ "$(cat reference/code)" -eq 0 ] || { cat reference/out.txt; echo "the undamaged model: exit code $(cat reference/code)"; exit 1; }

# one CASE RECORD WORD OLD NEW PLAIN: prints the case and its outcome
# (PLAIN: 1 plain data, 2 a known class, 0 neither).
one() {
  local d="case$1" outcome
  mkdir "$d"
  cp model/M.MOD model/M.JNL "$d/"
  "$words" poke "$d/M.MOD" "$2" "$3" "$5"
  cp "$d/M.MOD" "$d/given"
  walk "$d"
  local code
  code=$(cat "$d/code")
  # Only the program's own fault report counts: an element's "LOCAL
  # COORDINATE SYSTEM ERROR" after a damaged coordinate is a message.
  if grep -q "SYSTEM ERROR IN ROUTINE" "$d/out.txt"; then
    outcome=system-error
  elif [ "$code" -eq 1 ] && ! cmp -s "$d/M.MOD" "$d/given"; then
    # A save point made before the damage was found (a timed one, or one
    # after a command that changed the model) leaves the file there. That
    # file must still show the damage and not be written again.
    outcome=file-written
    if grep -q "THE MODEL FILE IS DAMAGED" "$d/out.txt"; then
      mkdir "$d/again"
      cp "$d/M.MOD" "$d/M.JNL" "$d/again/"
      cp "$d/M.MOD" "$d/saved"
      walk "$d/again"
      if [ "$(cat "$d/again/code")" -eq 1 ] && grep -q "THE MODEL FILE IS DAMAGED" "$d/again/out.txt" &&
        cmp -s "$d/again/M.MOD" "$d/saved"; then
        outcome=saved
      fi
    fi
  elif [ "$code" -eq 1 ] && grep -q "THE MODEL FILE IS DAMAGED" "$d/out.txt"; then
    outcome=damaged
  elif [ "$code" -eq 1 ] && grep -qE "MODEL FILE NOT MADE BY|WRONG VERSION OF THE MODEL FILE|VERSION OF MODEL FILE TOO OLD" "$d/out.txt"; then
    outcome=refused
  elif [ "$code" -eq 0 ] && cmp -s "$d/seen" reference/seen; then
    outcome=identical
  elif [ "$code" -eq 0 ] && [ "$6" -eq 1 ]; then
    outcome=plain
  elif [ "$code" -eq 0 ] && [ "$6" -eq 2 ]; then
    outcome=known
  elif [ "$code" -eq 1 ] && [ "$6" -eq 1 ] &&
    grep -qE "OVERFLOWS THE 32-BIT REAL|No KUVRA Interface File written" "$d/out.txt"; then
    outcome=overflowed
  else
    outcome="exit-$code-changed"
  fi
  echo "$outcome $1 record $2 word $3: $4 -> $5 plain $6"
  case "$outcome" in
    damaged | saved | refused | identical | plain | known | overflowed) ;;
    *) [ -n "$keep" ] && cp "$d/out.txt" "$keep/case$1.txt" ;;
  esac
  rm -rf "$d"
}
export -f one walk
export prog words keep

"$words" pick model/M.MOD "$seed" "$cases" >picks
xargs -P "$jobs" -L 1 bash -c 'one "$@"' _ <picks >results
sort -k2,2n results | grep -vE '^(damaged|saved|refused|identical|plain|known|overflowed) '
echo "cases $cases, seed $seed, nodes $nodes:"
for o in damaged saved refused identical plain known overflowed; do
  printf '  %-10s %d\n' "$o" "$(grep -c "^$o " results)"
done
other=$(grep -cvE '^(damaged|saved|refused|identical|plain|known|overflowed) ' results)
printf '  %-10s %d\n' other "$other"
if [ -n "${TOLERATE:-}" ]; then
  other=$(grep -vE '^(damaged|saved|refused|identical|plain|known|overflowed) ' results | grep -cvE "^($TOLERATE) ")
  printf '  %-10s %d\n' "not $TOLERATE" "$other"
fi
[ "$other" -eq 0 ]
