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
echo "PASS"
