// Transformation printout. Each transformation is a block of six lines that
// is written only when the whole block fits on the page, so a matrix is
// never split by a page change or the window prompt.
#include "reports/tables/transformation_printout.h"

#include <array>
#include <span>
#include <string>

#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "reports/page_frame.h"
#include "runtime/messages/messages.h"
#include "runtime/util/fields.h"

namespace blm {

namespace {

constexpr std::int32_t kLayout = 2;
constexpr std::int32_t kBlockLines = 6;
constexpr std::int32_t kEmptyMessage = 508;

// First column of matrix column j (0-based); each field is 12 wide.
constexpr std::array<std::int32_t, 4> kFieldStart = {20, 33, 46, 59};

std::array<std::string, kBlockLines> block_of(std::int32_t pointer, std::string_view letter,
                                              std::int32_t decimals) {
  std::int32_t number = 0;
  std::array<float, 12> matrix{};
  GTRNP(pointer, number, matrix);
  std::array<std::string, kBlockLines> block;
  block.fill(blank_row());
  put_text(block[1], 1, " Transformation number: ");
  INTFLD(block[1], 30, 40, number);
  put_text(block[2], 5, "T:");
  for (std::size_t row = 0; row < 3; ++row)
    for (std::size_t col = 0; col < 4; ++col)
      REAFLD(block[2 + row], kFieldStart[col], kFieldStart[col] + 11, letter, decimals,
             matrix[row + 3 * col]);
  return block;
}

}  // namespace

void PRITRN(std::int32_t mode, std::int32_t screen, std::int32_t /*page_length*/,
            std::string_view letter, std::int32_t decimals, float /*tolerance1*/,
            float /*tolerance2*/, std::int32_t transformation, std::int32_t /*name_flag*/) {
  if (mode != kLayout) {
    PRIMSG(-509);
    MSGTXT("IOPT");
    MSGINT(mode);
    MSGSYS("PRITRN");
  }
  table_sub_heading(screen, "TRANSFORMATIONS", 25, 15);
  table_heading({});
  std::int32_t count = 0;
  NUMTRN(count);
  const bool one = transformation != NONEPT();
  const std::int32_t last = one ? 1 : count;
  bool printed = false;
  for (std::int32_t k = 1; k <= last; ++k) {
    std::int32_t pointer = transformation;
    if (!one) GSQTRN(k, pointer);
    if (pointer == NONEPT()) continue;
    if (!printed) start_table(screen);
    printed = true;
    std::array<std::string, kBlockLines> block = block_of(pointer, letter, decimals);
    if (!room_for(screen, kBlockLines)) return;
    for (std::string& line : block) write_row(screen, line);
  }
  if (!printed && !one && screen != 0) {
    PRIMSG(-kEmptyMessage);
    MSGTXT("TRANSFORMATION");
    MSGUSE(0);
  }
}

}  // namespace blm
