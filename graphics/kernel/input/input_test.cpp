// Input tools, picking and device-window requests against a scripted
// driver: what the kernel sends, and what it makes of the answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "graphics/kernel/devices.h"
#include "graphics/kernel/grax_test_support.h"
#include "graphics/kernel/input/input.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/options.h"

namespace blm {
namespace {

using namespace grax_test;
using ::testing::ElementsAre;

// A driver that answers waits and reads as told and keeps every request.
struct Scripted {
  std::vector<Received> log;
  std::int32_t kind = 0;
  std::int32_t wait_answer = 1;               // P3 of control 70
  std::vector<std::int32_t> ints;             // answered to control 72
  std::int32_t window = 0;                    // the word after them
  std::vector<float> reals;
  std::int32_t error = 0;                     // answered once to control 67
};
Scripted& scripted(int which) {
  static Scripted s[2];
  return s[which];
}

template <int Which>
void scripted_driver(std::int32_t& operation) {
  GraxState& g = grax_state();
  Scripted& s = scripted(Which);
  Received rec;
  rec.operation = operation;
  if (operation == 2) {
    const std::int32_t n = std::max(g.op.count, 1);
    rec.words.assign(g.op.word.begin() + 1, g.op.word.begin() + 1 + n);
  } else if (operation == 4) {
    rec.words.push_back(g.ir.control);
    rec.words.insert(rec.words.end(), g.ir.p.begin() + 1, g.ir.p.end());
    // Requests 72 and 73 carry the operand block: keep its first words.
    if (g.ir.code() == 70 || g.ir.code() == 73)
      rec.words.insert(rec.words.end(), g.op.word.begin() + 1, g.op.word.begin() + 11);
    switch (g.ir.code()) {
      case 64:
        g.ir.p[4] = s.kind;
        break;
      case 67:
        g.ir.p[1] = s.error;
        s.error = 0;
        break;
      case 70:
        g.ir.p[3] = s.wait_answer;
        break;
      case 72: {
        const std::int32_t ni = g.ir.p[2];
        for (std::int32_t i = 1; i <= ni; ++i)
          g.op.word[i] = static_cast<std::size_t>(i) <= s.ints.size() ? s.ints[static_cast<std::size_t>(i - 1)] : 0;
        g.op.word[ni + 1] = s.window;
        for (std::int32_t r = 1; r <= g.ir.p[4]; ++r)
          g.op.set_reply(r, static_cast<std::size_t>(r) <= s.reals.size() ? s.reals[static_cast<std::size_t>(r - 1)]
                                                                           : 0.0f);
        break;
      }
      default:
        break;
    }
  }
  s.log.push_back(std::move(rec));
}

std::vector<Received> requests(int which, std::int32_t code) {
  std::vector<Received> out;
  for (const Received& r : scripted(which).log)
    if (r.operation == 4 && r.code() == code) out.push_back(r);
  return out;
}

class InputTools : public GraxTest {
 protected:
  void SetUp() override {
    GraxTest::SetUp();
    scripted(0) = Scripted{};
    scripted(1) = Scripted{};
    set_driver_entry(57, scripted_driver<0>);  // device code 72
    set_driver_entry(3, scripted_driver<1>);   // device code 2
  }
};

TEST_F(InputTools, ADevicePartSelectsItsDeviceForTheRequest) {
  NITDEV(2);
  NITDEV(72);
  std::array<std::int32_t, 2> ints{};
  REATOL(2250, ints, 2, {}, 0);
  const auto reads = requests(1, 72);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_THAT(std::vector<std::int32_t>(reads[0].words.begin(), reads[0].words.begin() + 6),
              ElementsAre(5 * 256 + 72, 514, 2, 1, 0, 81));
  EXPECT_EQ(grax_state().dev.current_code, 72);
  EXPECT_TRUE(requests(0, 72).empty());
}

TEST_F(InputTools, WaitListAndTheToolThatDelivered) {
  NITDEV(72);
  scripted(0).wait_answer = 2;
  scripted(0).ints = {1, 0};
  const std::array<std::int32_t, 3> tools{201, 401, -1};
  std::array<std::int32_t, 2> ints{};
  std::array<float, 2> reals{};
  EXPECT_EQ(INWAIT(-1.0f, tools, ints, 1, reals, 0), 2);
  const auto waits = requests(0, 70);
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(waits[0].words[2], 2);                       // P2: two tools
  EXPECT_EQ(waits[0].real(5), -1.0f);                    // P5: no limit
  EXPECT_EQ(waits[0].words[17], 513);                    // operand word 1
  EXPECT_EQ(waits[0].words[18], 1025);                   // operand word 2
  const auto reads = requests(0, 72);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].words[1], 1025);                    // tool 401 read
  EXPECT_EQ(ints[0], 1);
  // The driver's -1: the time ran out, nothing is read.
  scripted(0).wait_answer = -1;
  EXPECT_EQ(INWAIT(2.0f, tools, ints, 1, reals, 0), 0);
  EXPECT_EQ(requests(0, 72).size(), 1u);
  // An answer outside the list: error 19.
  scripted(0).wait_answer = 7;
  EXPECT_THROW(INWAIT(2.0f, tools, ints, 1, reals, 0), RunEnded);
  EXPECT_EQ(output()[0], short_block(19, 3, 0, 0, 0, 0)[0]);
}

TEST_F(InputTools, LongAndEmptyWaitLists) {
  NITDEV(72);
  std::vector<std::int32_t> many(25, 201);
  std::array<std::int32_t, 1> ints{};
  EXPECT_EQ(INWAIT(-1.0f, many, ints, 0, {}, 0), 1);
  EXPECT_EQ(requests(0, 70).back().words[2], 20);
  EXPECT_EQ(output()[0], short_block(42, 1, 0, 0, 0, 0)[0]);
  EXPECT_EQ(output()[5], short_block(0, 0, 0, 0, 0, 20)[5]);
  // An empty list is refused before anything is asked.
  const std::array<std::int32_t, 1> none{-1};
  const auto before = requests(0, 70).size();
  EXPECT_THROW(INWAIT(-1.0f, none, ints, 0, {}, 0), RunEnded);
  EXPECT_EQ(requests(0, 70).size(), before);
  EXPECT_EQ(output()[7], short_block(40, 3, 0, 0, 0, 0)[0]);
}

TEST_F(InputTools, CountsAreCheckedAndTheLastWindowKept) {
  NITDEV(72);
  scripted(0).window = 4;
  std::array<std::int32_t, 81> ints{};
  REATOL(3, ints, 81, {}, 0);
  auto out = output();
  ASSERT_GE(out.size(), 7u);
  EXPECT_EQ(out[0], short_block(11, 3, 0, 0, 0, 0)[0]);
  EXPECT_EQ(out[4], short_block(0, 0, 0, 0, 3, 0)[4]);
  std::int32_t w = 0;
  READWI(w);
  EXPECT_EQ(w, 4);
}

TEST_F(InputTools, InsideAWaitTheCountIsArgumentFour) {
  NITDEV(72);
  const std::array<std::int32_t, 2> tools{3, -1};
  std::array<std::int32_t, 81> ints{};
  EXPECT_EQ(INWAIT(-1.0f, tools, ints, 81, {}, 0), 1);
  const auto out = output();
  ASSERT_GE(out.size(), 7u);
  EXPECT_EQ(out[0], short_block(11, 3, 0, 0, 0, 0)[0]);
  EXPECT_EQ(out[4], short_block(0, 0, 0, 0, 4, 0)[4]);
}

TEST_F(InputTools, SamplesWriteMinusTwoAndRead) {
  NITDEV(72);
  scripted(0).reals = {0.25f, 0.75f};
  scripted(0).ints = {1};
  float x = 0, y = 0;
  SMPLOC(211, x, y);
  EXPECT_EQ(x, 0.25f);
  EXPECT_EQ(y, 0.75f);
  const auto writes = requests(0, 73);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].words[1], 2 * 256 + 11);
  EXPECT_EQ(writes[0].words[17], -2);
  std::int32_t tool = 0, value = 0;
  SMPBUT(402, tool, value);
  EXPECT_EQ(tool, 402);
  EXPECT_EQ(value, 1);
  // Tools outside a routine's range are refused before anything is sent.
  const auto sent = scripted(0).log.size();
  SMPLOC(401, x, y);
  SMPBUT(201, tool, value);
  EXPECT_EQ(scripted(0).log.size(), sent);
}

TEST_F(InputTools, PicksWithAndWithoutTheKernelsHitTest) {
  NITDEV(72);
  // A device that names the hit itself: its record as it is.
  scripted(0).ints = {101, 7, 12};
  std::array<std::int32_t, 10> hits{};
  std::int32_t nhit = 0;
  SMPHIT(3, 10, hits, nhit);
  EXPECT_EQ(nhit, 3);
  EXPECT_THAT(std::vector<std::int32_t>(hits.begin(), hits.begin() + 3), ElementsAre(101, 7, 12));
  SMPHIT(3, 1, hits, nhit);
  EXPECT_EQ(nhit, 1);
  // -1: the kernel tests its stored segments; with none, nothing is hit.
  scripted(0).ints = {-1};
  scripted(0).reals = {0.5f, 0.25f, 0.04f, 0.05f};
  scripted(0).window = 2;
  SMPHIT(3, 10, hits, nhit);
  EXPECT_EQ(nhit, 0);
  std::int32_t w = 0;
  READWI(w);
  EXPECT_EQ(w, 2);
  // Without a pick in progress there is no next hit.
  NXTHIT(10, hits, nhit);
  EXPECT_EQ(nhit, -1);
}

TEST_F(InputTools, PickPolygonsGoOutInPortionsOf58) {
  NITDEV(72);
  std::vector<float> x(130, 0.5f), y(130, 0.5f);
  HITPOL(x, y, 130);
  const auto writes = requests(0, 73);
  ASSERT_EQ(writes.size(), 3u);
  std::vector<std::int32_t> first, count;
  for (const auto& w : writes) {
    EXPECT_EQ(w.words[17], -3);
    EXPECT_EQ(w.words[18], 1);
    first.push_back(w.words[19]);
    count.push_back(w.words[20]);
  }
  EXPECT_THAT(first, ElementsAre(1, 59, 117));
  EXPECT_THAT(count, ElementsAre(-58, -58, 14));
  HITPOL(x, y, 2);
  EXPECT_EQ(output()[0], short_block(11, 3, 0, 0, 0, 0)[0]);
  EXPECT_EQ(requests(0, 73).size(), 3u);
}

TEST_F(InputTools, DeviceWindowRequests) {
  scripted(0).kind = 4;
  NITDEV(72);
  const std::array<std::int32_t, 2> opts{1, 2};
  DEVOPT(opts, 2, {}, 0, {}, 0);
  NITDWI(3, 1, 0);
  const auto& log = scripted(0).log;
  const auto ins = instructions(log);
  ASSERT_FALSE(ins.empty());
  EXPECT_THAT(ins.back().words, ElementsAre(2 + 256 * 3, 1, 0));
  EXPECT_EQ(grax_state().dev.slot[grax_state().dev.current_slot].device_window, 3);
  EXPECT_EQ(grax_state().opt.ints[1], 0);  // the options went with the window
  // A driver error: the window stays the current one.
  scripted(0).error = 1001;
  SELDWI(4);
  EXPECT_EQ(grax_state().dev.slot[grax_state().dev.current_slot].device_window, 3);
  EXPECT_EQ(output()[0], short_block(100, 1, 0, 0, 0, 0)[0]);
  EXPECT_EQ(output()[5], short_block(0, 0, 0, 0, 0, 4)[5]);
  // Redraw on a device whose pictures the kernel keeps: the store redraws
  // (clearing the window), the request itself never reaches the driver,
  // then output is made visible.
  RDRDWI(3);
  bool redraw_sent = false, cleared = false;
  for (const Received& r : instructions(log)) {
    redraw_sent = redraw_sent || (r.cls() == 2 && r.sub() == 5);
    cleared = cleared || (r.cls() == 2 && r.sub() == 2 && r.value() == 3);
  }
  EXPECT_FALSE(redraw_sent);
  EXPECT_TRUE(cleared);
  EXPECT_EQ(log.back().code(), 71);
  const auto sent = instructions(log).size();
  // Argument checks come first.
  MOVDWI(2, 10, 10, 0, 5);
  VISDWI(2, 3);
  EXPECT_EQ(instructions(log).size(), sent);
}

}  // namespace
}  // namespace blm
