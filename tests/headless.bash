# Runs on the headless screen in a folder of their own, for the tests that
# look at what they drew. Sourced after common.bash.

# headless DIR NAME: runs the command file DIR/CMDS.JNL into a new model
# NAME, unattended, in folder DIR on the headless screen (its pictures
# land in DIR); what the run writes in DIR/out.txt. Fails unless the run
# ends with exit code 0.
headless() {
  (
    cd "$1" || exit 99
    env -u DISPLAY KUVRA_SCREEN_DIR=. "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME="$2" \
      /COMMAND-FILE=CMDS </dev/null >out.txt 2>&1
  )
  local code=$?
  [ "$code" = 0 ] || fail "run $1 ended with $code: $(cat "$1/out.txt")"
}

# Ends the ELEMENT command of legs_and_frame; then load case 1: 1 kN across
# and 2 kN down at the top nodes.
top_node_loads() {
  cat <<'CMDS'
END
END
LOAD 1 NODE FORCE 5 6 7 8 NO GLOBAL 1000 0 -2000;
END
END
END
CMDS
}
