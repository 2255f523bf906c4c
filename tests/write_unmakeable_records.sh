#!/usr/bin/env bash
# WRITE of a model some of whose records cannot be made: beams whose local
# axes cannot be formed (the shipped example after SET UNIT-VECTOR-TOLERANCE
# 0, which stays legal; nodes so far apart that their distance overflows),
# and a value that overflows on its way to the file (a point load spread
# over a hundredth of its beam). The element is named, no interface file is
# left under its name (an older one stays as it was), the command file
# stops there and the run ends with exit code 1. A beam whose length fits
# the 32-bit real, although its square does not, is written.
source "$(dirname "$0")/common.bash"

top="$(dirname "$here")"

# The shipped example with the tolerance 0 set first; its WRITE comes before
# the templates, which must not be written then.
example() {
  printf 'SET UNIT-VECTOR-TOLERANCE 0\nEND\n'
  cat "$top"/examples/JACKET.JNL
}

# two_beams NODE1 NODE2 NODE3 [LOAD]: nodes 1 to 3 at the points given
# ("x y z"), beam 1 from node 1 to 2 and beam 2 from node 1 to 3 with
# pipe_defaults, load case 1 of LOAD when given, then WRITE and a command
# after it.
two_beams() {
  printf 'NODE 1 %s\n2 %s\n3 %s\nEND\nEND\n' "$1" "$2" "$3"
  pipe_defaults
  printf 'ELEMENT BEAM 1 1 2\n2 1 3\nEND\nEND\n'
  [ -z "${4:-}" ] || printf 'LOAD 1 %s\nEND\nEND\nEND\n' "$4"
  printf 'WRITE NO-OPTIMIZATION 1\nNODE 77 1 1 1\nEND\nEND\n'
}

# Two beams from node 1 to a node 6E38 away (no 32-bit real) and to one
# 3E38 away (one).
far_nodes() { two_beams "-3E38 0 0" "3E38 0 0" "0 0 1"; }

# A point load of 3E38 on a beam 1 long goes out as a uniform load of
# 3E40 over a hundredth of it.
point_load() { two_beams "0 0 0" "1 0 0" "0 1 0" "ELEMENT POINT 1 NO GLOBAL 0 0 -3E38 END 0.5"; }

# case | what the output must say | what must not have happened after WRITE
# | what must not be said
cases=(
  "example|ELEMENT   504022 - LOCAL COORDINATE SYSTEM ERROR|Template for MOSKET|"
  "example|   119 BEAM ELEMENTS CAN NOT BE WRITTEN: NO LOCAL COORDINATE SYSTEM|Template for MOSKET|"
  "far_nodes|ELEMENT        1 - LOCAL COORDINATE SYSTEM ERROR|NODE 77|ELEMENT        2 - LOCAL"
  "far_nodes|     1 BEAM ELEMENTS CAN NOT BE WRITTEN: NO LOCAL COORDINATE SYSTEM|NODE 77|"
  "point_load|LOAD CASE        1, ELEMENT        1 CAN NOT BE WRITTEN|NODE 77|"
  "point_load|VALUE  12 OF \"BELOAD1\" IS INFINITE|NODE 77|"
)
for c in "${cases[@]}"; do
  IFS='|' read -r make said after unsaid <<<"$c"
  what="$make ($said)"
  rm -f ./*
  "$make" >RUN.JNL
  echo "AN OLDER FILE" >T1.FEM
  run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RUN
  [ "$code" -eq 1 ] || fail "$what: exit code $code"
  has out.txt "SYSTEM ERROR IN ROUTINE" && fail "$what: a system error"
  has out.txt "ILLEGAL" && fail "$what: a command was refused"
  has out.txt "$said" || fail "$what: not said"
  [ -z "$unsaid" ] || ! has out.txt "$unsaid" || fail "$what: \"$unsaid\" said"
  write_stopped "$what" T1.FEM "$after"
  left=$(ls -A | grep -vxE '(M|NEW)\.(MOD|JNL)|BELMOKAR\.MLG(\.bak)?|out\.txt|RUN\.JNL|T1\.FEM|M\.LIS')
  [ -z "$left" ] || fail "$what: files left behind: $left"
done
# The model is left as its command log replays it: the replay, its write
# refused at the same beams, gives the same model file byte for byte
# (member concepts and all).
rm -f ./*
example >RUN.JNL
run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RUN
[ "$code" -eq 1 ] || fail "example, replayed: exit code $code"
cp M.JNL REPLAY.JNL
run replay.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=R /COMMAND-FILE=REPLAY
[ "$code" -eq 1 ] || fail "the replay of the example: exit code $code"
has replay.txt "ELEMENT   504022 - LOCAL COORDINATE SYSTEM ERROR" || fail "the replay's write not refused"
cmp -s M.MOD R.MOD || fail "the replayed example differs: $(cmp M.MOD R.MOD)"

# A beam from the origin to (1.2E19, 0, 1.6E19): 2E19 long, the square of
# its length (4E38) beyond the 32-bit real. Its x axis is (0.6, 0, 0.8);
# the default z axis, the part of global Z normal to it, (-0.8, 0, 0.6).
rm -f ./*
two_beams "0 0 0" "1.2E19 0 1.6E19" "0 1 0" >RUN.JNL
run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RUN
[ "$code" -eq 0 ] || fail "beam 2E19 long: exit code $code"
has out.txt "2 BASIC ELEMENTS WRITTEN" || fail "beam 2E19 long: not written"
has out.txt "LOCAL COORDINATE SYSTEM ERROR" && fail "beam 2E19 long: its local axes refused"
awk '
  function abs(x) { return x < 0 ? -x : x }
  /^GUNIVEC/ && substr($0, 9, 16) + 0 == 1 {
    found = 1
    split("-0.8 0 0.6", want, " ")
    for (k = 1; k <= 3; ++k)
      if (abs(substr($0, 9 + 16 * k, 16) - want[k]) > 1e-6) { print "component " k ": " substr($0, 9 + 16 * k, 16); bad = 1 }
  }
  END { exit !found || bad }' T1.FEM || fail "beam 2E19 long: its z axis is not (-0.8, 0, 0.6)"
echo "PASS"
