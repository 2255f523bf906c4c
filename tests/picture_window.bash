# The model, the event script and the checks of the picture-window tests,
# headless and on a real X server. Sourced after common.bash.

# Four legs and a frame at the top, displayed whole; the display commands
# journalled.
model() {
  legs_and_frame
  cat <<'CMDS'
END
END
SET JOURNALLING GRAPHICS ON
END
DISPLAY ELEMENT ALL
CMDS
}

# Places in the default layout of a 1280 x 1024 screen: window 5 is the
# alternatives menu (rows of 764 / 35 pixels, the second one ELEMENT when
# DISPLAY asks), window 3 the picture (leg 1, element 1, runs down at x
# 192), window 6 the left panel column (LEARN), window 7 the right one (a
# learned button comes below the quick commands).
typed_and_picked=(
  'text 3 "DISPLAY\r"' pause
  'click 5 100 33' pause
)
hover_element=('move 3 150 400' 'move 3 192 400' pause)
hover_nothing=('move 3 150 400' 'move 3 400 700' pause)
click_element=('click 3 192 400' pause)
script=(
  "${typed_and_picked[@]}"
  "${hover_element[@]}"
  "${click_element[@]}"
  # The closing row below the list takes the default: no more elements.
  'click 5 100 500' pause
  # LEARN, the button's name, one command, LEARN again: a button SHOW.
  'click 6 40 255' pause
  'text 3 "SHOW\r"' pause
  'text 3 "DISPLAY ELEMENT ALL\r"' pause
  'click 6 40 255' pause
  # SHOW gives its command again.
  'click 7 37 738' pause
  'close 1'
)

# The highlight colour of a picked item on the screen.
highlight='#FF65E5'

# The same answers typed as lines give the same command log ($1) apart from
# the dates.
check_log() {
  mkdir -p typed
  (
    cd typed
    {
      model
      printf '%s\n' DISPLAY ELEMENT 1 NO 'DISPLAY ELEMENT ALL' 'DISPLAY ELEMENT ALL'
    } >MODEL.JNL
    "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=PW /COMMAND-FILE=MODEL </dev/null >out.txt 2>&1
    echo $? >code.txt
  )
  [ "$(cat typed/code.txt)" = 0 ] || fail "the typed run ended with $(cat typed/code.txt): $(cat typed/out.txt)"
  commands() { grep -v '^ *%%' "$1"; }
  diff <(commands typed/PW.JNL) <(commands "$1") >log.diff ||
    fail "the command log differs from the typed one: $(cat log.diff)"
  [ "$(grep -c '^ DISPLAY ELEMENT ALL' "$1")" -eq 3 ] || fail "the learned button did not replay: $(cat "$1")"
  has "$1" " DISPLAY ELEMENT 1 NO" || fail "the picked element is not in the log: $(cat "$1")"
}

# Pixels of the PNG file $1 (or of its area $2,$3 $4 x $5) darker than the
# panels' grey: texts and frames.
dark_pixels() {
  local crop=()
  [ $# -ge 5 ] && crop=(-crop "${4}x${5}+${2}+${3}" +repage)
  convert "$1" "${crop[@]}" -colorspace Gray -threshold 40% -negate -format '%[fx:round(mean*w*h)]' info:
}

# Pixels of the PNG file $1 in the colour $2.
colour_pixels() {
  convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -colorspace Gray \
    -format '%[fx:round(mean*w*h)]' info:
}
