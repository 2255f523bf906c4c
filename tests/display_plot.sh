#!/usr/bin/env bash
# A small jacket with node loads displayed, loaded, turned, labelled and
# plotted to PostScript, unattended: the plot file carries the title block
# (date, time, scale 1:n as texts with hardware characters) and the turned
# view, and ghostscript renders it. The same run without ROTATE plots the
# model differently and the title block alike. The turned run plots again
# as binary CGM, which LibreOffice converts, and as HP-GL/2 and HP-GL,
# which hp2xx renders. The headless screen's picture of the turned, loaded
# and labelled model shows the node numbers at the nodes and the arrows.
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/headless.bash"

# Four legs from z = 0 to 20 on a 10 by 10 square, a frame at the top and
# an X brace in one face; pipe sections; 1 kN across and 2 kN down at the
# top nodes.
jacket() {
  legs_and_frame
  printf '9 1 6\n10 2 5\n'
  top_node_loads
  cat <<'CMDS'
DISPLAY ELEMENT ALL
ADD-DISPLAY LOAD 1 NODE-FORCE
CMDS
  [ "$1" = turned ] && echo "ROTATE Z-AXIS 30"
  cat <<'CMDS'
LABEL NODE-NUMBERS EXTERNAL-NODE-NUMBER
END
SET PLOT FORMAT POSTSCRIPT END
GRAPHICS CHARACTER-TYPE HARDWARE
END
END
PLOT ALL NO NO NONE NONE NONE NONE 'SMALL JACKET' 'LOAD CASE 1' ' ' ' ' A4-OR-LETTER
CMDS
  if [ "$1" = turned ]; then
    for format in CGM-BINARY HPGL-2 HPGL-7550; do
      echo "SET PLOT FORMAT $format END END"
      echo "PLOT ALL NO NO NONE NONE NONE NONE 'SMALL JACKET' 'LOAD CASE 1' ' ' ' ' A4-OR-LETTER"
    done
  fi
  echo EXIT
}

plot() {
  mkdir -p "$1"
  jacket "$1" >"$1/CMDS.JNL"
  headless "$1" JACKET
  has "$1/out.txt" "PLOTTING COMPLETED" || fail "run $1 did not complete its plot: $(cat "$1/out.txt")"
  [ -s "$1/JACKET.PS" ] || fail "run $1 wrote no plot file"
}

plot turned
plot upright

# The turned run as far as its labels, on the headless screen. ROTATE
# draws only with automatic drawing on; LABEL draws the turned view before
# it labels it: the window's picture holds the turned model in red, the node
# numbers in green and the load arrows in white (the picture after PLOT is
# drawn again without the labels). Nodes are the model's corners, so the
# numbers written beside them span the model's box; the arrows at the top
# nodes start above it.
mkdir -p labelled
{
  jacket turned | sed -e '/^SET PLOT/,$d'
  echo EXIT
} >labelled/CMDS.JNL
headless labelled JACKET
png=labelled/window-01.png
[ -s "$png" ] || fail "the labelled run left no screen picture"
command -v convert >/dev/null || fail "ImageMagick is missing (tools/deps.sh installs it)"
# Box of the pixels of one colour: left right top bottom.
box() {
  convert "$png" -fill black +opaque "$1" -format '%@' info: |
    sed -E 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\3 \1 \4 \2/' |
    { read -r x w y h; echo "$x $((x + w - 1)) $y $((y + h - 1))"; }
}
read -r ml mr mt mb < <(box '#FF0000')
read -r ll lr lt lb < <(box '#00FF00')
[ $((mr - ml)) -gt 200 ] && [ $((mb - mt)) -gt 300 ] || fail "the model is not on the screen: $ml $mr $mt $mb"
near() { [ "$1" -ge $(($2 - $3)) ] && [ "$1" -le $(($2 + $4)) ]; }
near "$ll" "$ml" 4 12 && near "$lr" "$mr" 4 16 && near "$lt" "$mt" 16 4 && near "$lb" "$mb" 4 12 ||
  fail "the node numbers ($ll $lr $lt $lb) are not at the model's corners ($ml $mr $mt $mb)"
arrows=$(convert "$png" -crop "$((mr - ml + 1))x$((mt - 4))+$ml+2" +repage -fill black +opaque '#FFFFFF' \
  -format '%[fx:round(mean*w*h)]' info:)
[ "$arrows" -gt 40 ] || fail "no load arrows above the loaded top nodes ($arrows white pixels)"

ps=turned/JACKET.PS
# The title block's texts.
grep -aqE '^\(DATE     [0-9]{2}-[A-Z]{3}-[0-9]{4}\) ' "$ps" || fail "no DATE line in the title block"
grep -aqE '^\(TIME        [0-9]{2}:[0-9]{2}:[0-9]{2}\) ' "$ps" || fail "no TIME line in the title block"
grep -aqE '^\(SCALE +\) ' "$ps" || fail "no SCALE line in the title block"
grep -aA1 '^(1:)' "$ps" | grep -aqE '^\( *[0-9]+\) ' || fail "the scale is not 1:n"
grep -aqF '(SMALL JACKET)' "$ps" || fail "no first text line"
grep -aqF '(LOAD CASE 1)' "$ps" || fail "no second text line"
grep -aqE '^\( *KUVRA\) ' "$ps" || fail "no suite name"

# Ghostscript renders it, and the picture is not empty.
command -v gs >/dev/null || fail "ghostscript is missing (tools/deps.sh installs it)"
gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -r50 -sOutputFile=page%d.png "$ps" >gs.txt 2>&1 ||
  fail "ghostscript cannot render the plot: $(cat gs.txt)"
[ -s page1.png ] || fail "ghostscript drew no page"
gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=bbox "$ps" 2>bbox.txt >/dev/null || fail "no bounding box"
grep -qE '^%%BoundingBox: [0-9]+ [0-9]+ [0-9]+ [0-9]+' bbox.txt || fail "no bounding box: $(cat bbox.txt)"
read -r _ x1 y1 x2 y2 < <(grep '^%%BoundingBox:' bbox.txt | head -1)
[ $((x2 - x1)) -gt 100 ] && [ $((y2 - y1)) -gt 100 ] || fail "the drawing is too small: $x1 $y1 $x2 $y2"

# The turned view differs from the upright one in the model's lines, not in
# the title block's texts beside the time.
strip() { grep -av 'CreationDate\|^(TIME\|^(DATE' "$1"; }
strip turned/JACKET.PS >turned.txt
strip upright/JACKET.PS >upright.txt
cmp -s turned.txt upright.txt && fail "the turned view plotted as the upright one"
texts() { grep -ao '^([^)]*)' "$1" | sort; }
cmp -s <(texts turned.txt) <(texts upright.txt) || fail "the title blocks differ"
# The other formats, each in its own file, read by the programs made for them.
for f in JACKET.CGM JACKET.HPG2 JACKET.HP70; do [ -s "turned/$f" ] || fail "no plot file $f"; done
[ "$(grep -c 'PLOTTING COMPLETED' turned/out.txt)" -eq 4 ] || fail "not every plot was completed"
command -v hp2xx >/dev/null || fail "hp2xx is missing (tools/deps.sh installs it)"
for f in JACKET.HPG2 JACKET.HP70; do
  hp2xx -q -m png -d 50 -f "$f.png" "turned/$f" >hp2xx.txt 2>&1 || fail "hp2xx cannot render $f: $(cat hp2xx.txt)"
  [ "$(stat -c %s "$f.png")" -gt 1000 ] || fail "hp2xx drew nothing of $f"
done
soffice=$(command -v soffice || echo /usr/lib/libreoffice/program/soffice)
[ -x "$soffice" ] || fail "LibreOffice is missing (tools/deps.sh installs it)"
timeout 300 "$soffice" --headless --norestore "-env:UserInstallation=file://$work/profile" \
  --convert-to pdf --outdir pdf turned/JACKET.CGM >soffice.txt 2>&1 ||
  fail "LibreOffice cannot convert the CGM plot: $(cat soffice.txt)"
[ -s pdf/JACKET.pdf ] || fail "LibreOffice made nothing of the CGM plot: $(cat soffice.txt)"
echo "PASS"
