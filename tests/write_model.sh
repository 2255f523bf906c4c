#!/usr/bin/env bash
# WRITE of a small frame built by commands: nodes, beams with pipe, bar and
# I sections, a material, eccentricities, hinges, a support, a prescribed
# displacement, a linear dependency, a node mass, three load cases (node,
# element and gravity loads), a set and a member concept. The interface
# file holds every record family in the writer's order, and the fields
# hold what the layouts give for the model's values, worked out by hand
# below. Then EXIT with WRITE-SUPERELEMENT writes the file unattended.
source "$(dirname "$0")/common.bash"

# The frame's commands, shared with the round trip of read_round_trip.sh.
cp "$here/RECORD_FAMILIES.JNL" MODEL.JNL

run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=MODEL
[ "$code" -eq 0 ] || fail "exit code $code"
for bad in "ILLEGAL" "NOT AVAILABLE" "END COMMAND"; do
  has out.txt "$bad" && fail "the model's commands provoke \"$bad\""
done
[ -f T7.FEM ] || fail "no interface file T7.FEM"
has out.txt "5 NODES WRITTEN" || fail "node count not reported"
has out.txt "3 LOAD CASES WRITTEN" || fail "load cases not reported"

# Record families in file order (a run of one name counted once).
families=$(cut -c1-8 T7.FEM | sed 's/ *$//' | grep -v '^$' | uniq | tr '\n' ' ')
expected="IDENT DATE GNODE GCOORD BNMASS BNBCD BLDEP GELMNT1 GPIPE GBEAMG GBARM GBEAMG GIORH GBEAMG \
MISOSEL GECCEN BELFIX GUNIVEC GELREF1 BGRAV BNDISPL BNLOAD BELOAD1 TDSETNAM GSETMEMB TDSCONC \
SCONCEPT SCONMESH SCONCEPT SCONMESH SCONCEPT SCONMESH SCONCEPT SCONMESH IEND "
[ "$families" = "$expected" ] || fail "record order: $families"

# check NAME N VALUES...: the values of the N-th record NAME (with its
# continuation cards, padding included) agree with VALUES to 1e-6 relative.
check() {
  local name="$1" n="$2"
  shift 2
  awk -v name="$name" -v n="$n" -v want="$*" '
    function abs(x) { return x < 0 ? -x : x }
    BEGIN { k = split(want, w, " ") }
    { head = substr($0, 1, 8); sub(/ +$/, "", head) }
    head != "" { inside = (head == name) && (++seen == n) }
    inside && head != "" || inside && head == "" && substr($0, 9, 1) == " " {
      for (j = 0; j < 4; ++j) got[++m] = substr($0, 9 + 16 * j, 16) + 0
    }
    END {
      if (m != k) { printf "%s %d: %d values, wanted %d\n", name, n, m, k; exit 1 }
      for (i = 1; i <= k; ++i) {
        scale = abs(w[i]) > 1 ? abs(w[i]) : 1
        if (abs(got[i] - w[i]) > 1e-6 * scale) { printf "%s %d value %d: %s, wanted %s\n", name, n, i, got[i], w[i]; exit 1 }
      }
    }' T7.FEM || fail "record $name $n"
}

check IDENT 1   1 7 3 0
# Nodes in internal order; the numbering was already the narrowest.
check GNODE 1   1 1 6 123456
check GNODE 5   5 5 6 123456
check GCOORD 4  4 10 10 0
# Node 4: masses of its six degrees of freedom.
check BNMASS 1  4 6 1000 1000 1000 0 0 50
# Node 1 fixed; node 3 prescribed in x, fixed in y and z; node 5 linearly
# dependent in x.
check BNBCD 1   1 6 1 1 1 1 1 1
check BNBCD 2   3 6 2 1 1 0 0 0
check BNBCD 3   5 6 3 0 0 0 0 0
# u5x = 0.5 u3x: one term, degree of freedom 1 to 1.
check BLDEP 1   5 3 1 1 1 1 0.5 0
check GELMNT1 3 3 3 15 0 2 4 0 0
# Pipe of outer diameter 2 and wall 0.1: inner diameter 1.8; area
# pi/4 (2^2 - 1.8^2), torsion pi/32 (2^4 - 1.8^4), bending half of it,
# section moduli over the radius 1, static moment S = (2^3 - 1.8^3) / 12,
# shear areas 2 t I / S.
check GPIPE 1   1 1.8 2 0.1 1 1 0 0
read -r a it ib s sh < <(awk 'BEGIN {
  pi = atan2(0, -1); a = pi / 4 * (4 - 1.8^2); it = pi / 32 * (2^4 - 1.8^4); ib = it / 2
  s = (8 - 1.8^3) / 12; printf "%.9f %.9f %.9f %.9f %.9f\n", a, it, ib, s, 2 * 0.1 * ib / s }')
check GBEAMG 1  1 0 $a $it $ib $ib 0 $it $ib $ib $sh $sh 0 0 $s $s
# Bar: height 1, bottom width 0.5, top width 0.25, written height, top,
# bottom; I: height, web, top flange width and thickness, bottom flange.
check GBARM 1   2 1 0.25 0.5 1 1 0 0
check GIORH 1   3 1 0.03 0.5 0.02 0.5 0.03 1 1 0 0 0
check MISOSEL 1 1 2.1e11 0.3 7850 0 0 0 0
check GECCEN 1  1 0 0.5 0
check GECCEN 2  2 0 0.25 0
# Hinges of beam 3 in its local axes: node 1 fixed, node 2 free to turn
# about z.
check BELFIX 2  2 1 0 0 1 1 1 1 1 0 0 0
check GUNIVEC 2 2 0 0 1
# Beam 1: material 1, section 1, no hinge, eccentricities 1 and 2 at its
# ends (field -1 and the list), local system 1. Beam 3: hinges 1 and 2.
check GELREF1 1 1 1 0 0 0 0 0 0 1 0 -1 1 1 2 0 0
check GELREF1 3 3 1 0 0 0 0 0 0 2 -1 0 3 1 2 0 0
check BGRAV 1   3 0 0 0 0 0 -9.81 0
check BNDISPL 1 1 1 0 0 3 6 0.01 0 0 0 0 0
check BNLOAD 1  1 0 0 0 4 6 0 0 -5000 0 0 0
# The point load of -1000 at 4 on beam 1, whose flexible part runs from
# (0, 0.5, 0) to (10, 0.25, 0): the node projections lie L = 100 /
# sqrt(100.0625) = 9.9968770 apart; spread over l = L / 100 from
# a = 4 - l/2 to b = L - 4 - l/2 with -1000 / l at both ends.
L=9.9968770
l=$(awk -v L=$L 'BEGIN { printf "%.9f", L / 100 }')
pa=$(awk -v l=$l 'BEGIN { printf "%.9f", 4 - l / 2 }')
pb=$(awk -v L=$L -v l=$l 'BEGIN { printf "%.9f", L - 4 - l / 2 }')
q=$(awk -v l=$l 'BEGIN { printf "%.6f", -1000 / l }')
check BELOAD1 1 2 2 0 1 1 $pa $pb 6 0 0 0 $q 0 0 $q 0
check BELOAD1 2 2 1 0 1 2 0 0 6 0 0 0 -100 0 0 -200 0
check TDSETNAM 1 4 1 106 0
check GSETMEMB 1 7 1 1 2 0 3 4 0
check GSETMEMB 2 6 1 1 1 0 4 0 0
check TDSCONC 1 4 1 105 0
check SCONCEPT 1 11 1 3 0 0 2 2 2 3 4 5 0
grep -qx "        BRACES$(printf '%58s' '')" T7.FEM || fail "set name line"

# EXIT with WRITE-SUPERELEMENT: the file written unattended, renumbered.
run out2.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /WRITE-SUPERELEMENT=1
[ "$code" -eq 0 ] || fail "second run: exit code $code"
[ -f T1.FEM ] || fail "no interface file at EXIT"
has out2.txt "OPTIMIZATION PERFORMED:" || fail "no renumbering at EXIT"
[ "$(head -1 T1.FEM)" = "IDENT     1.00000000E+00  1.00000000E+00  3.00000000E+00  0.00000000E+00" ] ||
  fail "IDENT at EXIT: $(head -1 T1.FEM)"
[ "$(tail -1 T1.FEM)" = "IEND      0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00" ] ||
  fail "IEND at EXIT"
# The same model: the same records after DATE.
diff <(tail -n +7 T7.FEM) <(tail -n +7 T1.FEM) >/dev/null || fail "file at EXIT differs"

# A number the write at EXIT cannot take: refused with the options, before
# anything is opened, and nothing written.
run out3.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /WRITE-SUPERELEMENT=0
[ "$code" -eq 2 ] || fail "super element 0: exit code $code"
has out3.txt "/WRITE-SUPERELEMENT=0 is outside 1 to 10000000" || fail "refused number not reported"
[ -f T0.FEM ] && fail "file written for number 0"
echo "PASS"
