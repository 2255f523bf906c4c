// Batch-mode test, identification block, block letters, standard-output
// lines.
#include "runtime/util/batch.h"

#include <array>

#include "platform/fio/fio.h"
#include "runtime/options/options.h"
#include "runtime/util/fields.h"
#include "runtime/util/filestate.h"
#include "runtime/util/hosttext.h"
#include "runtime/util/padtext.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

// One glyph of the block-letter font: 7 rows of the glyph's width, 'X'
// marking the cells to draw.
struct Glyph {
  // Letters are stored as capitals only, so a caller has to convert before looking one up.
  char ch;
  // All rows of a glyph must have the same length: BIGTXT takes the width from the first row and
  // indexes the others by it. Widths differ between glyphs, such as 6 for K and 5 for the full
  // stop.
  std::array<std::string_view, 7> rows;
};

// clang-format off
constexpr Glyph kFont[] = {
  {'A', {"  XXX  ", " X   X ", "X     X", "X     X", "XXXXXXX", "X     X", "X     X"}},
  {'B', {"XXXXXX ", "X     X", "X     X", "XXXXXX ", "X     X", "X     X", "XXXXXX "}},
  {'C', {" XXXXX ", "X     X", "X      ", "X      ", "X      ", "X     X", " XXXXX "}},
  {'D', {"XXXXX  ", "X    X ", "X     X", "X     X", "X     X", "X    X ", "XXXXX  "}},
  {'E', {"XXXXXXX", "X      ", "X      ", "XXXXX  ", "X      ", "X      ", "XXXXXXX"}},
  {'F', {"XXXXXXX", "X      ", "X      ", "XXXXX  ", "X      ", "X      ", "X      "}},
  {'G', {" XXXXX ", "X     X", "X      ", "X  XXXX", "X     X", "X     X", " XXXXX "}},
  {'H', {"X     X", "X     X", "X     X", "XXXXXXX", "X     X", "X     X", "X     X"}},
  {'I', {" XXXXX ", "   X   ", "   X   ", "   X   ", "   X   ", "   X   ", " XXXXX "}},
  {'J', {"    XXX", "     X ", "     X ", "     X ", "     X ", "X    X ", " XXXX  "}},
  {'K', {"X    X", "X   X ", "X  X  ", "XXX   ", "X  X  ", "X   X ", "X    X"}},
  {'L', {"X      ", "X      ", "X      ", "X      ", "X      ", "X      ", "XXXXXXX"}},
  {'M', {"X     X", "XX   XX", "X X X X", "X  X  X", "X     X", "X     X", "X     X"}},
  {'N', {"X     X", "XX    X", "X X   X", "X  X  X", "X   X X", "X    XX", "X     X"}},
  {'O', {" XXXXX ", "X     X", "X     X", "X     X", "X     X", "X     X", " XXXXX "}},
  {'P', {"XXXXXX ", "X     X", "X     X", "XXXXXX ", "X      ", "X      ", "X      "}},
  {'Q', {" XXXXX ", "X     X", "X     X", "X     X", "X   X X", "X    X ", " XXXX X"}},
  {'R', {"XXXXXX ", "X     X", "X     X", "XXXXXX ", "X   X  ", "X    X ", "X     X"}},
  {'S', {" XXXXX ", "X     X", "X      ", " XXXXX ", "      X", "X     X", " XXXXX "}},
  {'T', {"XXXXXXX", "   X   ", "   X   ", "   X   ", "   X   ", "   X   ", "   X   "}},
  {'U', {"X     X", "X     X", "X     X", "X     X", "X     X", "X     X", " XXXXX "}},
  {'V', {"X     X", "X     X", "X     X", "X     X", " X   X ", "  X X  ", "   X   "}},
  {'W', {"X     X", "X     X", "X     X", "X  X  X", "X X X X", "XX   XX", "X     X"}},
  {'X', {"X     X", " X   X ", "  X X  ", "   X   ", "  X X  ", " X   X ", "X     X"}},
  {'Y', {"X     X", " X   X ", "  X X  ", "   X   ", "   X   ", "   X   ", "   X   "}},
  {'Z', {"XXXXXXX", "     X ", "    X  ", "   X   ", "  X    ", " X     ", "XXXXXXX"}},
  {'0', {" XXXXX ", "X    XX", "X   X X", "X  X  X", "X X   X", "XX    X", " XXXXX "}},
  {'1', {"  X  ", " XX  ", "X X  ", "  X  ", "  X  ", "  X  ", "XXXXX"}},
  {'2', {" XXXXX ", "X     X", "      X", "  XXXX ", " X     ", "X      ", "XXXXXXX"}},
  {'3', {" XXXXX ", "X     X", "      X", "  XXXX ", "      X", "X     X", " XXXXX "}},
  {'4', {"X    X ", "X    X ", "X    X ", "XXXXXXX", "     X ", "     X ", "     X "}},
  {'5', {"XXXXXXX", "X      ", "XXXXXX ", "      X", "      X", "X     X", " XXXXX "}},
  {'6', {" XXXXX ", "X      ", "X      ", "XXXXXX ", "X     X", "X     X", " XXXXX "}},
  {'7', {"XXXXXXX", "      X", "     X ", "    X  ", "   X   ", "  X    ", "  X    "}},
  {'8', {" XXXXX ", "X     X", "X     X", " XXXXX ", "X     X", "X     X", " XXXXX "}},
  {'9', {" XXXXX ", "X     X", "X     X", " XXXXXX", "      X", "      X", " XXXXX "}},
  {'.', {"     ", "     ", "     ", "     ", "     ", " XXX ", " XXX "}},
  {' ', {"       ", "       ", "       ", "       ", "       ", "       ", "       "}},
};
// clang-format on

const Glyph* glyph_of(char c) {
  // A linear search with an exact match; the result points into the constant table and stays valid
  // for the whole run.
  for (const auto& g : kFont)
    if (g.ch == c) return &g;
  return nullptr;
}

// FIRST trimmed, a blank, SECOND, cut or padded to 20 columns.
std::string composite(std::string_view first, std::string_view second) {
  // Only FIRST is trimmed here. A long SECOND loses its tail, since the cut is made after joining:
  // "7.0-04" and "10-FEB-2004" need 18 of the 20 columns.
  return pad::fitted(std::string(pad::trimmed(first)) + " " + std::string(second), 20);
}

}  // namespace

bool ISBTCH() {
  auto& st = util_file_state();
  // A negative value means undecided; afterwards it is 0 or 1 and the option is not read again.
  // RUN-MODE therefore has to be stored before the first call, including calls made through
  // USRACC.
  if (st.batch < 0) {
    std::string mode(10, ' ');
    std::int32_t status = 0;
    GETARC("RUN-MODE", mode, status);
    // Makes "batch" match as well. The status is not looked at: without the option the comparison
    // fails and the run counts as not batch.
    UPCTXT(mode);
    st.batch = pad::same(mode, "BATCH") ? 1 : 0;
  }
  return st.batch == 1;
}

void BLDIDB(std::string_view name, std::string_view version, std::string_view date,
            std::int32_t nlines, std::span<std::string> lines) {
  // The sign is tested before the cast, because a negative count would turn into a huge unsigned
  // one.
  const std::size_t n = nlines > 0 ? std::min(lines.size(), static_cast<std::size_t>(nlines)) : 0;
  // Blanks the text but keeps its length, which the caller has chosen. This comes before the size
  // checks, so even a refused call leaves no old text behind.
  for (std::size_t i = 0; i < n; ++i) lines[i].assign(lines[i].size(), ' ');
  if (n < 4) return;
  // The last field starts at column 53 and is 20 wide, so it ends at column 72. All four lines are
  // checked before any is filled, so the block is written whole or not at all.
  for (std::size_t i = 0; i < 4; ++i)
    if (lines[i].size() < 72) return;

  std::string today(11, ' '), clock(8, ' ');
  DATTXT(today);
  TIMTXT(clock);
  std::string installation(16, ' '), processor(16, ' '), windows(16, ' ');
  std::int32_t machine = 0;
  bool upper = false;
  INSINF(installation, processor, windows, machine, upper);
  std::string user(20, ' '), account(20, ' ');
  bool batch = false;
  USRACC(user, account, batch);

  // Four fields side by side at columns 9 to 18, 19 to 38, 39 to 52 and 53 to 72. Each text is cut
  // or padded to its field, so a long value cannot run into its neighbour.
  auto row = [&](std::string& line, std::string_view a, std::string_view b, std::string_view c,
                 std::string_view d) {
    pad::put_at(line, 9, pad::fitted(a, 10));
    pad::put_at(line, 19, pad::fitted(b, 20));
    pad::put_at(line, 39, pad::fitted(c, 14));
    pad::put_at(line, 53, pad::fitted(d, 20));
  };
  row(lines[0], "DATE:", today, "TIME:", clock);
  row(lines[1], "PROGRAM:", composite("KUVRA", pad::trimmed(name)), "VERSION:",
      composite(version, pad::trimmed(date)));
  row(lines[2], "COMPUTER:", composite(processor, windows), "INSTALLATION:", installation);
  row(lines[3], "USER:", user, "ACCOUNT:", account);
  // Done last, so that labels and values are converted together.
  for (std::size_t i = 0; i < n; ++i) UPCTXT(lines[i]);
}

void BIGTXT(std::string_view text, std::string_view pen, std::span<std::string> lines,
            std::int32_t& width) {
  // With fewer than seven lines only the upper rows of the letters are drawn.
  const std::size_t rows = std::min<std::size_t>(lines.size(), 7);
  std::size_t room = rows > 0 ? lines[0].size() : 0;
  for (std::size_t r = 0; r < rows; ++r) {
    lines[r].assign(lines[r].size(), ' ');
    // The shortest row sets the limit for all rows, so a glyph that passes the width check fits in
    // each of them.
    room = std::min(room, lines[r].size());
  }
  // An empty pen draws blanks, yet the width is still worked out.
  const char ink = pen.empty() ? ' ' : pen[0];
  // Starts at -2 so that the gap added before the first glyph brings it to column 0.
  std::int32_t w = -2;
  const std::string_view shown = pad::trimmed(text);
  for (char c : shown) {
    w += 2;
    const Glyph* g = glyph_of(UPCHAR(c));
    if (g == nullptr) {
      // Takes the gap back, so a skipped character leaves no trace: "A-B" is drawn just like "AB".
      w -= 2;
      continue;
    }
    const auto cols = static_cast<std::int32_t>(g->rows[0].size());
    // For "ABC" in 20 columns, A ends at 7 and B at 16. The gap makes 18, and 18 + 7 = 25 is too
    // wide, so the width returned is 18 and C is not begun.
    if (static_cast<std::size_t>(w + cols) > room) {
      width = w;
      return;
    }
    for (std::size_t r = 0; r < rows; ++r)
      for (std::int32_t k = 0; k < cols; ++k)
        lines[r][static_cast<std::size_t>(w + k)] = g->rows[r][static_cast<std::size_t>(k)] == 'X' ? ink : ' ';
    w += cols;
  }
  // Still -2 when the text was blank or had no drawable character; reported as 0.
  width = w < 0 ? 0 : w;
}

void WRSTDO(std::int32_t flag, std::string_view text) {
  if (flag != 0) return;
  std::int32_t in = 0, out = 0;
  // The unit is asked for on each call, so a changed standard output unit takes effect with the
  // next line.
  STDUNT(2, in, out);
  fio::write_record(out, text);
}

void USRACC(std::string& user, std::string& account, bool& batch) {
  USRNAM(user);
  ACCNAM(account);
  // May be the call that settles the batch decision for the run, as ISBTCH keeps its first answer.
  batch = ISBTCH();
}

}  // namespace blm
