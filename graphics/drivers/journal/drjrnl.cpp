// Command-journal driver: records the kernel's instruction stream word for
// word in an unformatted sequential file on unit 8, in records of 280
// words. Word 1 of every record is the tag "XARG"; words 2..280 carry the
// instruction words in the order they came, an instruction running on into
// the next record when it does not fit. A point instruction loses its last
// word (z) and is marked by 1024 added to its first word, unless compaction
// is off or the mark is already there.
//
// The last record, written when the device is released, holds zeros after
// its last instruction word and, in word 280, the number of instruction
// words it holds (0..278): a reader never takes stale words for
// instructions.
#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>

#include "graphics/drivers/contract.h"
#include "graphics/drivers/drivers.h"
#include "graphics/kernel/options.h"
#include "graphics/kernel/state.h"
#include "platform/fio/fio.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

constexpr std::int32_t kUnit = 8;

struct JournalState {
  std::int32_t length = 280;
  std::array<std::int32_t, 281> buffer{};  // words 1..280
  std::int32_t position = 1;               // last word filled
  bool compact = true;
  std::int32_t mark = 1024;
  std::string name;
  std::int32_t error = 0;
  bool open = false;
};

JournalState g_journal;

constexpr std::int32_t kTag = 'X' | ('A' << 8) | ('R' << 16) | ('G' << 24);

std::int32_t standard_unit(bool output) {
  std::int32_t in = 5, out = 6;
  STDUNT(2, in, out);
  return output ? out : in;
}

void say(std::string_view text) { fio::write_record(standard_unit(true), text); }

// Writes the buffer as one record; the words go out little-endian, so the
// tag reads "XARG" in the file.
bool write_buffer() {
  const JournalState& s = g_journal;
  std::array<std::byte, 4 * 280> bytes{};
  for (std::int32_t k = 1; k <= s.length; ++k) {
    const auto w = static_cast<std::uint32_t>(s.buffer[static_cast<std::size_t>(k)]);
    for (int b = 0; b < 4; ++b) bytes[static_cast<std::size_t>(4 * (k - 1) + b)] = std::byte((w >> (8 * b)) & 255);
  }
  return fio::write_unformatted(kUnit, bytes) == fio::kOk;
}

void record() {
  GraxState& g = grax_state();
  JournalState& s = g_journal;
  if (!s.open) return;
  std::int32_t n = g.op.count < 1 ? 1 : g.op.count;
  std::int32_t& first = g.op.word[1];
  if (s.compact && (first & 15) == 5 && (first & s.mark) == 0) {
    first += s.mark;
    n -= 1;
  }
  for (std::int32_t k = 1; k <= n; ++k) {
    s.buffer[static_cast<std::size_t>(++s.position)] = g.op.word[static_cast<std::size_t>(k)];
    if (s.position == s.length) {
      s.position = 1;
      if (!write_buffer()) {
        g.op.status = -1;
        return;
      }
    }
  }
}

void initialise() {
  GraxState& g = grax_state();
  JournalState& s = g_journal;
  g.ir.p[6] = 9;
  if (g.ir.p[9] == 1) s.compact = false;
  // The name is taken whole: a name cut to fit a field would open another
  // file than the one named.
  bool too_long = false;
  s.name = device_file_name(too_long);
  if (too_long) say("File name longer than 40 characters given as a text option");
  if (s.name.empty() && !too_long) {
    fio::write_prompt(standard_unit(true), "Name of file where GRAX-F commands are to be stored:");
    std::string line;
    fio::read_record(standard_unit(false), line);
    s.name = line;
    while (!s.name.empty() && s.name.back() == ' ') s.name.pop_back();
  }
  s.open = !s.name.empty() &&
           fio::open(kUnit, {.file = s.name, .status = "UNKNOWN", .access = "SEQUENTIAL", .form = "UNFORMATTED"}) ==
               fio::kOk;
  if (!s.open) {
    say("Error when opening file");
    s.error = driver_error(13, 3);
  } else {
    s.error = 0;
  }
}

void release() {
  JournalState& s = g_journal;
  if (!s.open) return;
  // The last record: what is in use, zeros after it and the count in its
  // last word.
  const std::int32_t used = s.position - 1;
  for (std::int32_t k = s.position + 1; k < s.length; ++k) s.buffer[static_cast<std::size_t>(k)] = 0;
  s.buffer[static_cast<std::size_t>(s.length)] = used;
  const bool written = write_buffer();
  const bool closed = fio::close(kUnit) == fio::kOk;
  if (!written || !closed) say("Error when writing file");
  s.open = false;
}

}  // namespace

void DRJRNL(std::int32_t& operation) {
  GraxState& g = grax_state();
  JournalState& s = g_journal;
  switch (operation) {
    case 1:
      s.length = 280;
      s.buffer[1] = kTag;
      s.position = 1;
      s.compact = true;
      s.mark = 1024;
      break;
    case 2:
      record();
      break;
    case 4: {
      const std::int32_t code = g.ir.code();
      if (code == 64) {
        initialise();
      } else if (code == 65) {
        static constexpr float kReals[6] = {1.0f, 1.0f, 1.0f, 1.0f, 0.0019565641f, 0.001f};
        const std::int32_t m = std::clamp(g.ir.p[3], 0, 6);
        for (std::int32_t r = 1; r <= m; ++r) g.op.set_reply(r, kReals[r - 1]);
      } else if (code == 67) {
        g.ir.p[1] = s.error;
        s.error = 0;
      }
      break;
    }
    default:
      release();
      break;
  }
}

}  // namespace blm
