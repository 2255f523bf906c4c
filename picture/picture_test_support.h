// Test support of the picture module: a fake graphics kernel put into the
// kernel port, which records every call and answers device data, driver
// presence, device openings and input waits as a test sets them up; the
// message window recorded; the end of the run turned into an exception.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "picture/kernel_port.h"
#include "picture/setup.h"
#include "picture/state.h"
#include "platform/fio/fio.h"
#include "runtime/maths/testing_messages.h"
#include "runtime/messages/messages.h"
#include "runtime/util/seam.h"
#include "runtime/util/util.h"

namespace blm::picture_test {

// Thrown instead of ending the process.
struct RunEnded {
  // The exit code given to the process exit hook; ends_in_system_error shows it only when the
  // expected line was not found.
  int code;
};

// One kernel call: its name and its arguments as reals.
struct Call {
  // Calls that carry text have it joined on after a colon, as in "CHARC:S01", because the argument
  // list holds only reals.
  std::string name;
  // Integers are stored as floats, which is exact up to 2^24, so tests can compare segment numbers
  // and flags with plain equality.
  std::vector<float> v;
};

// Device data a fake device answers: 18 integers and 7 reals.
struct DeviceData {
  // Counted from zero, so item 16 of the kernel's list is ints[15]. Entries not set stay 0.
  std::array<std::int32_t, 18> ints{};
  std::array<float, 7> reals{};
};

// A screen-like device: 1.4 by 1.0 surface units, 0.2 m per unit (a unit
// is 200 mm), 1000 resolution steps across; retained segments (item 16
// 0), input tools, 127 colours.
inline DeviceData screen_data() {
  DeviceData d;
  d.ints[1] = 2;
  d.ints[15] = 0;
  d.ints[17] = 127;
  // The first and fifth values belong together: 1.4 / 0.0014 gives the 1000 steps across. Change
  // them as a pair.
  d.reals = {1.4f, 1.0f, 1.0f, 0.2f, 0.0014f, 1.0f, 0.001f};
  return d;
}

// A plotter-like device: no retained segments, no input tools.
inline DeviceData hardcopy_data() {
  DeviceData d;
  // Any test of item 16 against 0 tells this device from the screen one, which has 0 there.
  d.ints[15] = 3;
  d.ints[17] = 255;
  d.reals = {1.41f, 1.0f, 10000.0f, 0.19f, 0.0001f, 5.0f, 0.0001f};
  return d;
}

// Holds both what a test sets up and what the calls change. The port functions reach it through
// fake(), and PictureTest::SetUp replaces it whole, so nothing carries over from one test to the
// next.
struct FakeKernel {
  // In the order made, across all kinds of call, so a test can check sequences as well as
  // arguments.
  std::vector<Call> calls;
  // The type is the device number modulo 100. A type without an entry answers zeros throughout.
  std::map<std::int32_t, DeviceData> devices;  // by type
  std::set<std::int32_t> absent;               // INQDRV answers -1
  // A refused device is still recorded as a NITDEV call, but it does not become open or current.
  std::set<std::int32_t> refused;              // NITDEV leaves these unopened
  std::set<std::int32_t> error23;              // NITDEV records error 23
  std::set<std::int32_t> open;                 // types opened
  // Stays -1 until NITDEV or SELDEV sets it; no entry is set up for -1, so device data is then all
  // zeros.
  std::int32_t current = -1;
  // Kept until clear_last_error, so an error from one opening is still seen after a later opening
  // that succeeds.
  std::int32_t last_error = 0;
  // The current device keeps its retained segments itself.
  bool keeps_segments = false;
  // Low and high x, then y, then depth. DATWIN hands it out and NDCWIN scales by its x and y
  // limits.
  std::array<float, 6> window{0, 1, 0, 1, 0, 1};
  // Window 1 stands for the device itself; another number makes DATDEV look in the windows map
  // first.
  std::int32_t selected_window = 1;
  std::map<std::int32_t, DeviceData> windows;  // device windows' data
  // One queue shared by INWAIT, REQLOC and REATOL. Each takes from the front, so a test must queue
  // the positions in the order the code will ask for them.
  std::deque<std::array<float, 2>> positions;  // what waits and locators deliver
  std::int32_t input_window = 3;
  std::int32_t descriptor = 40;  // what DEVFIL answers
  // Zero means no failure. Both file_failure and finish_file answer it.
  std::int32_t file_failure = 0;  // the first failed write to it
  std::set<std::int32_t> buffers;  // picture buffers made by ALOBUF
};

// The static of an inline function is one object for the whole program, so all test sources that
// include this header share the same fake.
inline FakeKernel& fake() {
  static FakeKernel k;
  return k;
}

// Callers convert with float(...) because a braced list of floats does not accept an integer
// variable without a cast.
inline void record(std::string name, std::initializer_list<float> v = {}) {
  fake().calls.push_back({std::move(name), std::vector<float>(v)});
}

// A selected window other than 1 wins if it has data of its own, then the current device counts,
// then zeros. After SELDWI(8), for example, windows[8] answers if a test has set it, and
// devices[current] if not.
inline DeviceData data_of_current() {
  FakeKernel& k = fake();
  if (k.selected_window != 1) {
    auto w = k.windows.find(k.selected_window);
    if (w != k.windows.end()) return w->second;
  }
  auto d = k.devices.find(k.current);
  return d == k.devices.end() ? DeviceData{} : d->second;
}

// The functions capture nothing and look up fake() at each call, so an installed port keeps
// working after SetUp assigns a fresh FakeKernel. Pure inquiries such as DATDEV, INQDRV and DATWIN
// leave no record, which keeps them out of the sequences that tests compare.
inline KernelPort fake_port() {
  KernelPort p;
  p.NITDEV = [](std::int32_t device) {
    record("NITDEV", {float(device)});
    FakeKernel& k = fake();
    // Device 172 and device 72 are both type 72 and share data and open state.
    const std::int32_t type = device % 100;
    // Set before the refusal check, so a type in both sets reports error 23 and also stays closed.
    if (k.error23.count(type) != 0) k.last_error = 23;
    // Leaves the earlier current device in place, as the line that changes it is not reached.
    if (k.refused.count(type) != 0) return;
    k.open.insert(type);
    k.current = type;
  };
  p.SELDEV = [](std::int32_t device) {
    record("SELDEV", {float(device)});
    // No check is made that the type is open, so selecting a device that was never opened shows
    // only in the recorded calls.
    fake().current = device % 100;
  };
  p.RLSDEV = [](std::int32_t device) {
    record("RLSDEV", {float(device)});
    // Only the open state changes; the released type remains current and goes on answering device
    // data.
    fake().open.erase(device % 100);
  };
  p.CLRDEV = [](std::int32_t device, std::int32_t colour) { record("CLRDEV", {float(device), float(colour)}); };
  p.INQDRV = [](std::int32_t code, std::int32_t& result) {
    // The whole code is looked up here, without the modulo used for devices, so a test must put
    // the exact driver code into the absent set.
    result = fake().absent.count(code) != 0 ? -1 : 1;
  };
  p.DATDEV = [](std::span<std::int32_t> idata, std::int32_t ni, std::span<float> rdata, std::int32_t nr) {
    const DeviceData d = data_of_current();
    // Stops at the shortest of the requested count, the 18 items and the caller's span. Items
    // beyond that keep what the caller had in them.
    for (std::int32_t i = 0; i < ni && i < 18 && static_cast<std::size_t>(i) < idata.size(); ++i)
      idata[static_cast<std::size_t>(i)] = d.ints[static_cast<std::size_t>(i)];
    for (std::int32_t i = 0; i < nr && i < 7 && static_cast<std::size_t>(i) < rdata.size(); ++i)
      rdata[static_cast<std::size_t>(i)] = d.reals[static_cast<std::size_t>(i)];
  };
  p.NITOPT = [](std::span<const std::int32_t> o, std::int32_t n) {
    Call c{"NITOPT", {}};
    for (std::int32_t i = 0; i < n; ++i) c.v.push_back(float(o[static_cast<std::size_t>(i)]));
    fake().calls.push_back(c);
  };
  p.DEVOPT = [](std::span<const std::int32_t> iopt, std::int32_t ni, std::span<const float>, std::int32_t,
                std::span<const std::string_view> text, std::int32_t nt) {
    Call c{"DEVOPT", {float(ni)}};
    // A negative count stands for one integer. It is recorded as given, so a count of -5 yields
    // the arguments -5 and iopt[0].
    const std::int32_t n = ni < 0 ? 1 : ni;
    for (std::int32_t i = 0; i < n; ++i) c.v.push_back(float(iopt[static_cast<std::size_t>(i)]));
    fake().calls.push_back(c);
    // Each text becomes a call of its own after DEVOPT, with its blanks kept, so a search for it
    // must include the padding.
    for (std::int32_t t = 0; t < nt; ++t) fake().calls.push_back({"TEXT:" + std::string(text[static_cast<std::size_t>(t)]), {}});
  };
  p.device_open = [](std::int32_t code) { return fake().open.count(code % 100) != 0; };
  p.last_error = [] { return fake().last_error; };
  p.keeps_segments = [] { return fake().keeps_segments; };
  p.clear_last_error = [] { fake().last_error = 0; };
  p.WINDW = [](const std::array<float, 4>& w) {
    record("WINDW", {w[0], w[1], w[2], w[3]});
    // Only x and y are given, so the depth range goes back to 0 .. 1.
    fake().window = {w[0], w[1], w[2], w[3], 0, 1};
  };
  p.VPORT = [](const std::array<float, 4>& w) { record("VPORT", {w[0], w[1], w[2], w[3]}); };
  p.DATWIN = [](std::array<float, 6>& w) { w = fake().window; };
  p.BGNTRN = [] { record("BGNTRN"); };
  p.IDEN = [] { record("IDEN"); };
  p.ENDTRN = [] { record("ENDTRN"); };
  p.CLICTL = [](std::int32_t on) { record("CLICTL", {float(on)}); };
  p.BGNPIC = [](std::int32_t s) { record("BGNPIC", {float(s)}); };
  p.ENDPIC = [] { record("ENDPIC"); };
  p.SELBUF = [](std::int32_t b) { record("SELBUF", {float(b)}); };
  p.RETAIN = [](std::int32_t v) { record("RETAIN", {float(v)}); };
  p.LPSCTL = [](std::int32_t v) { record("LPSCTL", {float(v)}); };
  p.VISPIC = [](std::int32_t s, std::int32_t v) { record("VISPIC", {float(s), float(v)}); };
  p.LPSPIC = [](std::int32_t s, std::int32_t v) { record("LPSPIC", {float(s), float(v)}); };
  p.PRIPIC = [](std::int32_t s, std::int32_t v) { record("PRIPIC", {float(s), float(v)}); };
  p.INSERT = [](std::int32_t s) { record("INSERT", {float(s)}); };
  p.BGNNAM = [](std::int32_t n) { record("BGNNAM", {float(n)}); };
  p.ENDNAM = [] { record("ENDNAM"); };
  p.POLY = [](std::span<const float> x, std::span<const float> y, std::int32_t n, std::int32_t f) {
    // The arguments are the count, the flag, then x and y in turn, so point k, counted from 0,
    // starts at v[2 + 2k].
    Call c{"POLY", {float(n), float(f)}};
    for (std::int32_t i = 0; i < n; ++i) {
      c.v.push_back(x[static_cast<std::size_t>(i)]);
      c.v.push_back(y[static_cast<std::size_t>(i)]);
    }
    fake().calls.push_back(c);
  };
  p.LINWID = [](float w) { record("LINWID", {w}); };
  p.CJUST = [](float a, float b) { record("CJUST", {a, b}); };
  // A text is 0.1 units long per character, one line per "@N" part.
  p.DATCXC = [](std::string_view text, float& length, std::int32_t& lines) {
    // Ten characters measure 1.0. Every character of the text counts, blanks included.
    length = 0.1f * static_cast<float>(text.size());
    lines = 1;
  };
  // The box of a text of height 0.2 units with its bottom left at (x, y).
  p.DATCBX = [](float x, float y, float length, std::int32_t lines, float& xe, float& ye,
                std::array<float, 4>& xb, std::array<float, 4>& yb) {
    // Two lines give a height of 0.4. The corners run bottom left, bottom right, top right, top
    // left, and the end point lies on the bottom edge.
    const float h = 0.2f * static_cast<float>(lines);
    xb = {x, x + length, x + length, x};
    yb = {y, y, y + h, y + h};
    xe = x + length;
    ye = y;
  };
  p.BFACEV = [](std::int32_t v) { record("BFACEV", {float(v)}); };
  p.LINE = [](float x, float y, std::int32_t m) { record("LINE", {x, y, float(m)}); };
  p.LINE3 = [](float x, float y, float z, std::int32_t m) { record("LINE3", {x, y, z, float(m)}); };
  // Plain pointers carry no length, so the caller must supply n values in each array. Point k,
  // counted from 0, starts at v[2 + 3k].
  p.POLY3 = [](const float* x, const float* y, const float* z, std::int32_t n, std::int32_t f) {
    Call c{"POLY3", {float(n), float(f)}};
    for (std::int32_t i = 0; i < n; ++i) {
      c.v.push_back(x[i]);
      c.v.push_back(y[i]);
      c.v.push_back(z[i]);
    }
    fake().calls.push_back(c);
  };
  p.COTIND = [](std::int32_t i) { record("COTIND", {float(i)}); };
  p.COTHLS = [](std::int32_t i, float h, float l, float s, std::int32_t f) {
    record("COTHLS", {float(i), h, l, s, float(f)});
  };
  p.PIREF = [](float x, float y) { record("PIREF", {x, y}); };
  p.PISIZ = [](float a, float b, float s) { record("PISIZ", {a, b, s}); };
  p.HTCDEF = [](std::int32_t i, float v) { record("HTCDEF", {float(i), v}); };
  p.PITYP = [](std::int32_t t) { record("PITYP", {float(t)}); };
  p.CHARC = [](std::string_view text) { fake().calls.push_back({"CHARC:" + std::string(text), {}}); };
  p.CHARA = [](std::span<const std::int32_t> c, std::int32_t n) {
    std::string s;
    // The character codes are joined into one string, so a test can compare readable text instead
    // of numbers.
    for (std::int32_t i = 0; i < n; ++i) s += static_cast<char>(c[static_cast<std::size_t>(i)]);
    fake().calls.push_back({"CHARA:" + s, {}});
  };
  p.CHARI = [](std::int32_t v, std::int32_t n) { record("CHARI", {float(v), float(n)}); };
  p.CSIZES = [](float a, float b) { record("CSIZES", {a, b}); };
  p.CSIZEL = [](float a, float b) { record("CSIZEL", {a, b}); };
  p.CESCAP = [](std::int32_t c) { record("CESCAP", {float(c)}); };
  p.CLANG = [](std::int32_t c) { record("CLANG", {float(c)}); };
  p.CFONT = [](std::int32_t c) { record("CFONT", {float(c)}); };
  p.NITDWI = [](std::int32_t w, std::int32_t k, std::int32_t c) { record("NITDWI", {float(w), float(k), float(c)}); };
  p.RSZDWI = [](std::int32_t w, std::int32_t a, std::int32_t b, std::int32_t o) {
    record("RSZDWI", {float(w), float(a), float(b), float(o)});
  };
  p.MOVDWI = [](std::int32_t w, std::int32_t x, std::int32_t y, std::int32_t o1, std::int32_t o2) {
    record("MOVDWI", {float(w), float(x), float(y), float(o1), float(o2)});
  };
  p.VISDWI = [](std::int32_t w, std::int32_t o) { record("VISDWI", {float(w), float(o)}); };
  p.INPDWI = [](std::int32_t w, std::int32_t o) { record("INPDWI", {float(w), float(o)}); };
  p.SELDWI = [](std::int32_t w) {
    record("SELDWI", {float(w)});
    // This also switches what DATDEV answers, so code that forgets to select window 1 again goes
    // on reading the window's data.
    fake().selected_window = w;
  };
  p.CLRDWI = [](std::int32_t w) { record("CLRDWI", {float(w)}); };
  p.ECHTOL = [](std::int32_t tool, std::span<const std::int32_t> d, std::int32_t n, std::span<const float>,
                std::int32_t) {
    // Only the integer data is recorded; the reals are left unnamed and ignored.
    Call c{"ECHTOL", {float(tool)}};
    for (std::int32_t i = 0; i < n; ++i) c.v.push_back(float(d[static_cast<std::size_t>(i)]));
    fake().calls.push_back(c);
  };
  p.INWAIT = [](float, std::span<const std::int32_t>, std::span<std::int32_t>, std::int32_t,
                std::span<float> r, std::int32_t) -> std::int32_t {
    record("INWAIT");
    FakeKernel& k = fake();
    // An empty queue answers 0 at once and leaves the caller's values alone, so code that waits
    // for input cannot hang a test that queued too few positions.
    if (k.positions.empty()) return 0;
    r[0] = k.positions.front()[0];
    r[1] = k.positions.front()[1];
    k.positions.pop_front();
    return 1;
  };
  // Works like INWAIT on the same queue, but returns the position in X and Y.
  p.REQLOC = [](std::int32_t, float& x, float& y) -> std::int32_t {
    record("REQLOC");
    FakeKernel& k = fake();
    if (k.positions.empty()) return 0;
    x = k.positions.front()[0];
    y = k.positions.front()[1];
    k.positions.pop_front();
    return 1;
  };
  p.REATOL = [](std::int32_t tool, std::span<std::int32_t>, std::int32_t, std::span<float> r, std::int32_t) {
    record("REATOL", {float(tool)});
    FakeKernel& k = fake();
    // Tool 2 takes nothing from the queue, so a read of it between two locator reads does not use
    // up a position.
    if (tool == 2 || k.positions.empty()) return;
    r[0] = k.positions.front()[0];
    r[1] = k.positions.front()[1];
    k.positions.pop_front();
  };
  p.WRITOL = [](std::int32_t tool, std::span<const std::int32_t>, std::int32_t, std::span<const float> r,
                std::int32_t n) {
    Call c{"WRITOL", {float(tool)}};
    for (std::int32_t i = 0; i < n; ++i) c.v.push_back(r[static_cast<std::size_t>(i)]);
    fake().calls.push_back(c);
  };
  p.READWI = [](std::int32_t& w) { w = fake().input_window; };
  p.ALOBUF = [](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t& buffer) {
    record("ALOBUF", {float(a), float(b), float(c)});
    // Numbers run 1000, 1001 and so on. The count is taken before the insertion, and no port
    // function removes a buffer, so a number is not given twice.
    buffer = 1000 + static_cast<std::int32_t>(fake().buffers.size());
    fake().buffers.insert(buffer);
  };
  p.buffer_known = [](std::int32_t b) { return fake().buffers.count(b) != 0; };
  p.INSCOL = [](std::int32_t v) { record("INSCOL", {float(v)}); };
  p.DELPIC = [](std::int32_t s) { record("DELPIC", {float(s)}); };
  p.HGHPIC = [](std::int32_t s, std::int32_t v) { record("HGHPIC", {float(s), float(v)}); };
  p.REDRAW = [] { record("REDRAW"); };
  p.RDRDWI = [](std::int32_t w) { record("RDRDWI", {float(w)}); };
  p.CSHEA = [](float v) { record("CSHEA", {v}); };
  p.COTRGB = [](std::int32_t i, float r, float g, float b) { record("COTRGB", {float(i), r, g, b}); };
  // Normalised coordinates over the current window.
  p.NDCWIN = [](float xn, float yn, float zn, float& xw, float& yw, float& zw) {
    // With x limits 0 and 2, a normalised 0.5 gives 1. The depth passes through unscaled.
    const auto& w = fake().window;
    xw = w[0] + xn * (w[1] - w[0]);
    yw = w[2] + yn * (w[3] - w[2]);
    zw = zn;
  };
  p.SMPHIT = [](std::int32_t tool, std::int32_t, std::span<std::int32_t>, std::int32_t& count) {
    record("SMPHIT", {float(tool)});
    // No hit is ever reported, so code under test takes its path for nothing picked.
    count = 0;
  };
  p.NXTHIT = [](std::int32_t, std::span<std::int32_t>, std::int32_t& count) { count = 0; };
  p.HITPOL = [](std::span<const float> x, std::span<const float> y, std::int32_t n) {
    // There is no flag argument as in POLY, so point k, counted from 0, starts at v[1 + 2k].
    Call c{"HITPOL", {float(n)}};
    for (std::int32_t i = 0; i < n; ++i) {
      c.v.push_back(x[static_cast<std::size_t>(i)]);
      c.v.push_back(y[static_cast<std::size_t>(i)]);
    }
    fake().calls.push_back(c);
  };
  p.SMPBUT = [](std::int32_t, std::int32_t& value, std::int32_t& state) { value = state = 0; };
  p.SMPLOC = [](std::int32_t, float& x, float& y) { x = y = 0.0f; };
  p.NITHID = [] { record("NITHID"); };
  p.HIDCTL = [](std::int32_t on) { record("HIDCTL", {float(on)}); };
  p.INSHID = [](std::int32_t a, std::int32_t b) { record("INSHID", {float(a), float(b)}); };
  p.DEVFIL = [](std::int32_t kind, std::string_view name) -> std::int32_t {
    // The file name is part of the call name and no file is opened; the descriptor answered is
    // just the number set in the fake.
    fake().calls.push_back({"DEVFIL:" + std::string(name), {float(kind)}});
    return fake().descriptor;
  };
  p.file_failure = [](std::int32_t) { return fake().file_failure; };
  p.finish_file = [](std::int32_t fd, bool keep) -> std::int32_t {
    // The keep flag is recorded as 1 or 0, which lets a test tell a kept file from a dropped one.
    record("finish_file", {float(fd), keep ? 1.0f : 0.0f});
    return fake().file_failure;
  };
  p.CHARF = [](float v, std::int32_t n, std::int32_t m) { record("CHARF", {v, float(n), float(m)}); };
  p.CHARE = [](float v, std::int32_t n, std::int32_t m) { record("CHARE", {v, float(n), float(m)}); };
  p.CROTAD = [](float a) { record("CROTAD", {a}); };
  p.SOFCHA = [](std::int32_t on) { record("SOFCHA", {float(on)}); };
  return p;
}

// The standard start values of program control: the 25 colours, the sizes
// from the control defaults, eye (0.5, -1, 0.5), up axis 3, one view.
inline const std::array<std::int32_t, 25> kStartColours = {8,  19, 8, 17, 19, 19, 2, 11, 8,  5,  5,  5, 8,
                                                           5,  19, 16, 19, 0, 0, 0, 0,  19, 8, 17, 21};
// Eleven sizes are given; the remaining fourteen are zero by aggregate initialisation.
inline const std::array<float, 25> kStartSizes = {1.5f, 7.5f, 20.0f, 10.0f, 4.0f, 10.0f, 5.0f,
                                                  2.0f, 2.0f, 2.0f,  2.0f};

// The port must be installed first, so that the start reaches the fake. A test may call it again
// for another device, such as 72, and then finds the calls of that start in the record.
inline void start_module(std::int32_t device = 1) {
  const std::array<float, 3> eye = {0.5f, -1.0f, 0.5f};
  const std::array<std::int32_t, 10> styles = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const std::array<std::int32_t, 1> axes = {3};
  PICINI(device, eye, kStartColours, styles, axes, kStartSizes, 1);
}

// SetUp builds the surroundings in layers: utility state, message capture, output units, exit
// hook, fake kernel, and last the module itself, which needs all of them. TearDown puts the
// process-wide parts back for tests that use other fixtures.
class PictureTest : public ::testing::Test {
 protected:
  static constexpr std::int32_t kNullUnit = 28;

  void SetUp() override {
    reset_util_state();
    testing_messages::start();
    // The windup and walkback of a system error have nothing to show here.
    ControlSeam quiet;
    // An empty function replaces the real windup, so a system error goes on to the exit hook
    // without it.
    quiet.WINDUP = [] {};
    install_control_seam(quiet);
    // ASSERT leaves SetUp at once if the unit cannot be opened, before standard output is pointed
    // at it.
    ASSERT_EQ(fio::open(kNullUnit, {.file = "/dev/null", .status = "UNKNOWN"}), fio::kOk);
    std::int32_t in = 5, out = kNullUnit;
    STDUNT(1, in, out);
    // Throwing instead of returning keeps the code after a fatal error from running, just as a
    // real exit would.
    fio::set_process_exit([](int code) { throw RunEnded{code}; });
    // Must come before the devices are entered below, as it empties the maps.
    fake() = FakeKernel{};
    fake().devices[1] = DeviceData{};
    // All ones, so sizes and scales of the default device drop out of the expected numbers.
    fake().devices[1].reals = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    fake().devices[72] = screen_data();
    fake().devices[90] = hardcopy_data();
    reset_kernel_port();
    install_kernel_port(fake_port());
    start_module();
    // Drops the calls made by start_module, so a test sees only what it caused itself.
    fake().calls.clear();
  }
  void TearDown() override {
    // Otherwise the throwing hook would stay in place for later tests outside this fixture, where
    // nothing catches RunEnded.
    fio::set_process_exit(nullptr);
    reset_kernel_port();
    testing_messages::stop();
    std::int32_t in = 5, out = 6;
    // The standard units go back to 5 and 6 before unit 28 is closed, so that no output is
    // directed at a closed unit.
    STDUNT(1, in, out);
    fio::close(kNullUnit);
  }

  // Calls of the kernel named NAME, in order.
  static std::vector<Call> calls(std::string_view name) {
    // The whole name must match, so a text call is found only by its full form, such as "TEXT:"
    // with the padded text. The result is a copy and stays valid after the record is cleared.
    std::vector<Call> out;
    for (const Call& c : fake().calls)
      if (c.name == name) out.push_back(c);
    return out;
  }
  static std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const Call& c : fake().calls) out.push_back(c.name);
    return out;
  }
  // The message window lines so far, and a fresh start.
  static std::vector<std::string> shown() {
    // The copy must be taken before the clear, which empties the shared list itself.
    std::vector<std::string> lines = testing_messages::lines();
    testing_messages::lines().clear();
    return lines;
  }
  // Matches any part of a line and leaves the lines in place, so it can be asked repeatedly, but
  // it also finds messages from earlier in the same test.
  static bool said(std::string_view text) {
    for (const std::string& l : testing_messages::lines())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

// Runs FN and checks that it ends the run through the system error naming
// ROUTINE.
template <class F>
::testing::AssertionResult ends_in_system_error(F fn, std::string_view routine) {
  // Only RunEnded is caught; another exception passes on to the test framework and is reported
  // there.
  try {
    fn();
  } catch (const RunEnded& e) {
    // The exception unwinds out of the message code before it can finish, so its depth count is
    // put back by hand for the next system error in the same test.
    message_state().fatal_depth = 0;
    const std::string wanted = "SYSTEM ERROR IN ROUTINE: " + std::string(routine);
    // Ending the run is not enough: one of the lines must name the wanted routine, or all lines
    // are listed in the failure.
    for (const std::string& l : testing_messages::lines())
      if (l.find(wanted) != std::string::npos) return ::testing::AssertionSuccess();
    std::ostringstream s;
    s << "the run ended (code " << e.code << ") without \"" << wanted << "\"; shown:";
    for (const std::string& l : testing_messages::lines()) s << "\n  " << l;
    return ::testing::AssertionFailure() << s.str();
  }
  return ::testing::AssertionFailure() << "the run went on";
}

// Whether A and B agree within TOL, saying both when not.
inline ::testing::AssertionResult near2(const std::array<float, 2>& a, const std::array<float, 2>& b,
                                        float tol) {
  // Each coordinate is checked on its own and a difference equal to TOL still passes; a NaN fails.
  if (std::fabs(a[0] - b[0]) <= tol && std::fabs(a[1] - b[1]) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a[0] << ", " << a[1] << ") vs (" << b[0] << ", " << b[1]
                                       << ")";
}

}  // namespace blm::picture_test
