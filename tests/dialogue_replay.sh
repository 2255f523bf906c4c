#!/usr/bin/env bash
# Dialogues that say something in the middle and then go on: a warning or
# a message of severity 2, an answer refused and given again, a comment
# line between two answers. Each road is run from a command file or typed
# at the terminal, and its command log, replayed unattended into a new
# model, ends well and makes the same model file, byte for byte.
source "$(dirname "$0")/common.bash"

# A frame of three beams along X at Z = -50 .. -90 with a pipe section, a
# material and the soil profile of soil 1 (mudline -100, bottoms -110 and
# -130).
frame() {
  cat <<'CMDS'
PROPERTY MATERIAL 1 LINEAR-ELASTIC 2.1E11 0.3 7850 0 0
END
PROPERTY SECTION 1 PIPE 1.5 0.05 1 1
END
SET DEFAULT MATERIAL 1
END
END
NODE 1 0 0 -50
2 0 0 -90
3 10 0 -90
4 20 0 -90
END
END
ELEMENT BEAM 1 1 2
2 2 3
3 3 4
END
END
PROPERTY SOIL SAND 1 19.5 35 1 0 1 0.005
END
DEFINE SOIL PROFILE-(LAYER) 1 2
-110 2 1
-130 2 1
PARAMETER MUDLINE-LEVEL -100 END
END
CMDS
}

# A tubular joint at node 2: a vertical chord of two pipes and a brace.
joint() {
  cat <<'CMDS'
PROPERTY MATERIAL 1 LINEAR-ELASTIC 2.1E11 0.3 7850 0 0
END
PROPERTY SECTION 1 PIPE 1.2 0.04 1 1
2 PIPE 0.6 0.02 1 1
END
SET DEFAULT MATERIAL 1
END
END
NODE 1 0 0 0
2 0 0 10
3 0 0 20
4 10 0 10
END
END
SET DEFAULT SECTION 1
END
END
ELEMENT BEAM 1 1 2
2 2 3
END
END
SET DEFAULT SECTION 2
END
END
ELEMENT BEAM 3 2 4
END
END
CMDS
}

# road NAME HOW MODEL SAID LOGGED: the commands on standard input, after
# those of MODEL, run from a command file (HOW "file") or typed at a
# terminal (HOW "typed": a pseudo-terminal made by script, the session
# ended by EXIT); the run says SAID. When LOGGED is "logged", the log holds it as
# a message line and its replay says it again (a refusal, whose answer the
# log does not keep, is said by the first run only). The log replays to
# the same model file.
road() {
  local name="$1" how="$2" model="$3" said="$4" logged="$5"
  mkdir "$name"
  { "$model"; cat; [ "$how" = file ] || echo EXIT; } >"$name/RUN.JNL"
  (
    cd "$name" || exit 1
    if [ "$how" = file ]; then
      "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=FIRST /COMMAND-FILE=RUN \
        </dev/null >first.txt 2>&1
    else
      script -qec "$(printf '%q' "$prog") /INTERFACE=LINE /STATUS=NEW /NAME=FIRST" /dev/null \
        <RUN.JNL >first.txt 2>&1
    fi
    echo $? >first.code
    [ -f BELMOKAR.MLG ] && mv BELMOKAR.MLG first.mlg
    cp FIRST.JNL REPLAY.JNL
    "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=SECOND /COMMAND-FILE=REPLAY \
      </dev/null >second.txt 2>&1
    echo $? >second.code
    [ -f BELMOKAR.MLG ] && mv BELMOKAR.MLG second.mlg
  )
  local problem=""
  if [ "$(cat "$name/first.code")" -ne 0 ]; then
    problem="exit code $(cat "$name/first.code")"
  elif [ -n "$said" ] && ! has "$name/first.mlg" "$said"; then
    problem="the road was not taken: no \"$said\""
  elif [ "$logged" = logged ] && ! grep -q "^%%.*$said" "$name/FIRST.JNL"; then
    problem="the log does not say \"$said\""
  elif [ "$(cat "$name/second.code")" -ne 0 ]; then
    problem="the replay ended with exit code $(cat "$name/second.code")"
  elif [ "$logged" = logged ] && ! has "$name/second.mlg" "$said"; then
    problem="the replay did not take the road"
  elif ! cmp -s "$name/FIRST.MOD" "$name/SECOND.MOD"; then
    problem="the replayed model differs: $(cmp "$name/FIRST.MOD" "$name/SECOND.MOD")"
  fi
  [ -z "$problem" ] && return 0
  echo "FAIL: $name: $problem"
  for f in FIRST.JNL first.mlg second.mlg; do
    echo "--- $name/$f"
    tail -n 40 "$name/$f"
  done
  failed=1
}

failed=0

# The pile cannot be made; the END of the next question and the message
# are journalled.
road pile-tip-above file frame "Pile tip Z-level given above the first pile node" logged <<'CMDS'
GENERATE BEAM PILE-FROM-SOIL 1 MAIN
ONE-BY-ONE 2 1 -80 1 1 PX
END
SET COORDINATE-TOLERANCE 0.02
END
CMDS
grep -A1 '^%%.*Pile tip Z-level given above' pile-tip-above/FIRST.JNL | grep -qx ' END' ||
  { echo "FAIL: pile-tip-above: the END after the message is not journalled"; failed=1; }

road pile-tip-below typed frame "Pile tip Z-level given below soil profile" no <<'CMDS'
GENERATE BEAM PILE-FROM-SOIL 1 MAIN ONE-BY-ONE 2 1 -200
-120 1 1 PX
END
END
END
CMDS

road pile-elements-exceeded file frame "Allowable maximum number of pile elements" logged <<'CMDS'
GENERATE BEAM PILE MAIN ONE-BY-ONE 4 3 1 10 101
END
CMDS

# A warning for the pile group after each round, and a selected node whose
# pile name is taken.
road pile-group file frame "Remember to assign FIXED TO attributes to pile group!" logged <<'CMDS'
CREATE MEMBER P4 3 4
END
GENERATE BEAM PILE PILE-GROUP BY-NODE-SELECT 1 4 NO 1 10 2 1 1
ONE-BY-ONE 4 3 P4X
END
END
END
CMDS

road nonstructural-line file frame "THESE ELEMENTS WILL HAVE  NO STIFFNESS" logged <<'CMDS'
GENERATE NONSTRUCTURAL-BEAM LINE 1 4 2 5 10 11 EVEN
END
END
CMDS

# The element type is asked again, in the same command.
road pile-of-trusses typed frame "Must use element type BEAM-(BEAS) for piles" no <<'CMDS'
GENERATE TRUSS PILE
BEAM PILE MAIN ONE-BY-ONE 4 3 1 10 2 1 1 P4
END
END
END
CMDS

# The member dialogue: a name refused, then its default.
road member-name typed frame "MEMBER name limited to 8 characters" no <<'CMDS'
CREATE MEMBER TOOLONGNAME1

2 4
END
CMDS

# The member a can needs: its name refused, then an end node, then the
# defaults of both.
road can-member typed joint "Member Concept must be created !" logged <<'CMDS'
CREATE MEMBER USED 2 3
END
ASSIGN CAN JOINT 2
1.3 0.06 1 1 1.5
USED
,,99999
,,
1.3 0.06 1 1 1.5
END
CMDS

road soil-data-notes file frame "Data set will be overwritten" logged <<'CMDS'
ASSIGN SOIL-DATA PY-TZ-QZ-CODE Z-LEVEL 5 287 293 293
Z-LEVEL 5 280 290 290
NODE 2 281 291 291
END
END
END
CMDS

# The level given through a node is journalled as the node when a comment
# line stands between them.
road soil-data-comment file frame "" no <<'CMDS'
ASSIGN SOIL-DATA PY-TZ-QZ-CODE NODE
% the node at the bottom
2
287 293 293
END
END
END
CMDS

# WRITE journals itself once it has written: a comment in the middle of it
# does not cost it its first words.
road template-comment file frame "Template for MOSKET successfully written" logged <<'CMDS'
WRITE MOSKET-FENTAR-TEMPLATE
% soil 1, no load vectors
1 0 21
CMDS

# END of the concept selection leaves an attribute made but unassigned:
# the warning, and the option list again. There END of the buckling-factor
# list takes back the option with it. Then seven lines of messages before
# the next answer.
road attribute-unassigned typed frame "have not been assigned any concepts" logged <<'CMDS'
ASSIGN STABILITY BUCKLING-FACTOR MANUAL 0.8 0.8 END
BUCKLING-FACTOR END
BUCKLING-LENGTH MANUAL 10 10 BY-ELEMENT 1 2 3 NO
END
END
CMDS

# No soil divisions: the dialogue starts again at the soil ID.
road soil-divisions typed frame "Number must be greater than 0" no <<'CMDS'
DEFINE SOIL PROFILE-(LAYER) 1 0
1 2
-115 2 1
-130 2 1
END
CMDS

# A name that is no concept's: the select option is asked again. The
# first name of a round goes back with it; after a name taken it stays.
road member-not-concept typed frame "is not a concept name" logged <<'CMDS'
DEFINE SET S1 END
CREATE MEMBER M1 1 2
END
CREATE MEMBER M2 3 4
END
DELETE MEMBER-CONCEPT BY-NAME S1
BY-NAME M1 S1
BY-NAME M2 NO
CMDS

road pile-not-concept typed frame "is not a concept name" logged <<'CMDS'
GENERATE BEAM PILE MAIN ONE-BY-ONE 4 3 1 10 2 1 1 P4
ONE-BY-ONE 1 1 1 10 2 1 1 P1
END
END
END
DEFINE SET S1 END
DELETE PILE ALL BY-NAME S1
BY-NAME P4 S1
BY-NAME P1 NO
CMDS

road display-not-concept typed frame "is not a concept name" logged <<'CMDS'
CREATE MEMBER M1 1 2
END
DEFINE SET S1 END
SET JOURNALLING GRAPHICS ON
END
DISPLAY MEMBER-CONCEPT BY-NAME S1
BY-NAME M1 S1
BY-NAME M1 NO
CMDS

# Five lines before the question, and a tip code refused.
road tip-code typed frame "Value must be 0, 1, 2 or 3" no <<'CMDS'
GENERATE BEAM PILE MAIN ONE-BY-ONE 4 3 1 10 2 1 1 P4
END
END
END
ASSIGN PILE-DATA TIP-CODE 5
1 BY-NAME P4 NO
END
END
CMDS

# Dimensions each legal whose properties overflow the 32-bit real (a
# height of 1E38): the whole section is asked again, from one line or from
# several, and the log keeps the answers taken only.
road section-overflow-line typed frame "IY OF THESE DIMENSIONS OVERFLOWS THE 32-BIT REAL" no <<'CMDS'
PROPERTY SECTION 3 CHANNEL 1E38 1 0.1 0.05 1 1 POSITIVE
2 1 0.1 0.05 1 1 NEGATIVE
END
CMDS

road section-overflow-lines typed frame "IY OF THESE DIMENSIONS OVERFLOWS THE 32-BIT REAL" no <<'CMDS'
PROPERTY SECTION 3 L 1E38
1 2 0.1 1 1 POSITIVE
2 0.05 1 0.1 1 1 NEGATIVE
END
CMDS

for case in "section-overflow-line| PROPERTY SECTION 3 CHANNEL 2.0 1.0 0.1 0.05 1.0 1.0 NEGATIVE" \
  "section-overflow-lines| PROPERTY SECTION 3 L 2.0 0.05 1.0 0.1 1.0 1.0 NEGATIVE"; do
  IFS='|' read -r name line <<<"$case"
  taken=$(grep -v '^%' "$name/FIRST.JNL" | grep 'SECTION 3' || true)
  [ "$taken" = "$line" ] ||
    { echo "FAIL: $name: the log holds \"$taken\", not the answers taken: \"$line\""; failed=1; }
done

# A point load where the beam cannot take it: the distance is asked again.
road point-position typed frame "POINT OF APPLICATION OUTSIDE RANGE" no <<'CMDS'
LOAD 1 ELEMENT POINT 1 NO GLOBAL 0 0 -10 END 0
5
END
END
END
CMDS

# A force of zeros: all of its values are asked again.
road zero-force typed frame "NO LOAD SPECIFIED" no <<'CMDS'
LOAD 1 NODE FORCE 2 NO GLOBAL 0 0 0 0 0 0 END
0 0 -1 0 0 0 END
END
END
END
CMDS

[ "$failed" -eq 0 ] || exit 1
echo "PASS"
