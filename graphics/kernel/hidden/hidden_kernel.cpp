#include "graphics/kernel/hidden/hidden_kernel.h"

#include <array>
#include <numbers>

namespace blm {
namespace {

// The stand-alone kernel: attributes that the setters and COTIND/HTCDEF
// change, and output that goes nowhere.
struct StandAlone {
  std::int32_t colour = 1;
  HiddenInterior interior;
  std::array<float, 8> angles{};
  std::int32_t clipping = 0;
  std::int32_t routine = 0;
  std::int32_t calls = 0;

  StandAlone() {
    constexpr float pi = std::numbers::pi_v<float>;
    angles = {3 * pi / 4, pi / 2, pi / 4, 0, 7 * pi / 8, 5 * pi / 8, 3 * pi / 8, pi / 8};
  }
};

StandAlone& alone() {
  static StandAlone s;
  return s;
}

HiddenKernelSeam defaults() {
  alone() = StandAlone();
  HiddenKernelSeam s;
  s.ENTCHK = [](std::int32_t routine, std::int32_t) -> std::int32_t {
    alone().routine = routine;
    ++alone().calls;
    return 1;
  };
  s.GERREP = [](std::int32_t, std::int32_t&) {};
  s.viewing = [](HiddenViewing& out) { out = HiddenViewing(); };
  s.colour = [] { return alone().colour; };
  s.line_mode = []() -> std::int32_t { return 1; };
  s.interior = [](HiddenInterior& out) { out = alone().interior; };
  s.set_interior = [](const HiddenInterior& in) { alone().interior = in; };
  s.hatch_angle = [](std::int32_t index) {
    return index >= 3 && index <= 10 ? alone().angles[index - 3] : 0.0f;
  };
  s.clipping = [] { return alone().clipping; };
  s.set_clipping = [](std::int32_t on) { alone().clipping = on; };
  s.bookkeeping = [](std::int32_t& routine, std::int32_t& calls) {
    routine = alone().routine;
    calls = alone().calls;
  };
  s.set_bookkeeping = [](std::int32_t routine, std::int32_t calls) {
    alone().routine = routine;
    alone().calls = calls;
  };
  s.COTIND = [](std::int32_t index) { alone().colour = index; };
  s.HTCDEF = [](std::int32_t index, float angle) {
    if (index >= 3 && index <= 10) alone().angles[index - 3] = angle;
  };
  s.LINE3 = [](float, float, float, std::int32_t) {};
  s.POLY3 = [](std::span<const float>, std::span<const float>, std::span<const float>,
               std::int32_t, std::int32_t) {};
  s.BGNTRN = [] {};
  s.IDEN = [] {};
  s.ENDTRN = [] {};
  return s;
}

HiddenKernelSeam& seam() {
  static HiddenKernelSeam s = defaults();
  return s;
}

template <typename F>
void take(F& to, F from) {
  if (from) to = from;
}

}  // namespace

const HiddenKernelSeam& hidden_kernel() { return seam(); }

void install_hidden_kernel(const HiddenKernelSeam& h) {
  HiddenKernelSeam& s = seam();
  take(s.ENTCHK, h.ENTCHK);
  take(s.GERREP, h.GERREP);
  take(s.viewing, h.viewing);
  take(s.colour, h.colour);
  take(s.line_mode, h.line_mode);
  take(s.interior, h.interior);
  take(s.set_interior, h.set_interior);
  take(s.hatch_angle, h.hatch_angle);
  take(s.clipping, h.clipping);
  take(s.set_clipping, h.set_clipping);
  take(s.bookkeeping, h.bookkeeping);
  take(s.set_bookkeeping, h.set_bookkeeping);
  take(s.COTIND, h.COTIND);
  take(s.HTCDEF, h.HTCDEF);
  take(s.LINE3, h.LINE3);
  take(s.POLY3, h.POLY3);
  take(s.BGNTRN, h.BGNTRN);
  take(s.IDEN, h.IDEN);
  take(s.ENDTRN, h.ENDTRN);
}

void reset_hidden_kernel() { seam() = defaults(); }

}  // namespace blm
