#!/usr/bin/env bash
# The picture window driven by an event script, headless: DISPLAY typed into
# the prompt line, ELEMENT picked from the alternatives menu, the cursor
# over an element (the status text names it), the element clicked as the
# answer and highlighted, the default taken from the menu's closing row, a
# LEARN button recorded and pressed. The command log holds the lines that
# typing the same answers gives; the windows' PNG files show the panel, the
# prompt line, the status text, the highlight and the learned button.
#
# Every session starts the program afresh on the same model; a session
# whose script ends while the program waits ends the run there, so its PNG
# files show that moment: the end of the script is the end of input, and
# the run ends as at the end of a command file, also for an empty script.
source "$(dirname "$0")/common.bash"
source "$here/picture_window.bash"

session() {
  local name="$1"
  shift
  mkdir -p "$name"
  (
    cd "$name"
    model >MODEL.JNL
    printf '%s\n' "$@" >EVENTS.txt
    env -u DISPLAY KUVRA_EVENTS=EVENTS.txt KUVRA_SCREEN_DIR=. \
      "$prog" /INTERFACE=PICK /STATUS=NEW /NAME=PW /COMMAND-FILE=MODEL </dev/null >out.txt 2>&1
    echo $? >code.txt
  )
}

session hover "${typed_and_picked[@]}" "${hover_element[@]}"
session elsewhere "${typed_and_picked[@]}" "${hover_nothing[@]}"
session clicked "${typed_and_picked[@]}" "${hover_element[@]}" "${click_element[@]}"
session whole "${script[@]}"
session empty

# A script that ends without closing the window ends the input, not in an
# error.
for name in hover elsewhere clicked empty; do
  [ "$(cat $name/code.txt)" = 0 ] || fail "the $name session ended with $(cat $name/code.txt): $(cat $name/out.txt)"
  grep -qE "GRAX ERROR|WALKBACK" $name/out.txt $name/BELMOKAR.MLG && fail "the $name session ended in an error"
  [ -s "$name/PW.MOD" ] || fail "the $name session saved no model"
done

# The whole session ends when the window is closed, saved and without error.
[ "$(cat whole/code.txt)" = 0 ] || fail "the session ended with $(cat whole/code.txt): $(cat whole/out.txt)"
has whole/out.txt "FORCED EXIT" || fail "the closed window did not end the input: $(cat whole/out.txt)"
check_log whole/PW.JNL

# Every window of the layout was saved.
for w in 01 02 03 04 05 06 07; do [ -s "whole/window-$w.png" ] || fail "no window-$w.png"; done
# The panel shows its buttons and the alternatives menu its rows.
[ "$(dark_pixels whole/window-06.png)" -gt 200 ] || fail "the panel's button column is empty"
[ "$(dark_pixels whole/window-05.png)" -gt 500 ] || fail "the alternatives menu is empty"
# The prompt line shows the question.
[ "$(dark_pixels hover/window-02.png 0 0 800 54)" -gt 50 ] || fail "the prompt line shows no prompt"
# Over the element the status text names it; over nothing it is blank.
status_on=$(dark_pixels hover/window-02.png 881 0 294 54)
status_off=$(dark_pixels elsewhere/window-02.png 881 0 294 54)
[ "$status_on" -gt 5 ] || fail "the status text is blank over an element"
[ "$status_off" -eq 0 ] || fail "the status text names something over an empty place"
# The clicked element is highlighted; before the click nothing is.
[ "$(colour_pixels hover/window-03.png "$highlight")" -eq 0 ] || fail "highlighted before the click"
[ "$(colour_pixels clicked/window-03.png "$highlight")" -gt 100 ] || fail "the picked element is not highlighted"
# The learned button stands below the quick commands.
before=$(dark_pixels hover/window-07.png 0 725 81 30)
after=$(dark_pixels whole/window-07.png 0 725 81 30)
[ "$after" -gt "$before" ] || fail "no learned button in the panel"
echo "PASS"
