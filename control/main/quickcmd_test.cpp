/*
 * Runs QCKCMD against recording hooks and compares the calls, written out as text, with the
 * expected panel. The hooks are plain function pointers and cannot carry state, so they append to
 * a global list that each test clears first. The installed hooks are global too, so each test sets
 * the table it needs before the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/main/quickcmd.h"

namespace blm {
namespace {

std::vector<std::string> g_calls;

void record_group(std::string_view heading, std::int32_t kind) {
  g_calls.push_back("GROUP [" + std::string(heading) + "] " + std::to_string(kind));
}

// Reads just the first nlines entries, so a wrong count shows up as a missing or an extra
// bracketed text.
void record_button(std::string_view label, std::span<const std::string> lines,
                   std::int32_t nlines) {
  std::string call = "BUTTON [" + std::string(label) + "]";
  for (std::int32_t i = 0; i < nlines; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    // The length is checked before the trimming below, which would hide missing padding.
    EXPECT_EQ(line.size(), 80u) << call;
    // For a line of blanks the search gives npos, and adding 1 wraps it to 0, so the text becomes
    // "[]".
    call += " [" + line.substr(0, line.find_last_not_of(' ') + 1) + "]";
  }
  g_calls.push_back(call);
}

// Labels are recorded untrimmed between brackets, so "[ALL    ]" also pins the four blanks behind
// the word.
TEST(QuickCommands, PanelHoldsTheGroupsAndButtonsInOrder) {
  g_calls.clear();
  install_menu_panel_hooks({&record_group, &record_button});
  QCKCMD();
  const std::vector<std::string> expected = {
      "GROUP [Present:] 3",
      "BUTTON [WIREFRAM] [SET GRAPHICS PRESENTATION BEAM WIRE-FRA;;] [RE-DISPLAY]",
      "BUTTON [SILHOUET] [SET GRA PRES BEAM SILHOU;;] [RE-DISPLAY]",
      "BUTTON [FACETTED] [SET GRA PRES BEAM FACET;;] [RE-DISPLAY]",
      "GROUP [Display:] 2",
      "BUTTON [JOINT   ] [DISPLAY JOINT]",
      "BUTTON [PLANE   ] [DISPLAY NODE PLANE]",
      "BUTTON [FOOT    ] [DISPLAY FOOTPRINT]",
      "BUTTON [ALL    ] [DISPLAY NODE ALL]",
      "BUTTON [SOIL ON] [ADD-DISPLAY SOIL-PROFILE ;;]",
      "BUTTON [SOIL OFF] [DELETE SOIL DISPLAY ;;]",
      "GROUP [Generate:] 2",
      "BUTTON [LINE] [GENERATE BEAM LINE]",
      "BUTTON [JACKET] [GENERATE BEAM JACKET]",
      "BUTTON [K-BRACE] [GENERATE BEAM K-BRACING]",
      "BUTTON [T-BRACE] [GENERATE BEAM T-BRACING]",
      "BUTTON [X-BRACE] [GENERATE BEAM X-BRACING]",
      "BUTTON [PILE] [GENERATE BEAM PILE]",
      "BUTTON [PILE<SOIL] [GENERATE BEAM PILE-FROM-SOIL]",
      "GROUP [Element:] 2",
      "BUTTON [LINE] [ELEMENT BEAM LINE]",
      "GROUP [Node:] 2",
      "BUTTON [LINE] [NODE LINE]",
      "GROUP [Label:] 2",
      "BUTTON [ELEM NUM] [LABEL ELEMENT-NUMBER;;]",
      "BUTTON [NODE NUM] [LABEL NODE-NUMBER EXTERNAL;;]",
      "BUTTON [SECT NUM] [LABEL SECTION;;]",
      "BUTTON [MATR NUM] [LABEL MATERIAL;;]",
      "BUTTON [MEM NAM] [LABEL MEMBER-NAME;;]",
      "BUTTON [PILE NAM] [LABEL PILE-NAME;;]",
      "BUTTON [SOIL TYP] [LABEL SOIL-DATA;;]",
      "BUTTON [BOUNDARY] [LABEL BOUNDARY;;]",
      "GROUP [        ] 1",
  };
  EXPECT_EQ(g_calls, expected);
  // Takes the recorders out again so that they do not stay installed after this test.
  install_menu_panel_hooks({});
}

TEST(QuickCommands, WithoutAPanelNothingIsAdded) {
  g_calls.clear();
  install_menu_panel_hooks({});
  QCKCMD();
  EXPECT_TRUE(g_calls.empty());
}

}  // namespace
}  // namespace blm
