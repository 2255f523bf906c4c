#!/usr/bin/env bash
# The unattended run: a command file of SET commands replayed into a new
# model, the forced exit at its end, and what the run leaves behind: the
# model file and the command log with its opening and closing lines and
# the commands journalled word for word in full.
source "$(dirname "$0")/common.bash"

cat >RUN.JNL <<'CMDS'
% settings of a new model
SET C-T 0.05
END
SET A-T 2
END
SET PR PA SC 40
END
END
SET E-L-D-M END-OF-FLEXIBLE-PART-OF-ELEMENT
END
CMDS

run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RUN
[ "$code" -eq 0 ] || fail "exit code $code"
has out.txt "READING COMMAND INPUT FILE: RUN.JNL" || fail "command file not read"
has out.txt "PROGRAM EXIT REQUESTED FROM COMMAND LINE" || fail "no forced exit"
[ -s M.MOD ] || fail "no model file"
size=$(stat -c %s M.MOD)
[ $((size % 65536)) -eq 0 ] || fail "model file of $size bytes is not made of 65,536-byte records"

mapfile -t log <M.JNL
[ "${log[0]}" = "%%" ] || fail "log does not begin with %%"
case "${log[1]}" in "%% OPENED DATE: "*) ;; *) fail "no opening line" ;; esac
n=${#log[@]}
case "${log[n - 2]}" in "%% CLOSED DATE: "*) ;; *) fail "no closing line" ;; esac
[ "${log[n - 1]}" = "%%" ] || fail "log does not end with %%"

# The commands in full words, in order, and nothing else between them.
grep '^ ' M.JNL >commands.txt
# A new journal line begins where an item ends (after the tolerances and
# the page size); input lines are taken in capitals.
cat >expected.txt <<'LOG'
 % SETTINGS OF A NEW MODEL
 SET COORDINATE-TOLERANCE 0.05
 END
 SET ANGLE-TOLERANCE 2.0
 END
 SET PRINT PAGESIZE SCREEN 40
 END END
 SET ELEMENT-LOAD-DISTANCE-MODE END-OF-FLEXIBLE-PART-OF-ELEMENT END
LOG
diff expected.txt commands.txt >/dev/null || fail "journal differs: $(diff expected.txt commands.txt)"
echo "PASS"
