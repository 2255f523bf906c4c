#!/usr/bin/env bash
# An element with a section, a hinge and an eccentricity of its own at each
# of many nodes: its GELREF1 record carries three per-node lists after the
# twelve fixed values. READ of such a record, then WRITE, gives it back on
# as many continuation cards as it needs, also when it is longer than the
# writer's 599-value buffer or the reader's 1024-value data area; and the
# written file read again writes the same bytes.
source "$(dirname "$0")/common.bash"

# cards NAME VALUES...: the record as card images, four values to a card,
# zeros padding the last.
cards() {
  local name="$1"
  shift
  local v=("$@")
  while ((${#v[@]} % 4)); do v+=(0); done
  printf '%-8s%16.8E%16.8E%16.8E%16.8E\n' "$name" "${v[@]:0:4}"
  ((${#v[@]} > 4)) && printf '        %16.8E%16.8E%16.8E%16.8E\n' "${v[@]:4}"
  return 0
}

# gelref1 N: the GELREF1 record of the PILS element (internal number 1,
# material 1, no transformation) on nodes 1..N: -1 in fields 9 to 11, then
# the section, hinge and eccentricity numbers of nodes 1..N. Node k has
# section 1 2 1 2 ..., hinge 1 2 3 1 2 3 ... and eccentricity 2 1 2 1 ...
gelref1() {
  local n="$1" k s=() h=() c=()
  for ((k = 1; k <= n; ++k)); do
    s+=($((1 + (k - 1) % 2)))
    h+=($((1 + (k - 1) % 3)))
    c+=($((2 - (k - 1) % 2)))
  done
  cards GELREF1 1 1 0 0 0 0 0 0 -1 -1 -1 0 "${s[@]}" "${h[@]}" "${c[@]}"
}

# interface_file N: T1.FEM with nodes 1..N in a line, two pipe sections, a
# material, two eccentricities, three hinges and a PILS element on all N
# nodes referring to them node by node.
interface_file() {
  local n="$1" k nodes=()
  for ((k = 1; k <= n; ++k)); do nodes+=("$k"); done
  {
    cards IDENT 1 1 3 0
    for ((k = 1; k <= n; ++k)); do cards GNODE "$k" "$k" 6 123456; done
    for ((k = 1; k <= n; ++k)); do cards GCOORD "$k" 0 0 "$k"; done
    cards GELMNT1 1 1 45 0 "${nodes[@]}"
    cards GPIPE 1 1.8 2 0.1 1 1
    cards GPIPE 2 0.9 1 0.05 1 1
    cards MISOSEL 1 2.1e11 0.3 7850 0 0
    cards GECCEN 1 0 0 0.5
    cards GECCEN 2 0.25 0 0
    cards BELFIX 1 1 0 0 1 1 1 1 1 0
    cards BELFIX 2 1 0 0 1 1 1 0 1 1
    cards BELFIX 3 1 0 0 1 1 1 1 0 1
    gelref1 "$n"
    cards IEND 0
  } >T1.FEM
}

# record FILE NAME: the cards of the first record NAME in FILE.
record() {
  awk -v name="$2" '
    inside && substr($0, 1, 8) != "        " { exit }
    inside { print }
    substr($0, 1, 8) == sprintf("%-8s", name) { inside = 1; print }
  ' "$1"
}

# nodes:cards. 12 + 3 x nodes values, on ceil(values / 4) cards: 195 nodes
# give 597 values, the longest record the value buffer holds (150 cards);
# 196 give 600 (150 cards), 200 give 612 (153); 400 give 1212 (303), more
# than the reader's data area.
cases="195:150 196:150 200:153 400:303"
for c in $cases; do
  IFS=: read -r nodes count <<<"$c"
  what="element with $nodes nodes"
  rm -f ./*
  interface_file "$nodes"
  printf 'READ\n \nNEW\n1\nWRITE NO-OPTIMIZATION 3\n' >RW.JNL
  run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RW
  [ "$code" -eq 0 ] || fail "$what: exit code $code"
  has out.txt "1 BASIC ELEMENTS READ" || fail "$what: the file was not read whole"
  has out.txt "DOES NOT EXSIST" && fail "$what: a reference was not found"
  [ -f T3.FEM ] || fail "$what: no T3.FEM"
  want=$(gelref1 "$nodes")
  got=$(record T3.FEM GELREF1)
  [ "$(wc -l <<<"$got")" -eq "$count" ] || fail "$what: $(wc -l <<<"$got") GELREF1 cards, not $count"
  [ "$got" = "$want" ] || fail "$what: GELREF1 cards differ from
$want"

  # The written file read into a new model and written again: the same
  # bytes from the first node on (the heading records name the super
  # element and the time).
  read_again "$what" 1
  cmp -s <(sed -n '/^GNODE/,$p' T3.FEM) <(sed -n '/^GNODE/,$p' T4.FEM) ||
    fail "$what: written again, the file differs"
done

# ---- A hinge or an eccentricity at one end ----------------------------------
# One number in GELREF1's hinge or eccentricity field stands for every node
# of the element; a reference at some nodes only, or different ones, is a
# list with 0 for a node without one (READ takes it so).

# fields SPEC: the field and the list of a hinge or eccentricity reference
# written as F or F:A,B (F -1 with the numbers of nodes 1 and 2; 0 in the
# list is a node without one).
field_of() { echo "${1%%:*}"; }
list_of() { [[ "$1" == *:* ]] && tr , ' ' <<<"${1#*:}"; return 0; }

# Beams 1 to 6 on nodes k, k + 1, each with a table row: the hinge and the
# eccentricity references READ takes in, and those WRITE gives out. Hinges
# 1 and 2, eccentricities 3 and 4.
ends="1 0 0 0 0
2 -1:0,2 -1:3,0 -1:0,2 -1:3,0
3 -1:1,0 -1:0,4 -1:1,0 -1:0,4
4 1 3 1 3
5 -1:1,2 -1:3,4 -1:1,2 -1:3,4
6 -1:2,2 -1:4,4 2 4"

# gelref_ends COLUMN: the GELREF1 records of the six beams with the
# references of the table's columns COLUMN and COLUMN + 1 (material and
# section 1, local axes numbered as the beam).
gelref_ends() {
  local e h c
  while read -r -a row; do
    e=${row[0]} h=${row[$1]} c=${row[$1 + 1]}
    # shellcheck disable=SC2046
    cards GELREF1 "$e" 1 0 0 0 0 0 0 1 "$(field_of "$h")" "$(field_of "$c")" "$e" \
      $(list_of "$h") $(list_of "$c")
  done <<<"$ends"
}

# resolved FILE: what each node of each element of FILE has, one line per
# node: the eccentricity vector and the hinge's option and fixations, a node
# without one as the fixed hinge (1 1 1 1 1 1 1) and the zero vector.
resolved() {
  awk '
    function flush(   i, k, n, p, s, h, c) {
      if (name == "GECCEN") ecc[v[1] + 0] = (v[2] + 0) " " (v[3] + 0) " " (v[4] + 0)
      if (name == "BELFIX") { s = v[2] + 0; for (i = 5; i <= 10; ++i) s = s " " (v[i] + 0); fix[v[1] + 0] = s }
      if (name == "GELMNT1") { n = 0; for (i = 5; i <= nv; ++i) if (v[i] + 0 != 0) ++n; nodes[v[2] + 0] = n }
      if (name == "GELREF1") {
        e = v[1] + 0; n = nodes[e]; p = 12
        if (v[9] + 0 < 0) p += n
        for (k = 1; k <= n; ++k) {
          h = v[10] + 0 < 0 ? v[p + k] + 0 : v[10] + 0
          c = v[11] + 0 < 0 ? v[p + (v[10] + 0 < 0 ? n : 0) + k] + 0 : v[11] + 0
          out[++lines] = e " " k " eccentricity " (c > 0 ? ecc[c] : "0 0 0") " hinge " (h > 0 ? fix[h] : "1 1 1 1 1 1 1")
        }
      }
      name = ""
    }
    substr($0, 1, 8) != "        " { flush(); name = substr($0, 1, 8); sub(/ +$/, "", name); nv = 0 }
    { for (k = 0; k < 4; ++k) v[++nv] = substr($0, 9 + 16 * k, 16) }
    END { flush(); for (i = 1; i <= lines; ++i) print out[i] }' "$1"
}

rm -f ./*
{
  cards IDENT 1 1 3 0
  for k in 1 2 3 4 5 6 7; do cards GNODE "$k" "$k" 6 123456; done
  for k in 1 2 3 4 5 6 7; do cards GCOORD "$k" "$k" 0 0; done
  for k in 1 2 3 4 5 6; do cards GELMNT1 "$k" "$k" 15 0 "$k" $((k + 1)); done
  cards GPIPE 1 1.8 2 0.1 1 1
  cards MISOSEL 1 2.1e11 0.3 7850 0 0
  cards GECCEN 3 0 0 0.5
  cards GECCEN 4 0.25 0 0
  cards BELFIX 1 1 0 0 1 1 1 1 1 0
  cards BELFIX 2 1 0 0 1 1 1 0 1 1
  for k in 1 2 3 4 5 6; do cards GUNIVEC "$k" 0 0 1; done
  gelref_ends 1
  cards IEND 0
} >T1.FEM
printf 'READ\n \nNEW\n1\nWRITE NO-OPTIMIZATION 3\n' >RW.JNL
run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RW
[ "$code" -eq 0 ] || fail "references at one end: exit code $code"
has out.txt "6 BASIC ELEMENTS READ" || fail "references at one end: the file was not read whole"
want=$(gelref_ends 3)
got=$(awk '/^GELREF1/ { on = 1 } /^[A-Z]/ && !/^GELREF1/ { on = 0 } on' T3.FEM)
[ "$got" = "$want" ] || fail "references at one end: GELREF1 records written
$got
not
$want"
# The model read and the model written, node by node; and the file written
# read again and written once more: the same records, value for value.
resolved T1.FEM >ends1.txt
resolved T3.FEM >ends3.txt
[ "$(wc -l <ends1.txt)" -eq 12 ] || fail "references at one end: $(wc -l <ends1.txt) element nodes, not 12"
diff ends1.txt ends3.txt >ends13.txt || fail "references at one end: written, the model differs: $(cat ends13.txt)"
read_again "references at one end" 6
cmp -s <(sed -n '/^GNODE/,$p' T3.FEM) <(sed -n '/^GNODE/,$p' T4.FEM) ||
  fail "references at one end: written, read and written again, the file differs
$(diff <(sed -n '/^GNODE/,$p' T3.FEM) <(sed -n '/^GNODE/,$p' T4.FEM) | head -20)"

# The recipe: K-bracing over a chord with eccentricities 1 (0, 0, 1) at node
# 1 and 2 (0, 0, 3) at node 2. The chord is split at its middle, the K-node
# 5, where its eccentricity is (0, 0, 2); braces 12 (nodes 3, 5) and 13 (4,
# 5), written as elements 3 and 4 with local axes 3 and 4, have that
# eccentricity at the K-node (their node 2) and none at their other end.
rm -f ./*
cat >K.JNL <<'CMDS'
PROPERTY MATERIAL 1 LINEAR-ELASTIC 2.1E11 0.3 7850 0 1.2E-5 ; END
PROPERTY SECTION 1 PIPE 1.0 0.05 1 1 ; END
NODE 1 0 0 0 ; 2 10 0 0 ; 3 2 0 5 ; 4 8 0 5 ; END ; END
ELEMENT BEAM 1 1 2 ; END ; END
PROPERTY CONNECT SECTION 1 1 NO ; END
PROPERTY CONNECT MATERIAL 1 1 NO ; END
PROPERTY ECCENTRICITY 1 NO GLOBAL 0 0 1 GLOBAL 0 0 3
GENERATE BEAM K-BRACING 3 4 1 0.5 10 STEP 11 1 END
END
WRITE NO-OPTIMIZATION 1
CMDS
run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=K
[ "$code" -eq 0 ] || fail "K-bracing: exit code $code"
k=$(awk '/^GECCEN/ && $3 + 0 == 0 && $4 + 0 == 0 && $5 + 0 == 2 { print $2 + 0; exit }' T1.FEM)
[ -n "$k" ] || fail "K-bracing: no eccentricity (0, 0, 2)"
want="$(cards GELREF1 3 0 0 0 0 0 0 0 0 0 -1 3 0 "$k")
$(cards GELREF1 4 0 0 0 0 0 0 0 0 0 -1 4 0 "$k")"
got=$(awk '/^GELREF1/ { n++ } n >= 3 && n <= 4 && (/^GELREF1/ || /^        /)' T1.FEM)
[ "$got" = "$want" ] || fail "K-bracing: the braces' GELREF1 records
$got
not
$want"
echo "PASS"
