// Quick-command buttons: the program's buttons on the menu panel of the
// picture window, each carrying one or two command lines that the picture
// module hands to the command input as if typed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace blm {

// The picture window's menu panel lives in the picture module, a higher
// layer, which installs these at start-up. Without them there is no panel
// and QCKCMD adds nothing.
struct MenuPanelHooks {
  // A group heading of the given kind (1 closing, 2 plain, 3 first group).
  void (*MNUGRP)(std::string_view heading, std::int32_t kind) = nullptr;
  // A button: LABEL as passed (blank-padded where the panel expects it),
  // LINES the command lines of 80 characters, NLINES how many are used.
  void (*MNUBUT)(std::string_view label, std::span<const std::string> lines,
                 std::int32_t nlines) = nullptr;
};
void install_menu_panel_hooks(const MenuPanelHooks& hooks);

// Fills the menu panel, once, at start-up: six headed groups of 26 buttons
// and a closing heading of eight blanks.
void QCKCMD();

}  // namespace blm
