#!/usr/bin/env bash
# Answers that a command cannot act on make nothing, and a command file
# does not pass over them: each is refused as an answer is, the file stops
# there with its report, the command after it is not run, and the run ends
# with exit code 2. Its command log, replayed, makes the same model file.
source "$(dirname "$0")/common.bash"

# A beam 1 from node 1 to node 2 (10 long), a truss 2 from node 2 to node
# 3, and in load case 1 a point load (index 1) in the middle of the beam.
frame() {
  cat <<'CMDS'
NODE 1 0 0 0
2 10 0 0
3 20 0 0
END
END
ELEMENT BEAM 1 1 2
END
TRUSS 2 2 3
END
END
LOAD 1 ELEMENT POINT 1 NO GLOBAL 0 0 -10 END 5
END
END
END
CMDS
}

# Nodes only.
nodes() { printf 'NODE 1 0 0 0\n2 10 0 0\nEND\nEND\n'; }

# row NAME FIXTURE SAID: the commands on standard input, after those of
# FIXTURE and before a node 99 that must not be made, run unattended; the
# run says SAID and stops there. What follows the refusal in each row is
# what the command would read next had it passed over the refused item.
row() {
  local name="$1" fixture="$2" said="$3"
  mkdir "$name"
  { "$fixture"; cat; printf 'NODE 99 5 5 5\nEND\nEND\n'; } >"$name/RUN.JNL"
  (
    cd "$name" || exit 1
    "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RUN </dev/null >out.txt 2>&1
    echo $? >code
    cp M.JNL REPLAY.JNL
    "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=R /COMMAND-FILE=REPLAY </dev/null \
      >replay.txt 2>&1
  )
  local problem=""
  if [ "$(cat "$name/code")" -ne 2 ]; then
    problem="exit code $(cat "$name/code")"
  elif ! has "$name/out.txt" "$said"; then
    problem="no \"$said\""
  elif ! has "$name/out.txt" "READING OF COMMAND INPUT FILE STOPPED: AN ANSWER WAS NOT ACCEPTED"; then
    problem="the file went on"
  elif grep -q 'NODE 99' "$name/M.JNL"; then
    problem="the command after the refusal was run"
  elif ! cmp -s "$name/M.MOD" "$name/R.MOD"; then
    problem="the replayed model differs: $(cmp "$name/M.MOD" "$name/R.MOD")"
  fi
  [ -z "$problem" ] && return 0
  echo "FAIL: $name: $problem"
  for f in out.txt M.JNL replay.txt; do
    echo "--- $name/$f"
    tail -n 30 "$name/$f"
  done
  failed=1
}

failed=0

# Positions along an element that it cannot take.
row point-at-the-end frame "ELEMENT        1 POINT OF APPLICATION OUTSIDE RANGE" <<'CMDS'
LOAD 2 ELEMENT POINT 1 NO GLOBAL 0 0 -10 END 0
END
END
END
CMDS
row point-beyond-the-end frame "ELEMENT        1 POINT OF APPLICATION OUTSIDE RANGE" <<'CMDS'
LOAD 2 ELEMENT POINT 1 NO GLOBAL 0 0 -10 END 9.96
END
END
END
CMDS
row distances-longer-than-the-beam frame "ELEMENT        1 LENGTH IS LESS THAN SUM OF GIVEN DISTANCES" <<'CMDS'
LOAD 2 ELEMENT DISTRIBUTED 1 NO GLOBAL 0 0 -1 END 3 0 0 -1 8
END
END
END
CMDS
row distances-on-a-truss frame "ELEMENT        2 OF ILLEGAL TYPE FOR LOAD TYPE" <<'CMDS'
LOAD 2 ELEMENT DISTRIBUTED 1 2 NO GLOBAL 0 0 -1 END 3 0 0 -1 0
END
END
END
CMDS

# Loads of nothing.
row zero-node-force frame "NO LOAD SPECIFIED" <<'CMDS'
LOAD 2 NODE FORCE 2 NO GLOBAL 0 0 0 0 0 0 END
END
END
END
CMDS
row zero-gravity frame "NO LOAD SPECIFIED" <<'CMDS'
LOAD 2 GRAVITY YES 0 0 0
END
END
CMDS

# Load types the load case or the model cannot take.
row second-gravity frame "GRAVITY ALREADY DEFINED FOR THIS LOADCASE" <<'CMDS'
LOAD 2 GRAVITY YES 0 0 -9.81
GRAVITY YES 0 0 -9.81
END
END
CMDS
row change-of-no-gravity frame "GRAVITY IS NOT DEFINED FOR THIS LOADCASE" <<'CMDS'
CHANGE LOAD 1 GRAVITY YES 0 0 -9.81
END
END
CMDS
row second-rotation frame "CENTREPETAL ACCELERATION ALREADY DEFINED FOR THIS LOADCASE" <<'CMDS'
LOAD 2 ROTATION-OF-STRUCTURE 0 0 0 0 0 1 1 0
ROTATION-OF-STRUCTURE
END
END
CMDS
row element-loads-without-elements nodes "NO ELEMENTS DEFINED" <<'CMDS'
LOAD 1 ELEMENT
END
END
CMDS
row change-to-masses-without-gravity frame "GRAVITY IS NOT DEFINED FOR THIS LOADCASE" <<'CMDS'
CHANGE LOAD 1 TO-MASSES 1
END
END
END
CMDS
row delete-of-no-rotation frame "CENTREPETAL ACCELERATION IS NOT DEFINED FOR THIS LOADCASE" <<'CMDS'
DELETE LOAD 1 ROTATION-OF-STRUCTURE
END
END
CMDS

# A load index that no selected element has.
row change-of-a-missing-index frame "NO LOADS OF THIS INDEX AND TYPE ON SELECTED ELEMENTS" <<'CMDS'
CHANGE LOAD 1 ELEMENT POINT 1 NO GLOBAL 2
1 NO GLOBAL 1 0 0 -20 END 5
END
END
END
CMDS

# A node where a line meets a plane it does not meet.
row line-missing-the-plane frame "NO INTERSECTION" <<'CMDS'
NODE EXTRAPOLATION 1 2 XY-PLANE-INTERSECTION 5
END
END
CMDS

# A conductor where there is one already.
row conductor-twice nodes "CONDUCTOR ALREADY DEFINED" <<'CMDS'
GENERATE BEAM JACKET 4-LEGGED
30 30 -80 16 16 10
-80 -50 10 END
CONDUCTORS 0 4 0 4 END BEAMS
END
END
CMDS

[ "$failed" -eq 0 ] || exit 1
echo "PASS"
