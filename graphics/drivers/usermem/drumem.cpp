// The user-memory driver: draws nothing, but copies the instruction stream
// of the open segment into the record the kernel announces with control
// 66, so that INSERT can feed it back later. Point instructions leave out
// the coordinates that repeat the previous point: the instruction word then
// carries +256, +512, +1024 for a repeated x, y, z.
//
// Recording: off (control 64, or 66 without a storing mode) -> on (66 with
// a storing mode) -> off. Words are staged (at most 50) and reach memory at
// a segment bracket, when 50 are staged and when the record is full; every
// copy goes through a checked handle, so nothing is written outside the
// announced area. A full record answers reply status 1 with the rest of
// the instruction kept until the kernel has moved the record.
#include <algorithm>
#include <array>
#include <cstdint>

#include "graphics/drivers/contract.h"
#include "graphics/drivers/drivers.h"
#include "graphics/kernel/sysif.h"
#include "graphics/kernel/state.h"

namespace blm {

namespace {

struct UserMemory {
  std::int32_t mode = 0;
  std::int32_t base = 0;  // handle of the buffer area
  std::int32_t start = 0, current = 0, limit = 0;
  std::array<float, 3> cache{};
  std::array<std::int32_t, 50> staged{};
  std::int32_t staged_count = 0;
  // The instruction being copied.
  std::array<std::int32_t, OperandBlock::kWords + 1> words{};
  std::int32_t count = 0, position = 0;
};

UserMemory g_mem;

// Copies the staged words to memory; false when the area refuses them.
bool flush() {
  UserMemory& m = g_mem;
  if (m.staged_count == 0) return true;
  const bool done =
      CopyAbsWords(m.base, m.current - m.staged_count, m.staged, m.staged_count, 1);
  m.staged_count = 0;
  return done;
}

// Stops recording after memory refused words: the kernel sees a driver error.
void refuse() {
  g_mem.mode = 0;
  g_mem.count = g_mem.position = 0;
  grax_state().op.status = 2;
}

// Takes the instruction of the operand block as it is to be recorded; false
// when it is not recorded.
bool take_instruction() {
  UserMemory& m = g_mem;
  const OperandBlock& op = grax_state().op;
  const std::int32_t w = op.word[1];
  const std::int32_t cls = w & 15, sub = (w >> 4) & 15, u = w >> 8;
  const std::int32_t n = std::clamp(op.count, 1, OperandBlock::kWords);
  m.count = m.position = 0;
  switch (cls) {
    case 2:
    case 3:
    case 4:
    case 7:
    case 12:
      break;
    case 8:
      if (sub == 10) return false;
      break;
    case 10:
      m.cache = {0, 0, 0};
      if (!flush()) refuse();
      return false;
    case 11:
      if (sub != 0 && sub != 2 && sub != 3) return false;
      break;
    case 5:
      if (u == 0 && sub <= 11 && n >= 4) {
        std::int32_t flags = 0;
        m.words[1] = 0;
        m.count = 1;
        for (int i = 0; i < 3; ++i) {
          const float v = op.real(2 + i);
          if (v == m.cache[static_cast<std::size_t>(i)]) {
            flags += 256 << i;
          } else {
            m.cache[static_cast<std::size_t>(i)] = v;
            m.words[static_cast<std::size_t>(++m.count)] = op.word[2 + i];
          }
        }
        m.words[1] = w + flags;
        return true;
      }
      break;
    default:
      return false;
  }
  std::copy_n(op.word.begin() + 1, n, m.words.begin() + 1);
  m.count = n;
  return true;
}

void record() {
  UserMemory& m = g_mem;
  GraxState& g = grax_state();
  if (m.mode == 0) return;
  if (m.position >= m.count && !take_instruction()) return;
  while (m.position < m.count) {
    if (m.current >= m.limit || m.staged_count == static_cast<std::int32_t>(m.staged.size())) {
      if (!flush()) return refuse();
      if (m.current >= m.limit) {
        g.op.status = 1;
        return;
      }
    }
    m.staged[static_cast<std::size_t>(m.staged_count++)] = m.words[static_cast<std::size_t>(++m.position)];
    ++m.current;
  }
}

void control() {
  UserMemory& m = g_mem;
  GraxState& g = grax_state();
  InstructionRegister& ir = g.ir;
  switch (ir.control & 127) {
    case 64:
      m = UserMemory{};
      ir.p[4] = 1;
      ir.p[5] = 0;
      ir.p[6] = 1;
      break;
    case 65: {
      const std::int32_t ni = ir.p[1], nr = ir.p[3];
      if (ni >= 8) g.op.word[8] = 1;
      if (ni >= 16) g.op.word[16] = 5;
      constexpr float kReals[6] = {1.0f, 1.0f, 10000.0f, 1.0f, 0.00001f, 1.0f};
      for (std::int32_t r = 1; r <= std::min(nr, 6); ++r) g.op.set_reply(r, kReals[r - 1]);
      break;
    }
    case 66:
      m.base = ir.p[5];
      m.mode = ir.p[4] % 8;
      m.start = ir.p[6];
      m.limit = ir.p[6] + ir.p[2];
      m.current = ir.p[6] + ir.p[3];
      m.staged_count = 0;
      if (m.mode == 0) m.count = m.position = 0;
      break;
    case 69:
      ir.p[1] = m.current - m.start;
      break;
    default:
      break;
  }
}

}  // namespace

void DRUMEM(std::int32_t& operation) {
  if (operation == 2)
    record();
  else if (operation == 4)
    control();
}

}  // namespace blm
