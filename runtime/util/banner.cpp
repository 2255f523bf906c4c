// The program banner, composed in a page buffer of 80 lines of 131
// characters and then written line by line. Every placement goes through
// put(), which cuts at the buffer's edges, so no text can land outside it.
#include "runtime/util/banner.h"

#include <array>
#include <cstdio>
#include <vector>

#include "platform/fio/fio.h"
#include "runtime/util/batch.h"
#include "runtime/util/fields.h"
#include "runtime/util/hosttext.h"
#include "runtime/util/idlist.h"
#include "runtime/util/padtext.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

// Composes one page in memory and writes it out only once everything is placed. PRGBAN turns the
// style and the batch flag into Switches, then lets short_head or long_head draw picture, name,
// description and frame. The head hands back the line where the next text may start, and the
// information block, notes and addresses are stacked below from that line number. Lines past the
// page's end are dropped.
constexpr int kLines = 80;
constexpr std::size_t kColumns = 131;

// The suite's name in asterisks: 10 rows, letters 11 columns wide with
// 3-column gaps (67 columns), inside a picture 100 columns wide.
// clang-format off
constexpr std::array<std::array<std::string_view, 10>, 5> kSuiteLetters = {{
  {"**       **", "**      ** ", "**     **  ", "**   **    ", "*****      ",
   "*****      ", "**   **    ", "**     **  ", "**      ** ", "**       **"},
  {"**       **", "**       **", "**       **", "**       **", "**       **",
   "**       **", "**       **", "**       **", " **     ** ", "  *******  "},
  {"**       **", "**       **", " **     ** ", " **     ** ", "  **   **  ",
   "  **   **  ", "   ** **   ", "   ** **   ", "    ***    ", "     *     "},
  {"********   ", "**      ** ", "**       **", "**      ** ", "********   ",
   "**  **     ", "**   **    ", "**    **   ", "**     **  ", "**      ** "},
  {"    ***    ", "   ** **   ", "  **   **  ", " **     ** ", "**       **",
   "***********", "**       **", "**       **", "**       **", "**       **"},
}};
// clang-format on

std::string suite_picture_row(int row) {
  std::string line;
  for (std::size_t k = 0; k < kSuiteLetters.size(); ++k) {
    if (k > 0) line += "   ";
    line += kSuiteLetters[k][static_cast<std::size_t>(row)];
  }
  // The letters fill 5 * 11 + 4 * 3 = 67 columns; the rest is blank padding. At column 32 of the
  // long layout the 100 columns end exactly at column 131.
  line.resize(100, ' ');
  return line;
}

struct Page {
  // Each line starts as 131 blanks, so a text can be placed at any column in any order.
  std::vector<std::string> lines = std::vector<std::string>(kLines, std::string(kColumns, ' '));

  // TEXT on LINE from column COL (both from 1), cut at the page's edges.
  void put(int line, int col, std::string_view text) {
    if (line < 1 || line > kLines) return;
    // A start left of column 1 loses its head, not its position: with col = -2 three characters
    // are skipped and the fourth lands in column 1.
    if (col < 1) {
      const auto skip = static_cast<std::size_t>(1 - col);
      if (skip >= text.size()) return;
      text.remove_prefix(skip);
      col = 1;
    }
    pad::put_at(lines[static_cast<std::size_t>(line - 1)], col, text);
  }

  // Horizontal and vertical runs of '*' for the frames.
  void row(int line, int from, int to) {
    // Both ends are included; nothing is drawn when FROM is greater than TO.
    for (int c = from; c <= to; ++c) put(line, c, "*");
  }
  void column(int col, int from, int to) {
    for (int l = from; l <= to; ++l) put(l, col, "*");
  }
};

// Layout choices derived from the style. page_eject is 0 or 1 and also selects the wider line
// spacing; small matters to short_head alone and is never set together with long_layout.
struct Switches {
  int page_eject = 0;
  bool long_layout = false;
  bool small = false;
};

Switches switches_for(std::string_view style, bool batch) {
  if (pad::same(style, "SHORT")) return {0, false, false};
  if (pad::same(style, "SHORT/SMALL")) return {0, false, true};
  if (pad::same(style, "NARROW")) return {1, false, false};
  if (pad::same(style, "NARROW/SMALL")) return {1, false, true};
  if (pad::same(style, "LONG") || pad::same(style, "WIDE")) return {1, true, false};
  // An unknown word in a batch run gives the same switches as LONG, otherwise the same as SHORT.
  return {batch ? 1 : 0, batch, false};
}

// Short head (centre column 40); returns the line after the frame.
int short_head(Page& page, const Switches& sw, std::string_view name, std::string_view descr) {
  const int p = sw.page_eject;
  int top = 0, left = 0, right = 0;
  if (!sw.small) {
    for (int r = 0; r < 10; ++r) page.put(4 + r, 7, suite_picture_row(r));
    top = p == 1 ? 20 : 16;
    // A frame of no width: the name step below always widens it, since len + 44 exceeds 40 even
    // for an empty name.
    left = right = 40;
  } else {
    top = 3;
    left = 28;
    right = 51;
  }
  // Distance between the text lines of the head. SHORT gives top 16, name 18, description 20,
  // bottom 22.
  const int d = (sw.small && p == 1) ? 3 : 2;
  int n = top + d;
  if (sw.small) {
    page.put(n, 33, "K  U  V  R  A");
    n += d;
  }
  const std::string_view shown = pad::trimmed(name).substr(0, 30);
  const int len = static_cast<int>(shown.size());
  std::string spaced;
  for (char c : shown) {
    spaced += c;
    spaced += ' ';
  }
  // Each character takes two columns, so starting LEN columns left of 40 centres the name.
  // BELMOKAR has 8 letters: it starts at column 32 and asks for a frame from 27 to 52.
  page.put(n, 40 - len, spaced);
  if (len + 44 > right) {
    right = len + 44;
    left = 35 - len;
  }
  n += d;
  const std::string_view first = pad::trimmed(descr.substr(0, 80));
  const int dl = static_cast<int>(first.size());
  // A description of 33 characters starts at 40 - 16 = 24, which widens the frame to columns 19 to
  // 62. One of 80 would start at column 0 and is moved to 1.
  const int c = std::max(40 - dl / 2, 1);
  page.put(n, c, first);
  if (c + dl + 5 > right) {
    right = c + dl + 5;
    left = c - 5;
  }
  n += d;
  const int bottom = n;
  // A description of 70 characters or more pushes the left edge to 0 or below; the frame is then
  // left out altogether. Drawing comes last because the edges are known only after name and
  // description are measured.
  if (left > 0) {
    page.row(top, left, right);
    page.row(bottom, left, right);
    page.column(left, top, bottom);
    page.column(right, top, bottom);
  }
  return p == 1 ? bottom + 4 : bottom + 2;
}

// Long head (centre column 65); returns the line after the frame.
int long_head(Page& page, std::string_view name, std::string_view descr) {
  for (int r = 0; r < 10; ++r) page.put(7 + r, 32, suite_picture_row(r));
  std::vector<std::string> block(7, std::string(kColumns, ' '));
  std::int32_t w = 0;
  BIGTXT(name, "*", block, w);
  const int s = 65 - w / 2;
  // The rows are 131 wide whatever the name's width, so put() cuts blanks at the right edge. The
  // frame has to be drawn after them, or these blanks could wipe out its right side.
  for (int r = 0; r < 7; ++r) page.put(24 + r, s > 1 ? s : 1, block[static_cast<std::size_t>(r)]);
  int left = s - 7, right = s + w + 7;
  const std::string_view first = pad::trimmed(descr.substr(0, 80));
  const int dl = static_cast<int>(first.size());
  const int c = 65 - dl / 2;
  page.put(33, c, first);
  // BELMOKAR is 69 columns wide and gives a frame from 24 to 107. With an 80-character description
  // c is 25, and 25 + 80 + 6 = 111 exceeds 107, so the frame becomes 18 to 112.
  if (c + dl + 6 > right) {
    left = c - 7;
    right = c + dl + 7;
  }
  if (left > 0) {
    // The frame is two characters thick on all sides: the line pairs 20, 21 and 36, 37, and two
    // columns at each edge.
    for (int line : {20, 21, 36, 37}) page.row(line, left, right);
    for (int col : {left, left + 1, right - 1, right}) page.column(col, 20, 37);
  }
  return 40;
}

}  // namespace

void PRGBAN(std::int32_t unit, std::string_view name, std::string_view description,
            std::string_view version, std::string_view fourth, std::string_view fifth,
            std::string_view date, std::string_view style) {
  // Leaves before USRACC, so this style does not settle the batch decision either.
  if (pad::same(style, "NONE")) return;
  std::string user(20, ' '), account(20, ' ');
  bool batch = false;
  USRACC(user, account, batch);
  const Switches sw = switches_for(style, batch);
  const int p = sw.page_eject;
  const int centre = sw.long_layout ? 65 : 40;
  Page page;
  if (p == 1) page.put(1, 1, "1");

  int r = sw.long_layout ? long_head(page, name, description) : short_head(page, sw, name, description);

  // Characters 81 to 160 go on their own centred line under the frame. The length test keeps
  // substr from starting past the end, which would throw.
  if (description.size() > 80) {
    const std::string_view second = pad::trimmed(description.substr(80, 80));
    if (!second.empty()) {
      page.put(r, std::max(centre - static_cast<int>(second.size()) / 2, 1), second);
      r += 2;
      if (!sw.long_layout && p == 1) r += 1;
    }
  }

  std::string installation(25, ' '), computer(25, ' '), system(25, ' ');
  std::int32_t cpu = 0;
  bool upper = false;
  INSINF(installation, computer, system, cpu, upper);
  std::string today(11, ' '), clock(8, ' ');
  DATTXT(today);
  TIMTXT(clock);
  char cpu_text[16];
  // Ten digits with leading zeros; a negative value takes at most 11 characters, which still fits
  // with the terminator.
  std::snprintf(cpu_text, sizeof cpu_text, "%010d", cpu);

  // Left and right columns of the information block: 3 and 43 around centre 40, 16 and 80 around
  // centre 65.
  const int lc = centre - centre / 2 - 17;
  const int rc = centre + centre / 2 - 17;
  const int R = p == 1 ? r + 4 : r + 2;
  // An empty left text leaves that half of the line blank, which is how a blank user or account
  // loses its label too.
  auto both = [&](int line, std::string_view left, std::string_view right) {
    if (!left.empty()) page.put(line, lc, left);
    page.put(line, rc, right);
  };
  both(R, "Program id   : " + std::string(version), "Computer         : " + computer);
  both(R + 1, "Release date : " + std::string(date), "Impl. update     : " + std::string(fourth));
  both(R + 2, "Access time  : " + today + " " + clock, "Operating system : " + system);
  both(R + 3, pad::is_blank(user) ? std::string() : "User id      : " + user,
       "CPU id           : " + std::string(cpu_text));
  both(R + 4, pad::is_blank(account) ? std::string() : "Account      : " + account,
       "Installation     : " + installation);

  int last = R + 4;
  const std::string_view notes = pad::trimmed(fifth);
  if (!notes.empty()) {
    const int s = p == 1 ? R + 7 : R + 6;
    page.put(s, lc, "Special notes for this program version :");
    int line = s;
    // Notes are split every 50 characters without regard to words, so 120 characters take three
    // lines. LAST moves along, and what follows shifts down.
    for (std::size_t at = 0; at < notes.size(); at += 50) page.put(++line, lc + 3, notes.substr(at, 50));
    last = line;
  }
  // Line of the third description part, characters 161 to 255. It stays reserved when that part is
  // absent, so the addresses begin at x + 1 in either case.
  const int x = last + 2 + (p == 1 ? 1 : 0);
  if (description.size() > 160) {
    const std::string_view third = description.substr(160, 95);
    if (!pad::is_blank(third)) page.put(x, lc, third);
  }
  std::vector<std::string> addresses(15, std::string(50, ' '));
  std::int32_t count = 0;
  // The loop below indexes by COUNT, which therefore has to stay within the 15 entries passed
  // here.
  IDTGET("GET", "LOCAL-ADDRESSES", addresses, 15, count);
  for (std::int32_t i = 0; i < count; ++i) page.put(x + 1 + i, lc + 3, addresses[static_cast<std::size_t>(i)]);
  last = x + count;

  std::int32_t in = 0, out = 0;
  STDUNT(2, in, out);
  const std::size_t widest = sw.long_layout ? 131 : 79;
  // Two lines follow the last one used, as far as the page reaches.
  for (int line = 1; line <= std::min(last + 2, kLines); ++line) {
    const std::string& full = page.lines[static_cast<std::size_t>(line - 1)];
    // Trailing blanks are cut, but an empty line still yields a record of one blank. The upper
    // limit cuts short layouts to 79 columns even where the page holds more.
    const std::size_t len = std::clamp<std::size_t>(static_cast<std::size_t>(LENTRM(full)), 1, widest);
    std::string record = full.substr(0, len);
    if (upper) UPCTXT(record);
    if (unit == out) {
      WRSTDO(0, record);
    } else {
      fio::write_record(unit, record);
    }
  }
}

}  // namespace blm
