#!/usr/bin/env bash
# WRITE -> READ -> WRITE. A frame built by commands with something of every
# record family, and the shipped example (a generated jacket with cans and
# stubs at its joints, on piles in layered soil), are written, read into a
# new model and written again. The second file holds the records of the
# first, apart from what the record layouts and the model database make
# differ:
# - the identification block of the DATE record (date and time of writing);
# - the node loads and the element loads of a load case come in the
#   reverse order of their nodes and elements: the model database puts a
#   new load head at the front of its load case's list, so the loads read
#   in file order are written back the other way round (a second READ and
#   WRITE turns them back);
# - the members of a set come in the order of their numbers: a set walks
#   its members in database order, and READ makes the nodes and elements in
#   the order of their numbers, while a renumbering WRITE does not move
#   them in the database.
source "$(dirname "$0")/common.bash"

# The lines of file $1 without the DATE record's four text lines, and with
# the members of each set record in increasing order.
records() {
  awk '
    function flush_set(   i, j, n, t) {
      if (set_lines == 0) return
      # Fields 6 to the count (field 1) are the members; sort their text
      # by value and put the cards back together.
      n = field[1] + 0
      for (i = 7; i <= n; ++i)
        for (j = i; j > 6 && field[j - 1] + 0 > field[j] + 0; --j) {
          t = field[j]; field[j] = field[j - 1]; field[j - 1] = t
          t = text[j]; text[j] = text[j - 1]; text[j - 1] = t
        }
      for (i = 1; i <= fields; i += 4)
        printf "%s%s%s%s%s\n", (i == 1 ? "GSETMEMB" : "        "), text[i], text[i + 1], text[i + 2], text[i + 3]
      set_lines = 0
    }
    skip > 0 { --skip; next }
    substr($0, 1, 8) != "        " { flush_set() }
    /^DATE    / { print; skip = 4; next }
    /^GSETMEMB/ || (set_lines > 0 && substr($0, 1, 8) == "        ") {
      if (set_lines == 0) fields = 0
      ++set_lines
      for (k = 0; k < 4; ++k) { ++fields; text[fields] = substr($0, 9 + 16 * k, 16); field[fields] = text[fields] + 0 }
      next
    }
    { print }
    END { flush_set() }' "$1"
}

# The records of file $1 with every run of node loads or element loads of
# one load case turned round by their node or element (value 5).
turned() {
  records "$1" | awk '
    function is_load(name) {
      return name ~ /^(BNDISPL|BNLOAD|BNACCLO|BNTEMP|BEUSLO|BELLO2|BEUVLO|BELOAD1|BEISTE) *$/
    }
    function flush(   g) {
      for (g = groups; g >= 1; --g) printf "%s", group[g]
      groups = 0
      run = ""
    }
    function finish_record(   name, key, owner) {
      if (lines == "") return
      name = substr(first, 1, 8)
      if (!is_load(name)) {
        flush()
        printf "%s", lines
      } else {
        key = (name ~ /^BN/ ? "node " : "element ") (substr(first, 9, 16) + 0)
        owner = substr(second, 9, 16) + 0
        if (key != run) { flush(); run = key; last = "" }
        if (groups == 0 || owner != last) { group[++groups] = ""; last = owner }
        group[groups] = group[groups] lines
      }
      lines = ""
    }
    substr($0, 1, 8) != "        " { finish_record(); first = $0; second = "" }
    substr($0, 1, 8) == "        " && second == "" { second = $0 }
    { lines = lines $0 "\n" }
    END { finish_record(); flush() }'
}

# round_trip NAME COMMANDS N: runs the command file COMMANDS.JNL (which ends
# in WRITE ... N) into a new model NAME, then twice READ of TN.FEM into a
# new model and WRITE of it; the three files in NAME-1.FEM to NAME-3.FEM.
round_trip() {
  local name="$1" commands="$2" n="$3"
  run "$name-1.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME="$name" /COMMAND-FILE="$commands"
  [ "$code" -eq 0 ] || fail "$name: exit code $code"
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
  diff <(turned "$name-1.FEM") <(records "$name-2.FEM") >"$name-diff12.txt" ||
    fail "$name: the second file differs: $(head -20 "$name-diff12.txt")"
  diff <(records "$name-1.FEM") <(records "$name-3.FEM") >"$name-diff13.txt" ||
    fail "$name: the third file differs from the first: $(head -20 "$name-diff13.txt")"
}

cp "$here/RECORD_FAMILIES.JNL" FRAMECMD.JNL
round_trip FRAME FRAMECMD 7

cp "$here/../examples/JACKET.JNL" JACKETCMD.JNL
round_trip JACKET JACKETCMD 1
echo "PASS"
