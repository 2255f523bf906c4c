#!/usr/bin/env bash
# The README's complete command file, taken from the README itself and run
# with the README's own command line: it must run to its end (exit code 0)
# and leave the files the README names, each holding what the commands
# asked for.
source "$(dirname "$0")/common.bash"

readme="$here/../README.md"
# The block of the section "A complete command file": the first fenced
# block after the heading.
awk '/^### A complete command file/ { on = 1; next }
     on && /^```/ { if (inside) exit; inside = 1; next }
     inside { print }' "$readme" >FRAME.JNL
[ -s FRAME.JNL ] || fail "no command file under \"A complete command file\" in the README"
# The command line is the README's too: its two lines below the heading.
cmdline="$(awk '/^### A complete command file/ { on = 1; next }
               on && /^    build\/belmokar/ { sub(/^    /, ""); sub(/ \\$/, ""); line = $0; getline
                                             sub(/^ +/, ""); print line " " $0; exit }' "$readme")"
[ -n "$cmdline" ] || fail "no command line under \"A complete command file\" in the README"
case "$cmdline" in
  *'/COMMAND-FILE=FRAME </dev/null') ;;
  *) fail "the README's command line does not read FRAME.JNL: $cmdline" ;;
esac

mkdir build
ln -s "$prog" build/belmokar
eval "$cmdline" >out.txt 2>err.txt
code=$?
keep_log out.txt
[ "$code" -eq 0 ] || fail "exit code $code"
for f in PORTAL.MOD PORTAL.JNL T1.FEM PORTAL.LIS PORTAL.PS; do
  [ -s "$f" ] || fail "no $f"
done
# The one warning the README names, and nothing else on standard error.
has err.txt "3 BEAM ELEMENTS GIVEN DEFAULT" || fail "the warning the README names is not on standard error"
[ "$(grep -c . err.txt)" -eq 2 ] || fail "standard error holds more than the warning: $(cat err.txt)"

# The interface file: 4 nodes, 3 beams with their pipe section, the two
# fixed feet and the one node load (hand count of the command file).
count() { awk -v r="$1" '$1 == r { n++ } END { print n + 0 }' T1.FEM; }
for rec in GNODE:4 GCOORD:4 GELMNT1:3 GELREF1:3 GPIPE:1 MISOSEL:1 BNBCD:2 BNLOAD:1 IEND:1; do
  n=$(count "${rec%%:*}")
  [ "$n" -eq "${rec#*:}" ] || fail "T1.FEM: $n ${rec%%:*} records, ${rec#*:} expected"
done
# The print file holds the tables of PRINT ALL, the plot is a PostScript
# page that ghostscript draws.
has PORTAL.LIS "PAGE:" || fail "the print file has no pages"
head -c 4 PORTAL.PS | grep -q '^%!PS' || fail "PORTAL.PS is no PostScript file"
if command -v gs >/dev/null; then
  gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage PORTAL.PS >gs.txt 2>&1 || fail "ghostscript: $(cat gs.txt)"
fi
echo "PASS"
