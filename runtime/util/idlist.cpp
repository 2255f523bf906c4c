// Program-name store, dates and the identification list.
#include "runtime/util/idlist.h"

#include <array>
#include <cctype>
#include <cstdio>

#include "platform/fio/fio.h"
#include "runtime/util/filestate.h"
#include "runtime/util/padtext.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

// Keeps one process-wide state, the program name and the identification list, and offers date
// conversions beside it. PRGNAM and set_identification_list write that state; IDTGET searches the
// list and has WRDITM split its lines into words. The date routines store nothing here: DATCNV
// parses into a Date and builds its answer from that, while DATFMT rearranges the characters of
// its input. Until the list is set, IDTGET finds no item. Out-texts keep the size their caller
// gave them, so that size decides how much of an answer fits.
UtilFileState g_state;

// Month m starts at offset 3 * m - 3, so MAR (3) is at 6. A month must be within 1 to 12 before it
// is used to index this text.
constexpr std::string_view kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
constexpr std::size_t kLineLength = 70;

std::string upper(std::string s) {
  UPCTXT(s);
  return s;
}

// Month number of a three-letter abbreviation; 0 when it is not one.
int month_of(std::string_view abbrev) {
  // Comparing at whole-month offsets keeps letters that straddle two names, such as "ANF", from
  // matching. The names are in capitals, so callers pass the abbreviation through upper first.
  for (int m = 1; m <= 12; ++m)
    if (kMonths.substr(static_cast<std::size_t>(3 * m - 3), 3) == abbrev) return m;
  return 0;
}

// Decimal digits with blanks ignored; false for any other character or no
// digit at all.
bool read_number(std::string_view s, int& value) {
  // Callers pass slices of at most four characters, so the value cannot overflow. On false it may
  // hold the digits read so far.
  value = 0;
  bool any = false;
  for (char c : s) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    any = true;
  }
  return any;
}

struct Date {
  int year = 0, month = 0, day = 0;
  int form = 0;  // 1 compact, 2 long
};

// Reads a compact (CCYYMMDD) or long (DD-MMM-CCYY) date; false when its
// length or its day or month is wrong.
bool parse_date(std::string_view input, Date& d) {
  std::string work = upper(pad::fitted(input, 11));
  const auto blank = work.find(' ');
  // A blank in the first two places may be the padding of a one-digit day (" 5-MAR-2011") and must
  // stay, or the later offsets would shift. A later first blank ends the date, so "20110305 xyz"
  // is read as eight characters.
  if (blank != std::string::npos && blank >= 2) work.resize(blank);
  const auto len = static_cast<std::size_t>(LENTRM(work));
  bool ok = false;
  if (len == 11) {
    d.form = 2;
    d.month = month_of(std::string_view(work).substr(3, 3));
    ok = read_number(std::string_view(work).substr(0, 2), d.day) &&
         read_number(std::string_view(work).substr(7, 4), d.year);
  } else if (len == 8) {
    d.form = 1;
    ok = read_number(std::string_view(work).substr(0, 4), d.year) &&
         read_number(std::string_view(work).substr(4, 2), d.month) &&
         read_number(std::string_view(work).substr(6, 2), d.day);
  }
  return ok && d.day >= 1 && d.day <= 31 && d.month >= 1 && d.month <= 12;
}

// Day number; the Julian day number from 1 March 1900 to 28 February 2100.
std::int32_t day_number(const Date& d) {
  const int y = d.year, m = d.month;
  // The integer divisions must stay as they are. (m + 9) / 12 is 0 for January and February and 1
  // from March on, so a leap day counts only once February is over. For 1 January 2000: 734000 -
  // 3500 + 30 + 1 + 1721014 = 2451545.
  return 367 * y - (7 * (y + (m + 9) / 12)) / 4 + (275 * m) / 9 + d.day + 1721014;
}

std::string two_digits(int v) {
  char buf[4];
  // The remainder bounds the digits, so the text fits the buffer.
  std::snprintf(buf, sizeof buf, "%02d", v % 100);
  return buf;
}

std::string four_digits(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04d", v % 10000);
  return buf;
}

std::string long_form(const Date& d) {
  // Needs a month from 1 to 12, which parse_date has checked; month 0 would put the offset out of
  // range and make substr throw.
  return two_digits(d.day) + "-" + std::string(kMonths.substr(3 * d.month - 3, 3)) + "-" +
         four_digits(d.year);
}

std::string compact_form(const Date& d) {
  return four_digits(d.year) + two_digits(d.month) + two_digits(d.day);
}

// Word K (from 1) of S, words being runs of non-blanks; empty when none.
std::string_view nth_word(std::string_view s, int k) {
  std::size_t pos = 0;
  // The loop ends at word K or at the end of the text, whichever comes first; a K below 1 equals
  // no counter value and so gives an empty word.
  for (int i = 1;; ++i) {
    pos = s.find_first_not_of(' ', pos);
    if (pos == std::string_view::npos) return {};
    auto end = s.find(' ', pos);
    if (end == std::string_view::npos) end = s.size();
    if (i == k) return s.substr(pos, end - pos);
    pos = end;
  }
}

}  // namespace

UtilFileState& util_file_state() { return g_state; }
void reset_util_file_state() { g_state = UtilFileState{}; }

void PRGNAM(std::string_view op, std::string& name) {
  if (!op.empty() && (op[0] == 'P' || op[0] == 'p')) {
    if (!pad::is_blank(name)) g_state.program_name = pad::fitted(name, 20);
    return;
  }
  pad::fill(name, g_state.program_name);
}

void DATEAT(std::string& text) {
  std::string date, time;
  fio::date_and_time(date, time);
  pad::fill(text, date);
}

void DATNOW(std::string& text) { DATEAT(text); }

void DATCNV(std::string_view op, std::string_view date1, std::string& date2,
            std::int32_t& result) {
  const std::string work = upper(pad::fitted(op, 20));
  const std::string oper(pad::trimmed(work));
  Date d1, d2;
  // DATE1 is checked before the operation is looked at, so a bad date gives -1 and leaves DATE2 as
  // it was, whatever OP says.
  if (!parse_date(date1, d1)) {
    result = -1;
    return;
  }
  if (oper == "DIF") {
    if (!parse_date(date2, d2)) {
      result = -1;
      return;
    }
    result = day_number(d1) - day_number(d2);
  } else if (oper == "FORMAT") {
    result = d1.form;
  } else if (oper == "LONG") {
    // Blanked before the size check, so a DATE2 that is too short comes back blank, not with its
    // old text. DATE1 has been parsed by now and is not needed again.
    date2.assign(date2.size(), ' ');
    if (date2.size() < 11) {
      result = -1;
      return;
    }
    pad::put_at(date2, 1, long_form(d1));
    result = 0;
  } else if (oper == "SHORT") {
    date2.assign(date2.size(), ' ');
    if (date2.size() < 8) {
      result = -1;
      return;
    }
    pad::put_at(date2, 1, compact_form(d1));
    result = 0;
  } else if (oper == "JULIAN") {
    result = day_number(d1);
  } else {
    result = -1;
  }
}

void DATFMT(std::string_view input, std::string& output) {
  std::size_t len = static_cast<std::size_t>(LENTRM(input));
  // The search starts at the second character so that the leading blank of " 5-MAR-11" does not
  // end the date.
  const auto blank = input.find(' ', 1);
  if (blank != std::string_view::npos && blank < len) len = blank;
  const std::string in(input.substr(0, len));
  auto digits = [&](std::size_t from, std::size_t n, int& v) {
    return read_number(std::string_view(in).substr(from, n), v);
  };
  auto day_digits = [&](std::size_t from) {
    std::string dd = in.substr(from, 2);
    // A blank-padded day becomes two digits: " 5" gives "05".
    if (dd[0] == ' ') dd[0] = '0';
    return dd;
  };
  auto month_digits = [&](std::size_t from) {
    // An unknown name gives month 0 and is written as "00", so "05-XYZ-2011" becomes "20110005".
    // The digit forms below, by contrast, reject a month outside 1 to 12.
    const int m = month_of(upper(in.substr(from, 3)));
    return two_digits(m);
  };
  int y = 0, m = 0, d = 0;
  switch (len) {
    case 6:  // YYMMDD -> DD-MMM-YY
      // The numbers are read to validate the input; year and day are then copied as text. put_at
      // overwrites from column 1, so a longer OUTPUT keeps its remaining characters.
      if (output.size() < 9 || !digits(0, 2, y) || !digits(2, 2, m) || !digits(4, 2, d) || m < 1 ||
          m > 12)
        return;
      pad::put_at(output, 1, in.substr(4, 2) + "-" + std::string(kMonths.substr(3 * m - 3, 3)) +
                                 "-" + in.substr(0, 2));
      return;
    case 8:  // CCYYMMDD -> DD-MMM-CCYY
      if (output.size() < 11 || !digits(0, 4, y) || !digits(4, 2, m) || !digits(6, 2, d) ||
          m < 1 || m > 12)
        return;
      pad::put_at(output, 1, in.substr(6, 2) + "-" + std::string(kMonths.substr(3 * m - 3, 3)) +
                                 "-" + in.substr(0, 4));
      return;
    case 9:  // DD-MMM-YY -> YYMMDD
      if (output.size() < 6) return;
      pad::put_at(output, 1, in.substr(7, 2) + month_digits(3) + day_digits(0));
      return;
    case 11:  // DD-MMM-CCYY -> CCYYMMDD
      if (output.size() < 8) return;
      pad::put_at(output, 1, in.substr(7, 4) + month_digits(3) + day_digits(0));
      return;
    default:
      return;
  }
}

void WRDITM(std::string_view op, std::string_view line, std::int32_t k, std::string& word) {
  const bool item_line = !line.empty() && line[0] != ' ';
  // K is tested before the item name is skipped; otherwise K = 0 on an item line would ask for
  // word 1 and return the name itself.
  pad::fill(word, k >= 1 ? nth_word(line, item_line ? k + 1 : k) : std::string_view());
}

void IDTGET(std::string_view op, std::string_view item, std::span<std::string> values,
            std::int32_t capacity, std::int32_t& count) {
  count = 0;
  // The smaller of the span and CAPACITY limits the slots written; a CAPACITY of zero or less
  // leaves none.
  const std::size_t cap =
      capacity > 0 ? std::min(values.size(), static_cast<std::size_t>(capacity)) : 0;
  for (std::size_t i = 0; i < cap; ++i) values[i].assign(values[i].size(), ' ');
  const std::string oper(pad::trimmed(op));
  const std::string_view name = pad::trimmed(item);
  const std::size_t n = name.size();
  const auto& list = g_state.idlist;

  auto begins = [&](const std::string& line) { return line.compare(0, n, name) == 0; };
  auto matches = [&](const std::string& line, char next) {
    // The character right after the name must be NEXT, so "MSIZE" does not match a line starting
    // "MSIZE-X".
    return begins(line) && n < line.size() && line[n] == next;
  };

  if (oper == "IDENTS") {
    for (const auto& line : list) {
      if (static_cast<std::size_t>(count) >= cap) break;
      // A bare prefix is enough here, so "MSIZE" lists both "MSIZE-X" and "MSIZE", in list order.
      if (!begins(line)) continue;
      const auto blank = line.find(' ');
      pad::fill(values[static_cast<std::size_t>(count)],
                blank == std::string::npos ? line : line.substr(0, blank + 1));
      ++count;
    }
  } else if (oper == "GET-TAIL") {
    for (const auto& line : list) {
      if (!matches(line, ':') || n + 1 >= kLineLength) continue;
      const std::size_t start = n + 1;
      std::string_view tail;
      // With a blank after the colon the whole rest of the line is taken, that blank included;
      // otherwise just the word up to the next blank, so "COMPANY:Acme Ltd" gives "Acme".
      if (line[start] == ' ') {
        tail = std::string_view(line).substr(start);
      } else {
        const auto blank = line.find(' ', start);
        if (blank != std::string::npos) tail = std::string_view(line).substr(start, blank - start);
      }
      if (cap > 0) pad::fill(values[0], tail);
      // Set for any matching line, even when the tail is empty or there is no slot to hold it.
      count = 1;
      break;
    }
  } else {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!matches(list[i], ' ')) continue;
      std::size_t j = i;
      do {
        // Words of this line go in after the values found so far. For "MSIZE-X 100 200" followed
        // by " 300", the first pass fills slots 0 and 1 and sets the count to 2; the second starts
        // at slot 2 and makes it 3.
        const std::size_t first = static_cast<std::size_t>(count);
        for (std::size_t slot = first; slot < cap; ++slot)
          WRDITM("GET", list[j], static_cast<std::int32_t>(slot - first + 1), values[slot]);
        // The last slot in use gives the new count; words that found no slot are not counted.
        for (std::size_t slot = cap; slot > 0; --slot)
          if (!pad::is_blank(values[slot - 1])) {
            count = static_cast<std::int32_t>(slot);
            break;
          }
        // Following lines belong to the item while they start with a blank. A wholly blank line
        // adds no words but does not end the item.
        ++j;
      } while (j < list.size() && !list[j].empty() && list[j][0] == ' ');
      break;
    }
  }
  // Must come after the counting, since a filler comma looks just like a value that is a comma;
  // the count tells them apart.
  for (std::size_t i = 0; i < cap; ++i)
    if (pad::is_blank(values[i])) pad::fill(values[i], ",");
}

void set_identification_list(const std::vector<std::string>& lines) {
  g_state.idlist.clear();
  // The fixed length matters to IDTGET, which indexes the character after the colon once it has
  // checked the position against kLineLength.
  for (const auto& line : lines) g_state.idlist.push_back(pad::fitted(line, kLineLength));
}

}  // namespace blm
