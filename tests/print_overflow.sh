#!/usr/bin/env bash
# PRINT of results that overflow the 32-bit real although every value of
# the model is legal (nodes 6E38 apart, a force of 3E38 far from the
# origin): the item whose value overflowed is named, its field shows
# OVERFLOW and never NaN, Infinity or asterisks, the command file stops and
# the run ends with exit code 1.
source "$(dirname "$0")/common.bash"

# Beams from node 1 to a node 6E38 away and to one 3E38 away, with
# (WITH=yes) or without a section and material; a force of 3E38 on node 2.
model() {
  cat <<'CMDS'
NODE 1 -3E38 0 0
2 3E38 0 0
3 0 0 1
END
END
CMDS
  if [ "$1" = yes ]; then pipe_defaults; fi
  cat <<'CMDS'
ELEMENT BEAM 1 1 2
2 1 3
END
END
LOAD 1 NODE FORCE 2 NO GLOBAL 0 3E38 0 0 0 0 END
END
END
END
SET PRINT DESTINATION FILE
END
END
CMDS
}

# with properties | PRINT answers | what must be said
cases=(
  "yes|MASS-OF-ELEMENTS ALL|MASS OF ELEMENT 1 (AREA X LENGTH X DENSITY) OVERFLOWS THE 32-BIT REAL"
  "yes|MASS-OF-ELEMENTS ALL|MASS OF STRUCTURAL ELEMENTS OVERFLOWS THE 32-BIT REAL"
  "yes|STATUS YES|CENTROID OF STRUCTURAL ELEMENTS OVERFLOWS THE 32-BIT REAL"
  "yes|LOADS SUM NO ALL-LOADCASES|SUM OF LOADS OF LOAD CASE 1 OVERFLOWS THE 32-BIT REAL"
  "no|DATA-CHECK BEAM-ELEMENTS|LENGTH OF ELEMENT 1 OVERFLOWS THE 32-BIT REAL"
  "yes|ELEMENT ALL|LENGTH OF ELEMENT 1 OVERFLOWS THE 32-BIT REAL"
)
for c in "${cases[@]}"; do
  IFS='|' read -r with answers said <<<"$c"
  what="PRINT $answers ($said)"
  rm -f ./*
  {
    model "$with"
    printf 'PRINT %s\nNODE 77 1 1 1\nEND\nEND\n' "$answers"
  } >RUN.JNL
  run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RUN
  [ "$code" -eq 1 ] || fail "$what: exit code $code"
  has out.txt "$said" || fail "$what: not said"
  has out.txt "READING OF COMMAND INPUT FILE STOPPED" || fail "$what: the command file went on"
  has out.txt "NODE 77" && fail "$what: the command after PRINT was run"
  [ -f M.LIS ] || fail "$what: no print file"
  has M.LIS "OVERFLOW" || fail "$what: the field does not say OVERFLOW"
  # The tables (after the banner): no number that is none.
  bad=$(sed -n '/PAGE:/,$p' M.LIS | grep -E '(^|[[:space:]])[-+]?(NaN|nan|Inf|inf|Infinity)([[:space:]]|$)|[0-9.]\*|\*[0-9.]|[[:space:]]\*{6,}[[:space:]]' || true)
  [ -z "$bad" ] || fail "$what: the print file shows NaN, Infinity or asterisks: $bad"
done
echo "PASS"
