// The pen-plot primitives and their record layer (see pen.h).
#include "graphics/drivers/plotfile/pen.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/fio/fio.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

// Gathers three-word pen items into one shared 200-word buffer and writes it to the unit whenever
// it fills. Opening a stream, selecting a pen and advancing a frame all go through PENPLT, which
// sets the item area that PENPUT appends from. Write failures do not stop the stream; the first
// status is held until it is collected.
constexpr std::int32_t kWords = 200;

struct PenState {
  std::array<float, kWords + 1> buffer{};  // words 1..200
  std::int32_t index = 1;                  // next free word
  std::array<float, 11> item{};            // words to append, 1..10
  std::int32_t unit = 0;
  bool open = false;
  std::int32_t failed = 0;
};

PenState g_pen;

void start(std::int32_t unit) {
  PenState& s = g_pen;
  s.index = 1;
  s.open = true;
  s.unit = unit < 0 ? -unit : unit;
  PENPLT(0.0f, static_cast<float>(s.unit), 6.0f);
}

}  // namespace

void PENOPN(std::int32_t unit) {
  PenState& s = g_pen;
  const std::int32_t u = unit < 0 ? -unit : unit;
  if (s.open) {
    if (u == s.unit) return;
    char line[64];
    std::snprintf(line, sizeof line, " **IRREGULAR OPEN CALL ENCOUNTERED TO PLOT FILE:%5d", unit);
    std::int32_t in = 5, out = 6;
    STDUNT(2, in, out);
    fio::write_record(out, line);
    // Still goes to the old unit, because start() changes s.unit only afterwards.
    PENPLT(0.0f, 0.0f, 999.0f);
  }
  start(unit);
}

void PENSEL(std::int32_t pen) { PENPLT(static_cast<float>(pen), 0.0f, 12.0f); }

void PENPAG() { PENPLT(0.0f, 0.0f, 16.0f); }

void PENPLT(float x, float y, float code) {
  PenState& s = g_pen;
  s.item[1] = x, s.item[2] = y, s.item[3] = code;
  PENPUT(3);
  if (code < 32.0f) return;
  PENPAD();
  PENEND();
}

void PENPUT(std::int32_t n) {
  PenState& s = g_pen;
  std::int32_t from = 1;
  while (n > 0) {
    // At least 1, because a full buffer is written at once. Item 67 starts at index 199: two words
    // fit, the record goes out, and the code becomes word 1 of the next.
    const std::int32_t room = kWords - s.index + 1;
    const std::int32_t take = n < room ? n : room;
    std::memcpy(&s.buffer[static_cast<std::size_t>(s.index)], &s.item[static_cast<std::size_t>(from)],
                sizeof(float) * static_cast<std::size_t>(take));
    s.index += take;
    from += take;
    n -= take;
    if (s.index > kWords) {
      PENWRT();
      s.index = 1;
    }
  }
}

void PENPAD() {
  PenState& s = g_pen;
  // At index 1 nothing is pending, so an end item that exactly filled a record adds no record of
  // zeros.
  if (s.index == 1) return;
  // Zero items up to the end of the record; zero words that would spill
  // into the next record are dropped.
  for (std::int32_t k = s.index; k <= kWords; ++k) s.buffer[static_cast<std::size_t>(k)] = 0.0f;
  PENWRT();
  s.index = 1;
}

void PENEND() {
  PenState& s = g_pen;
  for (int copy = 0; copy < 2; ++copy) {
    // Twenty batches of ten fill one record exactly, so PENPUT writes it and index returns to 1.
    // This relies on PENPAD having emptied the buffer first.
    for (std::int32_t k = 1; k <= kWords; k += 10) {
      for (std::int32_t j = 0; j < 10; ++j) s.item[static_cast<std::size_t>(j + 1)] = -static_cast<float>(k + j);
      PENPUT(10);
    }
  }
  const std::int32_t st = fio::backspace(s.unit);
  if (st != fio::kOk && s.failed == 0) s.failed = st;
}

void PENWRT() {
  PenState& s = g_pen;
  const std::int32_t st = fio::write_unformatted(
      s.unit, std::as_bytes(std::span<const float>(s.buffer.data() + 1, kWords)));
  if (st != fio::kOk && s.failed == 0) s.failed = st;
}

// Index and unit keep their values until start() sets them again.
void pen_stream_close() { g_pen.open = false; }

std::int32_t pen_write_status() {
  const std::int32_t st = g_pen.failed;
  g_pen.failed = 0;
  return st;
}

void pen_reset() { g_pen = PenState{}; }

}  // namespace blm
