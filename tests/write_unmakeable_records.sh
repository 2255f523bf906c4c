#!/usr/bin/env bash
# WRITE of a model some of whose records cannot be made: beams whose local
# axes cannot be formed (the shipped example after SET UNIT-VECTOR-TOLERANCE
# 0, which stays legal; nodes so far apart that their distance overflows),
# and a value that overflows on its way to the file (a point load spread
# over a hundredth of its beam). The element is named, no interface file is
# left under its name (an older one stays as it was), the command file
# stops there and the run ends with exit code 1.
source "$(dirname "$0")/common.bash"

top="$(dirname "$here")"

# The shipped example with the tolerance 0 set first; its WRITE comes before
# the templates, which must not be written then.
example() {
  printf 'SET UNIT-VECTOR-TOLERANCE 0\nEND\n'
  cat "$top"/examples/JACKET.JNL
}

# Two beams from node 1 to a node 6E38 away and to one 3E38 away.
far_nodes() {
  cat <<'CMDS'
NODE 1 -3E38 0 0
2 3E38 0 0
3 0 0 1
END
END
PROPERTY MATERIAL 1 LINEAR-ELASTIC 2.1E11 0.3 7850 0 0
END
PROPERTY SECTION 1 PIPE 1.0 0.05 1 1
END
SET DEFAULT MATERIAL 1
SECTION 1
END
END
ELEMENT BEAM 1 1 2
2 1 3
END
END
WRITE NO-OPTIMIZATION 1
NODE 77 1 1 1
END
END
CMDS
}

# A point load of 3E38 on a beam 1 long goes out as a uniform load of
# 3E40 over a hundredth of it.
point_load() {
  cat <<'CMDS'
NODE 1 0 0 0
2 1 0 0
3 0 1 0
END
END
PROPERTY MATERIAL 1 LINEAR-ELASTIC 2.1E11 0.3 7850 0 0
END
PROPERTY SECTION 1 PIPE 1.0 0.05 1 1
END
SET DEFAULT MATERIAL 1
SECTION 1
END
END
ELEMENT BEAM 1 1 2
2 1 3
END
END
LOAD 1 ELEMENT POINT 1 NO GLOBAL 0 0 -3E38 END 0.5
END
END
END
WRITE NO-OPTIMIZATION 1
NODE 77 1 1 1
END
END
CMDS
}

# case | what the output must say | what must not have happened after WRITE
cases=(
  "example|ELEMENT   504022 - LOCAL COORDINATE SYSTEM ERROR|Template for MOSKET"
  "example|   119 BEAM ELEMENTS CAN NOT BE WRITTEN: NO LOCAL COORDINATE SYSTEM|Template for MOSKET"
  "far_nodes|ELEMENT        1 - LOCAL COORDINATE SYSTEM ERROR|NODE 77"
  "far_nodes|ELEMENT        2 - LOCAL COORDINATE SYSTEM ERROR|NODE 77"
  "point_load|LOAD CASE        1, ELEMENT        1 CAN NOT BE WRITTEN|NODE 77"
  "point_load|VALUE  12 OF \"BELOAD1\" IS INFINITE|NODE 77"
)
for c in "${cases[@]}"; do
  IFS='|' read -r make said after <<<"$c"
  what="$make ($said)"
  rm -f ./*
  "$make" >RUN.JNL
  echo "AN OLDER FILE" >T1.FEM
  run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RUN
  [ "$code" -eq 1 ] || fail "$what: exit code $code"
  has out.txt "SYSTEM ERROR IN ROUTINE" && fail "$what: a system error"
  has out.txt "ILLEGAL" && fail "$what: a command was refused"
  has out.txt "$said" || fail "$what: not said"
  has out.txt "No KUVRA Interface File written: T1.FEM" || fail "$what: the lost file is not named"
  has out.txt "READING OF COMMAND INPUT FILE STOPPED" || fail "$what: the command file went on"
  has out.txt "$after" && fail "$what: the command after WRITE was run"
  [ "$(cat T1.FEM)" = "AN OLDER FILE" ] || fail "$what: the older T1.FEM was changed"
  left=$(ls -A | grep -vxE '(M|NEW)\.(MOD|JNL)|BELMOKAR\.MLG(\.bak)?|out\.txt|RUN\.JNL|T1\.FEM|M\.LIS')
  [ -z "$left" ] || fail "$what: files left behind: $left"
done
echo "PASS"
