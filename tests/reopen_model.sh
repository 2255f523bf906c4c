#!/usr/bin/env bash
# A model reopened in a later run continues with the control values it was
# saved with: the saved coordinate tolerance and element load distance mode
# are the defaults of the second run, and the log shows the values taken.
source "$(dirname "$0")/common.bash"

cat >FIRST.JNL <<'CMDS'
SET COORDINATE-TOLERANCE 0.05
END
SET ELEMENT-LOAD-DISTANCE-MODE END-OF-FLEXIBLE-PART-OF-ELEMENT
END
CMDS
run out1.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=FIRST
[ "$code" -eq 0 ] || fail "first run: exit code $code"

# Empty answers (a comma at the end of a line, two commas in a row) take
# the defaults, which are the values restored.
cat >SECOND.JNL <<'CMDS'
SET COORDINATE-TOLERANCE,
END
SET ELEMENT-LOAD-DISTANCE-MODE,,END
CMDS
run out2.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=SECOND
[ "$code" -eq 0 ] || fail "second run: exit code $code"
has out2.txt "ABNORMALLY CLOSED" && fail "a normally closed model reported as abnormally closed"

[ "$(grep -c '^%% OPENED DATE: ' M.JNL)" -eq 2 ] || fail "log not appended to"
# Defaults are journalled as the values taken; a real in its compact form
# (0.05 lies below 0.1, so it is written with an exponent).
tail -n 6 M.JNL | grep -qx ' SET COORDINATE-TOLERANCE 0.5E-01' || fail "tolerance not restored"
tail -n 6 M.JNL | grep -qx ' SET ELEMENT-LOAD-DISTANCE-MODE END-OF-FLEXIBLE-PART-OF-ELEMENT END' ||
  fail "distance mode not restored"
echo "PASS"
