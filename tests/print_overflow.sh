#!/usr/bin/env bash
# PRINT of results that overflow the 32-bit real although every value of
# the model is legal (nodes 6E38 apart, a force of 3E38 far from the
# origin): the item whose value overflowed is named, every field of its
# line shows OVERFLOW and never NaN, Infinity, asterisks or a number that is
# no answer, the command file stops once the PRINT has said all it had to
# say, and the run ends with exit code 1. Results whose squares overflow on
# their way but which fit (a beam 1.9E19 long, its mass and centroid) are
# printed as numbers.
source "$(dirname "$0")/common.bash"

# Beams from node 1 to a node 6E38 away and to one 3E38 away, with
# (WITH=yes) or without a section and material; a force of 3E38 on node 2
# (in Y at x = 3E38: its moment about Z alone overflows, about X and Y it
# is zero).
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

# The three value fields (columns 35-48, 50-63, 65-78 after the carriage
# control) of the line N lines below the first line of the print file that
# begins with LABEL, blanks taken off, on one line.
fields() {
  awk -v label="$1" -v n="$2" '
    !seen && index($0, " " label) == 1 { seen = NR }
    seen && NR == seen + n {
      for (k = 0; k < 3; ++k) { f = substr($0, 36 + 15 * k, 14); gsub(/ /, "", f); printf "%s%s", k ? " " : "", f }
      exit
    }' M.LIS
}

# The command file stopped after the last message of the PRINT that failed.
stopped_last() {
  awk '/OVERFLOWS THE 32-BIT REAL/ { last = NR } /READING OF COMMAND INPUT FILE STOPPED/ && !stop { stop = NR }
       END { exit !(stop > last && last > 0) }' BELMOKAR.MLG
}

# with properties | PRINT answers | what must be said | the line whose
# fields all say OVERFLOW: its label line and how far below it (none: "")
cases=(
  "yes|MASS-OF-ELEMENTS ALL|MASS OF ELEMENT 1 (AREA X LENGTH X DENSITY) OVERFLOWS THE 32-BIT REAL|MASS MOMENT OF INERTIA OF STR.|1"
  "yes|MASS-OF-ELEMENTS ALL|MASS OF STRUCTURAL ELEMENTS OVERFLOWS THE 32-BIT REAL|CENTROID OF STRUCTURAL ELEMENTS|1"
  "yes|STATUS YES|CENTROID OF STRUCTURAL ELEMENTS OVERFLOWS THE 32-BIT REAL|AND NODE MASS   TY|0"
  "yes|LOADS SUM NO ALL-LOADCASES|SUM OF LOADS OF LOAD CASE 1 OVERFLOWS THE 32-BIT REAL|FORCES ABOUT GLOBAL AXES|0"
  "no|DATA-CHECK BEAM-ELEMENTS|LENGTH OF ELEMENT 1 OVERFLOWS THE 32-BIT REAL||"
  "yes|ELEMENT ALL|LENGTH OF ELEMENT 1 OVERFLOWS THE 32-BIT REAL||"
)
for c in "${cases[@]}"; do
  IFS='|' read -r with answers said label below <<<"$c"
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
  stopped_last || fail "$what: the command file was stopped before the PRINT had said all"
  has out.txt "NODE 77" && fail "$what: the command after PRINT was run"
  [ -f M.LIS ] || fail "$what: no print file"
  has M.LIS "OVERFLOW" || fail "$what: the field does not say OVERFLOW"
  if [ -n "$label" ]; then
    got=$(fields "$label" "$below")
    [ "$got" = "OVERFLOW OVERFLOW OVERFLOW" ] || fail "$what: the fields of the line below \"$label\" are \"$got\""
  fi
  # The tables (after the banner): no number that is none.
  bad=$(sed -n '/PAGE:/,$p' M.LIS | grep -E '(^|[[:space:]])[-+]?(NaN|nan|Inf|inf|Infinity)([[:space:]]|$)|[0-9.]\*|\*[0-9.]|[[:space:]]\*{6,}[[:space:]]' || true)
  [ -z "$bad" ] || fail "$what: the print file shows NaN, Infinity or asterisks: $bad"
done

# A beam along X from the origin, 1E15 or 1.9E19 long, of the pipe section
# (area pi 0.05 0.95 = 0.14922565) and steel (7850). Its length, mass and
# centroid fit, though the square of 1.9E19 does not; its moments of
# inertia, m L^2 / 12 (about 1E47 and more), overflow: every field of
# their lines says so, the zero about the beam's own axis as well.
beam() {
  printf 'NODE 1 0 0 0\n2 %s 0 0\nEND\nEND\n' "$1"
  pipe_defaults
  printf 'ELEMENT BEAM 1 1 2\nEND\nEND\nSET PRINT DESTINATION FILE\nEND\nEND\n'
  printf 'PRINT ELEMENT ALL\n%s\nNODE 77 1 1 1\nEND\nEND\n' "$2"
}
# value as printed, wanted, within 1e-6 relative
near() { awk -v got="$1" -v want="$2" 'BEGIN { d = got - want; exit !(got != "" && d * d <= (1e-6 * want) ^ 2) }'; }
for length in 1E15 1.9E19; do
  what="beam $length long"
  rm -f ./*
  beam "$length" "MASS-OF-ELEMENTS ALL" >RUN.JNL
  run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RUN
  [ "$code" -eq 1 ] || fail "$what: exit code $code"
  has out.txt "LENGTH OF ELEMENT" && fail "$what: its length said to overflow"
  has out.txt "MASS OF STRUCTURAL ELEMENTS OVERFLOWS" && fail "$what: its mass said to overflow"
  has out.txt "MASS MOMENT OF INERTIA OF STR. EL. ABOUT CENTROID OVERFLOWS" || fail "$what: the inertia not said"
  stopped_last || fail "$what: the command file was stopped before the PRINT had said all"
  # The element table: the length in columns 47-60 of the beam's row.
  printed=$(awk '$1 == 1 && $2 == "BEAS" { print substr($0, 48, 14) + 0; exit }' M.LIS)
  near "$printed" "$length" || fail "$what: the length printed is \"$printed\""
  mass=$(grep '^ MASS OF STRUCTURAL ELEMENTS ' M.LIS | awk '{ print $5 }')
  near "$mass" "$(awk -v l="$length" 'BEGIN { printf "%.10g", 3.14159265 * 0.05 * 0.95 * 7850 * l }')" ||
    fail "$what: the mass printed is \"$mass\""
  [ "$(fields "CENTROID OF STRUCTURAL ELEMENTS" 1 | awk '{ print $2, $3 }')" = "0.0000 0.0000" ] ||
    fail "$what: the centroid is not on the X axis"
  centroid=$(fields "CENTROID OF STRUCTURAL ELEMENTS" 1 | awk '{ print $1 }')
  near "$centroid" "$(awk -v l="$length" 'BEGIN { printf "%.10g", l / 2 }')" || fail "$what: the centroid printed is \"$centroid\""
  for label in "EL. ABOUT CENTROID" "EL. ABOUT ORIGIN"; do
    got=$(fields "$label" 0)
    [ "$got" = "OVERFLOW OVERFLOW OVERFLOW" ] || fail "$what: the fields of \"$label\" are \"$got\""
  done
done
echo "PASS"
