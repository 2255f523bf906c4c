#!/usr/bin/env bash
# Plot files hold one page per plot, each on its sheet, as the programs
# that read them see it: ghostscript counts one and two pages in the
# PostScript files of one and two plots, LibreOffice converts the binary CGM
# of two plots into two pages; an A4 plot in PostScript lies within the
# 595 by 842 points of the sheet, upright and in landscape, and in HP-GL/2
# within the 297 by 210 mm of the sheet (11880 by 8400 plotter units of
# 0.025 mm), long side across in landscape and down in portrait, as hp2xx
# reads it, each of several frames alone.
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/headless.bash"

plot_line() {
  echo "PLOT ALL NO NO NONE NONE NONE NONE '$1' ' ' ' ' ' ' A4-OR-LETTER"
}

# plots NAME SETTINGS PLOTS: a run in folder NAME that sets the plot format
# with the SET PLOT items SETTINGS and plots the model PLOTS times.
plots() {
  mkdir -p "$1"
  {
    legs_and_frame
    printf 'END\nEND\nDISPLAY ELEMENT ALL\nSET PLOT %s END\nEND\n' "$2"
    for i in $(seq 1 "$3"); do plot_line "PLOT $i"; done
    echo EXIT
  } >"$1/CMDS.JNL"
  headless "$1" JACKET
  [ "$(grep -c 'PLOTTING COMPLETED' "$1/out.txt")" -eq "$3" ] || fail "run $1 did not complete $3 plots"
}

command -v gs >/dev/null || fail "ghostscript is missing (tools/deps.sh installs it)"
command -v hp2xx >/dev/null || fail "hp2xx is missing (tools/deps.sh installs it)"

# Ghostscript's box of each page drawn (one line per page): x1 y1 x2 y2.
page_boxes() {
  gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=bbox "$1" 2>&1 >/dev/null | sed -n 's/^%%BoundingBox: //p'
}

# within X1 Y1 X2 Y2 W H: the box lies on a sheet of W by H and is no dot.
within() {
  [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ "$3" -le "$5" ] && [ "$4" -le "$6" ] &&
    [ $(($3 - $1)) -gt 100 ] && [ $(($4 - $2)) -gt 100 ]
}

for orientation in PORTRAIT LANDSCAPE; do
  for count in 1 2; do
    name=ps-$orientation-$count
    plots "$name" "FORMAT POSTSCRIPT ORIENTATION $orientation" "$count"
    ps="$name/JACKET.PS"
    boxes=$(page_boxes "$ps")
    [ "$(echo "$boxes" | grep -c .)" -eq "$count" ] ||
      fail "$name: ghostscript finds these pages for $count plots: $boxes"
    grep -aq "^%%Pages: $count\$" "$ps" || fail "$name: the file does not say $count pages"
    # Each page drawn, and the box the file declares, on the A4 sheet (the
    # landscape drawing turned onto it).
    while read -r x1 y1 x2 y2; do
      within "$x1" "$y1" "$x2" "$y2" 595 842 || fail "$name: a page drawn at $x1 $y1 $x2 $y2 leaves the sheet"
    done <<<"$boxes"
    read -r x1 y1 x2 y2 < <(sed -n 's/^%%BoundingBox: \([0-9]\)/\1/p' "$ps")
    within "$x1" "$y1" "$x2" "$y2" 595 842 || fail "$name: the declared box $x1 $y1 $x2 $y2 leaves the sheet"
  done
done

# Binary CGM: two pictures, two pages.
plots cgm "FORMAT CGM-BINARY" 2
soffice=$(command -v soffice || echo /usr/lib/libreoffice/program/soffice)
[ -x "$soffice" ] || fail "LibreOffice is missing (tools/deps.sh installs it)"
timeout 300 "$soffice" --headless --norestore "-env:UserInstallation=file://$work/profile" \
  --convert-to pdf --outdir pdf cgm/JACKET.CGM >soffice.txt 2>&1 ||
  fail "LibreOffice cannot convert the CGM plot: $(cat soffice.txt)"
[ -s pdf/JACKET.pdf ] || fail "LibreOffice made nothing of the CGM plot: $(cat soffice.txt)"
pages=$(gs -q -dNODISPLAY -dNOSAFER -c "(pdf/JACKET.pdf) (r) file runpdfbegin pdfpagecount = quit")
[ "$pages" = 2 ] || fail "LibreOffice finds $pages pages in the CGM of two plots"

# HP-GL/2: the page's orientation in its header, and what hp2xx reads of
# the drawing (run in the file's folder: it takes only short names).
for orientation in PORTRAIT LANDSCAPE; do
  name=hpgl-$orientation
  plots "$name" "FORMAT HPGL-2 ORIENTATION $orientation" 1
  want=$([ $orientation = PORTRAIT ] && echo 0 || echo 1)
  head -c 16 "$name/JACKET.HPG2" | grep -aq "&l26a${want}o" ||
    fail "$name: the header does not give orientation $want"
  (cd "$name" && hp2xx -m eps -f plot.eps JACKET.HPG2 >hp2xx.txt 2>&1) ||
    fail "hp2xx cannot read $name: $(cat "$name/hp2xx.txt")"
  range=$(sed -n 's/^Coordinate range: (\([0-9]*\), \([0-9]*\)) \.\.\. (\([0-9]*\), \([0-9]*\))$/\1 \2 \3 \4/p' \
    "$name/hp2xx.txt")
  read -r x1 y1 x2 y2 <<<"$range"
  [ -n "$y2" ] || fail "$name: hp2xx gives no coordinate range: $(cat "$name/hp2xx.txt")"
  if [ $orientation = PORTRAIT ]; then
    within "$x1" "$y1" "$x2" "$y2" 8400 11880 || fail "$name: drawn over $range, off the upright sheet"
  else
    within "$x1" "$y1" "$x2" "$y2" 11880 8400 || fail "$name: drawn over $range, off the sheet across"
  fi
done

# HP-GL/2 of three plots: the frames follow one another after page ejects
# (form feeds), which a printer obeys and hp2xx does not (it draws them all
# on one sheet). Split at the ejects as the README shows, each frame is read
# alone, lies on the sheet and is its own plot.
plots hpgl-3 "FORMAT HPGL-2 ORIENTATION LANDSCAPE" 3
(cd hpgl-3 && awk 'BEGIN { RS = "\f" } /PD|PE/ { n++; printf "%s", $0 > ("frame-" n ".hpg") }' JACKET.HPG2) ||
  fail "hpgl-3: the file cannot be split"
[ "$(cd hpgl-3 && ls frame-*.hpg | wc -l)" -eq 3 ] || fail "hpgl-3: not three frames: $(ls hpgl-3)"
for n in 1 2 3; do
  (cd hpgl-3 && hp2xx -m png -f "frame-$n.png" "frame-$n.hpg" >"hp2xx-$n.txt" 2>&1) ||
    fail "hp2xx cannot read frame $n: $(cat "hpgl-3/hp2xx-$n.txt")"
  read -r x1 y1 x2 y2 < <(sed -n 's/^Coordinate range: (\([0-9]*\), \([0-9]*\)) \.\.\. (\([0-9]*\), \([0-9]*\))$/\1 \2 \3 \4/p' \
    "hpgl-3/hp2xx-$n.txt")
  [ -n "$y2" ] || fail "hpgl-3: hp2xx gives frame $n no coordinate range"
  within "$x1" "$y1" "$x2" "$y2" 11880 8400 || fail "hpgl-3: frame $n drawn over $x1 $y1 $x2 $y2, off the sheet"
done
# Each shows its own title (PLOT 1, 2, 3).
for pair in "1 2" "2 3" "1 3"; do
  read -r a b <<<"$pair"
  cmp -s "hpgl-3/frame-$a.png" "hpgl-3/frame-$b.png" && fail "hpgl-3: frames $a and $b are the same picture"
done
echo "PASS"
