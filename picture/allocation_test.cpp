// The per-point routines allocate nothing: moves and draws, clipping,
// colour selection and symbol strokes run with a counting allocator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "picture/colours.h"
#include "picture/kernel_port.h"
#include "picture/picture_test_support.h"
#include "picture/primitives.h"
#include "picture/state.h"
#include "picture/symbols.h"
#include "picture/views.h"

namespace {

// Replaces the global allocation functions of the whole test program with versions on malloc and
// free that count while a flag is set. The test prepares the picture state first, then raises the
// flag around the drawing loop and one clipping call, and expects a count of zero. Allocations
// made by the set-up or by the test framework outside that stretch do not matter.
bool g_counting = false;
long g_allocations = 0;

void* counted(std::size_t n) {
  if (g_counting) ++g_allocations;
  // malloc(0) may return null, which would look like exhausted memory here, while operator new
  // must give a non-null pointer even for size 0; hence one byte is asked for.
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return counted(n); }
void* operator new[](std::size_t n) { return counted(n); }
// The library's temporary buffers take the nothrow form: it must come from
// the same heap as the delete below.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (g_counting) ++g_allocations;
  return std::malloc(n == 0 ? 1 : n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  if (g_counting) ++g_allocations;
  return std::malloc(n == 0 ? 1 : n);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace blm {
namespace {

// A kernel that takes every call and keeps nothing.
KernelPort silent_port() {
  KernelPort p;
  p.LINE = [](float, float, std::int32_t) {};
  p.LINE3 = [](float, float, float, std::int32_t) {};
  p.COTIND = [](std::int32_t) {};
  p.COTHLS = [](std::int32_t, float, float, float, std::int32_t) {};
  p.DATDEV = [](std::span<std::int32_t>, std::int32_t, std::span<float> r, std::int32_t nr) {
    // Fills no more than NR values and never runs past the end of the span.
    for (std::int32_t i = 0; i < nr && static_cast<std::size_t>(i) < r.size(); ++i) r[static_cast<std::size_t>(i)] = 0.2f;
  };
  return p;
}

using AllocationTest = picture_test::PictureTest;

TEST_F(AllocationTest, PerPointRoutinesAllocateNothing) {
  install_kernel_port(silent_port());
  PictureState& s = picture_state();
  s.slot[1] = {72, kCurrentOpen, 1, 60, 1};
  s.current = 1;
  ICLTAB(0, 1);
  SETWIN({0.0f, 1.0f, 0.0f, 1.0f}, 1);
  SCLTRN(2.0f, {0, 0, 0}, 1);
  SYMNIT();
  SYMSTR({0, 0, 0});
  SYMSIZ(2.0f);

  g_allocations = 0;
  g_counting = true;
  for (int pass = 0; pass < 2; ++pass) {
    s.view[1].unzoomed = pass;  // zoomed slots clip
    for (int i = 0; i < 1000; ++i) {
      const float t = static_cast<float>(i) / 100.0f;
      // Every seventh point is a move and the rest are draws; x runs from -5 to 4.99 and y from -1
      // to about 2.
      MOVDRW(std::array<float, 3>{t - 5.0f, 0.3f * t - 1.0f, 0.1f * t}, i % 7 == 0 ? 0 : 1);
      SETCOL(1 + i % 100);
      SYMDRW(static_cast<float>(i % 3), 1.0f, 1);
    }
  }
  std::array<float, 3> a = {-0.5f, 0.5f, 0}, c{};
  const std::array<float, 3> b = {1.5f, 0.5f, 0};
  std::int32_t ires = 0;
  CLPSEG(a.data(), b.data(), s.view[1].edges, 1e-8f, c.data(), ires);
  // Counting stops before the expectations, which may allocate for their own reports.
  g_counting = false;
  EXPECT_EQ(ires, 0);
  EXPECT_EQ(g_allocations, 0);
}

}  // namespace
}  // namespace blm
