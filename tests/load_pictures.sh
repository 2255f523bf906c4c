#!/usr/bin/env bash
# Loads in pictures, on the headless screen and in the plot: with hidden
# lines the node-force arrows are drawn (in the screen's picture, white
# above the model's top; in the PostScript plot as ghostscript draws it,
# black above it), and a value label at a node at the picture's right edge
# is drawn whole inside the picture, as wide as the same label at the left
# edge.
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/headless.bash"

command -v convert >/dev/null || fail "ImageMagick is missing (tools/deps.sh installs it)"
command -v gs >/dev/null || fail "ghostscript is missing (tools/deps.sh installs it)"

# session NAME: runs the commands on standard input in folder NAME on the
# headless screen.
session() {
  mkdir -p "$1"
  cat >"$1/CMDS.JNL"
  echo EXIT >>"$1/CMDS.JNL"
  headless "$1" M
  [ -s "$1/window-01.png" ] || fail "run $1 left no screen picture"
}

# The picture $1 with the pixels of colour $2 white, all others black (by
# way of a colour neither picture uses).
only() {
  convert "$1" -alpha off -fill '#123457' -opaque "$2" -fill black +opaque '#123457' \
    -fill white -opaque '#123457' "${@:3}"
}

# Box of the pixels of colour $2 in the picture $1: left right top bottom.
box() {
  only "$1" "$2" -format '%@' info: |
    sed -E 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\3 \1 \4 \2/' |
    { read -r x w y h; echo "$x $((x + w - 1)) $y $((y + h - 1))"; }
}

# Pixels of colour $2 in the picture $1 within the rectangle $3 (WxH+X+Y).
pixels() {
  only "$1" "$2" -crop "$3" +repage -format '%[fx:round(mean*w*h)]' info:
}

# Hidden lines: the jacket of four legs with 1 kN across and 2 kN down at
# the top nodes, displayed with its loads and plotted as the last display.
{
  legs_and_frame
  top_node_loads
  cat <<'CMDS'
SET GRAPHICS HIDDEN ON
END
END
DISPLAY ELEMENT ALL
ADD-DISPLAY LOAD 1 NODE-FORCE
SET PLOT FORMAT POSTSCRIPT COLOUR ON END
END
PLOT AS-LAST-DISPLAY NO NO NONE NONE NONE NONE 'HIDDEN' ' ' ' ' ' ' A4-OR-LETTER
CMDS
} | session hidden
png=hidden/window-01.png
read -r ml mr mt mb < <(box "$png" '#FF0000')
[ $((mb - mt)) -gt 300 ] || fail "the model is not on the screen: $ml $mr $mt $mb"
arrows=$(pixels "$png" '#FFFFFF' "$((mr - ml + 1))x$((mt - 4))+$ml+2")
[ "$arrows" -gt 20 ] || fail "no load arrows on the screen above the loaded top nodes ($arrows white pixels)"

# The plot in colour: the model red, the arrows black like the title
# block's frame, which lies well above the model's top.
gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -r72 -sOutputFile=plot.png hidden/M.PS >gs.txt 2>&1 ||
  fail "ghostscript cannot render the plot: $(cat gs.txt)"
read -r ml mr mt mb < <(box plot.png '#FF0000')
[ $((mb - mt)) -gt 200 ] || fail "the model is not in the plot: $ml $mr $mt $mb"
arrows=$(pixels plot.png '#000000' "$((mr - ml + 1))x16+$ml+$((mt - 18))")
[ "$arrows" -gt 5 ] || fail "no load arrows in the plot above the loaded top nodes ($arrows black pixels)"

# Value labels: a beam of 100 m along x loaded at both ends with 5 kN down,
# shown as numbers only. The beam spans the picture, so the label at its
# right end reaches the right edge.
session labels <<'CMDS'
NODE 1 0 0 0
2 100 0 0
END
END
PROPERTY SECTION 1 PIPE 1.0 0.05 1 1
END
ELEMENT BEAM 1 1 2
END
END
LOAD 1 NODE FORCE 1 2 NO GLOBAL 0 0 -5000;
END
END
END
SET GRAPHICS PRESENTATION LOAD NUMERICAL
END
END
DISPLAY ELEMENT ALL
ADD-DISPLAY LOAD 1 NODE-FORCE
CMDS
png=labels/window-01.png
read -r width height < <(identify -format '%w %h\n' "$png")
# The two labels, white, each in its half of the picture inside its frame,
# above the axes symbol in the lower left corner.
half=$((width / 2))
band="x$((height * 4 / 5))"
convert "$png" -crop "$((half - 3))$band+3+3" +repage left.png
convert "$png" -crop "$((width - 3 - half))$band+$half+3" +repage right.png
read -r ll lr _ < <(box left.png '#FFFFFF')
read -r rl rr _ < <(box right.png '#FFFFFF')
[ $((lr - ll)) -gt 50 ] || fail "no value label at the left end ($ll $lr)"
[ $((rr - rl)) -ge $((lr - ll - 3)) ] ||
  fail "the label at the right edge is $((rr - rl + 1)) pixels wide, the one at the left $((lr - ll + 1))"
echo "PASS"
