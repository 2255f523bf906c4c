#!/usr/bin/env bash
# WRITE -> READ -> WRITE. Three models are written, read into a new model
# and written again, twice: a frame built by commands with something of
# every record family, a frame with every kind of load LOAD makes, and the
# shipped example (a generated jacket with cans and stubs at its joints,
# on piles in layered soil). The files are compared record by record as
# multisets: the second and third file hold the records of the first,
# value for value, apart from what the README allows:
# - the DATE record's lines (date and time of writing);
# - the order of the node and element loads (the model database puts a
#   load read at the front of its load case's list) and of the members of
#   a set (READ makes the nodes and elements in the order of their
#   numbers): the records of everything else keep their order;
# - a rotation of the structure is read back as the node accelerations
#   written for it, so those records move from the whole-structure loads
#   to the node loads.
source "$(dirname "$0")/common.bash"

# The records of file $1, one line each: the name and its cards' values
# joined, the DATE record's text lines left out, a set's members (values
# 6 to the count in value 1) in increasing order.
records() {
  awk '
    function flush(   i, j, n, t, out) {
      if (name == "") return
      if (name == "GSETMEMB") {
        n = v[1] + 0
        for (i = 7; i <= n; ++i)
          for (j = i; j > 6 && v[j - 1] + 0 > v[j] + 0; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      }
      out = name
      for (i = 1; i <= nv; ++i) out = out " " v[i]
      if (name != "DATE") for (i = 1; i <= nt; ++i) out = out " |" text[i]
      print out
      name = ""
    }
    lines > 0 { --lines; text[++nt] = $0; next }
    substr($0, 1, 8) != "        " { flush(); name = substr($0, 1, 8); sub(/ +$/, "", name); nv = 0; nt = 0 }
    {
      for (k = 0; k < 4; ++k) v[++nv] = substr($0, 9 + 16 * k, 16)
      if (name ~ /^(TEXT|DATE)$/ && nv == 4) lines = v[3] + 0
    }
    END { flush() }' "$1"
}

# The records of file $1 that are not node or element loads, in order.
others() { records "$1" | grep -Ev '^(BNDISPL|BNLOAD|BNACCLO|BNTEMP|BEUSLO|BELLO2|BEUVLO|BELOAD1|BEISTE) '; }

# Where the BNACCLO records of load case $2 in file $1 stand: "before"
# every other node load, "after" them, or "among" them.
accelerations_of_case() {
  records "$1" | awk -v lc="$2" '
    /^BN(DISPL|LOAD|ACCLO|TEMP) / {
      if ($1 == "BNACCLO" && $2 + 0 == lc) { ++mine; if (others) late = 1; else early = 1 }
      else ++others
    }
    END { print (!late ? "before" : !early ? "after" : "among") }'
}

# round_trip NAME COMMANDS N: runs the command file COMMANDS.JNL (which ends
# in WRITE ... N) into a new model NAME, then twice READ of TN.FEM into a
# new model and WRITE of it; the three files in NAME-1.FEM to NAME-3.FEM.
round_trip() {
  local name="$1" commands="$2" n="$3"
  run "$name-1.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME="$name" /COMMAND-FILE="$commands"
  [ "$code" -eq 0 ] || fail "$name: exit code $code"
  for bad in "ILLEGAL" "END COMMAND"; do
    has "$name-1.txt" "$bad" && fail "$name: the commands provoke \"$bad\""
  done
  [ -f "T$n.FEM" ] || fail "$name: no interface file T$n.FEM"
  mv "T$n.FEM" "$name-1.FEM"
  local k
  for k in 2 3; do
    cp "$name-$((k - 1)).FEM" "T$n.FEM"
    printf 'READ\n \n%s\n%s\nWRITE BANDWIDTH-OPTIMIZATION %s\n' "$name$k" "$n" "$n" >READ.JNL
    run "$name-$k.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME="$name" /COMMAND-FILE=READ
    [ "$code" -eq 0 ] || fail "$name: READ and WRITE $k: exit code $code"
    has "$name-$k.txt" "ERRORS DURING READ" && fail "$name: READ $k refused records"
    [ -f "T$n.FEM" ] || fail "$name: no interface file T$n.FEM after READ $k"
    mv "T$n.FEM" "$name-$k.FEM"
  done
  # Something of a model was written, and read whole.
  [ "$(wc -l <"$name-1.FEM")" -gt 20 ] || fail "$name: the first file is nearly empty"
  for k in 2 3; do
    diff <(records "$name-1.FEM" | sort) <(records "$name-$k.FEM" | sort) >"$name-diff1$k.txt" ||
      fail "$name: file $k differs from the first: $(head -20 "$name-diff1$k.txt")"
    diff <(others "$name-1.FEM") <(others "$name-$k.FEM") >"$name-order1$k.txt" ||
      fail "$name: file $k has its records in another order: $(head -20 "$name-order1$k.txt")"
  done
}

cp "$here/RECORD_FAMILIES.JNL" FRAMECMD.JNL
round_trip FRAME FRAMECMD 7

cp "$here/EVERY_LOAD.JNL" LOADSCMD.JNL
round_trip LOADS LOADSCMD 5
# Every load made is written: load case 1 two forces and a displacement, 2
# an acceleration (a prescribed motion like the displacement), 3 five point
# loads, two distributed loads and the line load on two beams, 4 two
# temperatures, 5 gravity, 6 the rotation at the seven nodes off its axis.
count() { records LOADS-1.FEM | grep -c "^$1 "; }
[ "$(count BNLOAD)" -eq 2 ] || fail "node forces written: $(count BNLOAD)"
[ "$(count BNDISPL)" -eq 2 ] || fail "prescribed motions written: $(count BNDISPL)"
[ "$(count BELOAD1)" -eq 9 ] || fail "beam loads written: $(count BELOAD1)"
[ "$(count BEISTE)" -eq 2 ] || fail "temperatures written: $(count BEISTE)"
[ "$(count BGRAV)" -eq 1 ] || fail "gravity written: $(count BGRAV)"
[ "$(count BNACCLO)" -eq 7 ] || fail "rotation written at $(count BNACCLO) nodes"
# The rotation is written with the whole-structure loads, and read back as
# node accelerations it is written with the node loads (load case 6 after
# the others).
[ "$(accelerations_of_case LOADS-1.FEM 6)" = before ] || fail "rotation not with the gravity"
for k in 2 3; do
  [ "$(accelerations_of_case "LOADS-$k.FEM" 6)" = after ] ||
    fail "file $k: the rotation's accelerations are not with the node loads"
done

cp "$here/../examples/JACKET.JNL" JACKETCMD.JNL
round_trip JACKET JACKETCMD 1
echo "PASS"
