// The message buffer: 24 lines of 80 characters, read as one string of 1,920
// positions when the next "$" field is searched.
//
// Invariants: 0 <= line_count <= 24 and 1 <= search_pos <= 1,921. Lines
// beyond the line count keep whatever an earlier message left in them, and
// the field search runs over them too (callers rely on filling fields in
// the order they stand, so this only matters for a caller that fills more
// fields than it wrote).
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/fio/fio.h"
#include "runtime/messages/messages.h"
#include "runtime/messages/state.h"
#include "runtime/text/text.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

constexpr std::int32_t kLineLength = MessageState::kLineLength;
constexpr std::int32_t kSize = MessageState::kLines * kLineLength;

bool separator(char c) { return c == '.' || c == 'E' || c == 'F' || c == 'G'; }

// Clears the buffer with the non-stopping report of a full buffer.
void clear_full_buffer(std::string_view routine) {
  MessageState& st = message_state();
  MSGILL("NO ABORT", " ", 0);
  MSGILL(routine, "CLEARING BUFFER: TOO MANY LINES IN BUFFER:", st.line_count);
  MSGCLR();
}

// Adds one line, which must fit; false when the buffer is full.
bool add_line(std::string_view text) {
  MessageState& st = message_state();
  if (st.line_count >= st.line_limit) return false;
  ++st.line_count;
  set_buffer_line(st.line_count, text);
  return true;
}

struct Field {
  std::int32_t line = 0, col = 0, width = 0, ndec = 0;
  char kind = ' ';  // blank: no field left
};

Field next_field() {
  Field f;
  FINDLC(f.line, f.col, f.width, f.ndec, f.kind);
  return f;
}

// Writes VALUE, cut or blank-padded to the field's width, into the field.
void put_field(const Field& f, std::string_view value) {
  std::string& buf = message_state().buffer;
  const auto at = static_cast<std::size_t>((f.line - 1) * kLineLength + f.col - 1);
  const auto width = static_cast<std::size_t>(f.width);
  buf.replace(at, width, fitted_text(value, width));
}

// ITEM through FORMAT into a text of the field's width; false when the
// write fails or the value does not fit (asterisks).
bool formatted(const Field& f, const char* format, fio::Item item, std::string& text) {
  text.assign(static_cast<std::size_t>(f.width), ' ');
  return fio::write_internal(text, format, {item}) == fio::kOk &&
         text.find('*') == std::string::npos;
}

// Puts VALUE, longer than the field, in the field's place: the rest of the
// line moves right, and so does the search for the next field. False
// (nothing changed) when the line would then be longer than a buffer line.
bool widen_field(const Field& f, std::string_view value) {
  MessageState& st = message_state();
  const auto at = static_cast<std::size_t>(f.col - 1);
  const auto width = static_cast<std::size_t>(f.width);
  std::string line(buffer_line(f.line));
  line.replace(at, width, value);
  if (LENTRM(line) > kLineLength) return false;
  set_buffer_line(f.line, line);
  st.search_pos += static_cast<std::int32_t>(value.size() - width);
  return true;
}

}  // namespace

std::string_view buffer_line(std::int32_t line) {
  return std::string_view(message_state().buffer)
      .substr(static_cast<std::size_t>((line - 1) * kLineLength), kLineLength);
}

void set_buffer_line(std::int32_t line, std::string_view text) {
  message_state().buffer.replace(static_cast<std::size_t>((line - 1) * kLineLength), kLineLength,
                                 fitted_text(text, kLineLength));
}

void empty_buffer() {
  MessageState& st = message_state();
  st.line_count = 0;
  st.search_pos = 1;
}

void MSGPUT(std::string_view text) {
  MSGICK(1);
  MessageState& st = message_state();
  if (st.line_count >= st.line_limit) clear_full_buffer("MSGPUT");
  const auto l = static_cast<std::size_t>(LENTRM(text));
  if (l <= static_cast<std::size_t>(kLineLength)) {
    add_line(text);
    return;
  }
  // Split: 78 characters and " &", then "& " + 76 + " &" while more than 78
  // remain, then "& " and the rest. A full buffer drops the rest silently.
  add_line(std::string(text.substr(0, 78)) + " &");
  std::size_t done = 78;
  while (l - done > 78) {
    if (!add_line("& " + std::string(text.substr(done, 76)) + " &")) return;
    done += 76;
  }
  add_line("& " + std::string(text.substr(done, l - done)));
}

void FINDLC(std::int32_t& line, std::int32_t& col, std::int32_t& width, std::int32_t& ndec,
            char& kind) {
  MessageState& st = message_state();
  const std::string& buf = st.buffer;
  // 0-based scan; a field never continues past the end of its line.
  std::int32_t start = -1;
  for (std::int32_t p = st.search_pos - 1; p < kSize; ++p) {
    const char c = buf[p];
    const bool line_goes_on = (p % kLineLength) < kLineLength - 1;
    if (c == '$' || (separator(c) && line_goes_on && buf[p + 1] == '$')) {
      start = p;
      break;
    }
  }
  if (start < 0) {
    st.search_pos = kSize + 1;
    kind = ' ';
    MSGILL("NO ABORT", " ", 0);
    MSGILL("FINDLC", "$$ FIELD NOT FOUND, J=", st.search_pos);
    return;
  }
  const std::int32_t line_end = (start / kLineLength + 1) * kLineLength;
  auto dollar_run = [&](std::int32_t from) {
    std::int32_t q = from;
    while (q < line_end && buf[q] == '$') ++q;
    return q;
  };
  std::int32_t q = start;
  bool has_separator = false;
  char letter = 'I';
  if (buf[q] == '$') q = dollar_run(q);
  if (q < line_end && separator(buf[q])) {
    has_separator = true;
    letter = buf[q] == '.' ? 'F' : buf[q];
    const std::int32_t second = q + 1;
    q = dollar_run(second);
    ndec = q - second;
  } else {
    ndec = 0;
  }
  line = start / kLineLength + 1;
  col = start % kLineLength + 1;
  width = q - start;
  kind = letter;
  st.search_pos = q + 1;
  if (has_separator && q < line_end && separator(buf[q])) {
    MSGILL("FINDLC", "$$ FIELD MAY NOT END WITH . E F G", 0);
  }
}

void MSGTXT(std::string_view text) {
  const Field f = next_field();
  if (f.kind == ' ') {
    MSGAPT(1, text);
  } else if (LENTRM(text) <= f.width) {
    put_field(f, text);
  } else {
    put_field(f, std::string(static_cast<std::size_t>(f.width), '*'));
  }
}

void MSGINT(std::int32_t ival) {
  const std::int32_t copy = ival;
  MSGIFL(copy);
}

void MSGIFL(std::int32_t ival) {
  const Field f = next_field();
  if (f.kind == ' ') {
    MSGAPI(1, ival);
    return;
  }
  char fmt[32];
  std::snprintf(fmt, sizeof fmt, "(I%02d)", std::min(f.width, 99));
  std::string text;
  if (formatted(f, fmt, ival, text)) {
    put_field(f, text);
    return;
  }
  // A number too wide for its field widens the field: a count in stars
  // tells the reader nothing.
  const std::string digits = std::to_string(ival);
  if (!widen_field(f, digits)) put_field(f, std::string(static_cast<std::size_t>(f.width), '*'));
}

void MSGPRE(float rval) {
  const Field f = next_field();
  if (f.kind == ' ') {
    MSGAPR(1, rval, "Pretty", 0);
    return;
  }
  char fmt[32];
  const int w = std::min(f.width, 99), d = std::min(f.ndec, 99);
  if (f.kind == 'E') {
    std::snprintf(fmt, sizeof fmt, "(1PE%02d.%02d)", w, d);
  } else {
    std::snprintf(fmt, sizeof fmt, "(%c%02d.%02d)", f.kind, w, d);
  }
  std::string text;
  bool fits = formatted(f, fmt, rval, text);
  if (!fits && f.kind == 'F' && w >= 7) {
    // Too wide for the F field: E form in the same width.
    std::snprintf(fmt, sizeof fmt, "(1PE%02d.%02d)", w, w - 7);
    fits = formatted(f, fmt, rval, text);
  }
  if (!fits) text.assign(text.size(), '*');
  put_field(f, text);
}

void MSGAPT(std::int32_t nblank, std::string_view text) {
  MSGICK(1);
  MessageState& st = message_state();
  std::int32_t ll = 0;
  if (st.line_count == 0) {
    st.line_count = 1;
    set_buffer_line(1, "");
  } else {
    ll = LENTRM(buffer_line(st.line_count));
  }
  const std::int32_t lt = LENTRM(text);
  if (lt == 0) return;
  const std::int32_t start = ll + std::max(nblank, 0) + 1;
  const std::int32_t end = start + lt - 1;
  const std::int32_t limit = std::min(78 - st.nstars, kLineLength);
  const std::string_view used = text.substr(0, static_cast<std::size_t>(lt));
  auto write_at = [&](std::string_view piece) {
    std::string last(buffer_line(st.line_count));
    last.replace(static_cast<std::size_t>(start - 1), piece.size(), piece);
    set_buffer_line(st.line_count, last);
  };
  if (end <= limit) {
    write_at(used);
    return;
  }
  if (start <= limit) {
    // Break at the last blank that still fits; the blank ends the line.
    const std::int32_t k = limit - start + 1;
    for (std::int32_t b = k; b >= 1; --b) {
      if (used[static_cast<std::size_t>(b - 1)] == ' ') {
        write_at(used.substr(0, static_cast<std::size_t>(b)));
        MSGPUT(used.substr(static_cast<std::size_t>(b)));
        return;
      }
    }
  }
  MSGPUT(used);
}

void MSGAPI(std::int32_t nblank, std::int32_t ival) {
  std::string work(20, ' ');
  fio::write_internal(work, "(I20)", {ival});
  const std::int32_t first = FNBLNK(work);
  MSGAPT(nblank, first > 0 ? std::string_view(work).substr(static_cast<std::size_t>(first - 1))
                           : std::string_view());
}

void MSGAPR(std::int32_t nblank, float rval, std::string_view style, std::int32_t ndig) {
  MSGICK(1);
  std::string work(30, ' ');
  std::int32_t length = 0;
  REATXT(rval, "Left", style, ndig, work, 30, length);
  MSGAPT(nblank, std::string_view(work).substr(0, static_cast<std::size_t>(std::max(length, 0))));
}

void MSGGET(std::string& text, std::int32_t& len) {
  MessageState& st = message_state();
  if (st.line_count == 0) {
    text.assign(text.size(), ' ');
    len = -1;
    return;
  }
  fill_text(text, buffer_line(1));
  len = LENTRM(buffer_line(1));
  for (std::int32_t i = 2; i <= st.line_count; ++i) set_buffer_line(i - 1, buffer_line(i));
  --st.line_count;
  st.search_pos = std::max(st.search_pos - kLineLength, 1);
}

void MSGCLR() { empty_buffer(); }

void MSGOPR(std::int32_t ios) {
  MessageState& st = message_state();
  if (st.line_count >= st.line_limit) clear_full_buffer("MSGOPR");
  std::string line(kLineLength, ' ');
  IOSTXT(ios, line);
  add_line(line);
}

}  // namespace blm
