// The user-memory driver: what it records where the kernel announces, how
// points are compressed, and what it refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <initializer_list>

#include "graphics/drivers/drivers.h"
#include "graphics/kernel/grax_test_support.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/sysif.h"

namespace blm {
namespace {

using namespace grax_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::int32_t bits(float v) { return std::bit_cast<std::int32_t>(v); }

class UserMemoryTest : public GraxTest {
 protected:
  void SetUp() override {
    GraxTest::SetUp();
    AllocBytes(4 * 200, area_);
    control(16, 64);
  }
  void control(std::int32_t count, std::int32_t code) {
    grax_state().ir.control = count * 256 + code;
    std::int32_t op = 4;
    DRUMEM(op);
  }
  // Records into AREA from word START on: ROOM words, USED already taken.
  void announce(std::int32_t area, std::int32_t start, std::int32_t room, std::int32_t used) {
    InstructionRegister& ir = grax_state().ir;
    ir.p[1] = area + start - 1;
    ir.p[2] = room;
    ir.p[3] = used;
    ir.p[4] = 2;
    ir.p[5] = area;
    ir.p[6] = start;
    control(6, 66);
  }
  // Sends one instruction; the reply status.
  std::int32_t send(std::initializer_list<std::int32_t> words) {
    OperandBlock& op = grax_state().op;
    op.status = 0;
    op.count = static_cast<std::int32_t>(words.size());
    std::copy(words.begin(), words.end(), op.word.begin() + 1);
    std::int32_t operation = 2;
    DRUMEM(operation);
    return op.status;
  }
  std::int32_t point(std::int32_t sub, float x, float y, float z) {
    return send({5 + 16 * sub, bits(x), bits(y), bits(z)});
  }
  std::int32_t used() {
    grax_state().ir.p[1] = 0;
    control(1, 69);
    return grax_state().ir.p[1];
  }
  // Words FIRST..FIRST+N-1 of the area.
  std::vector<std::int32_t> memory(std::int32_t first, std::int32_t n) {
    const auto w = abs_words(area_ + first - 1, n);
    return {w.begin(), w.end()};
  }
  std::int32_t area_ = 0;
};

TEST_F(UserMemoryTest, InitialisationAndInquiryAnswers) {
  InstructionRegister& ir = grax_state().ir;
  EXPECT_EQ(ir.p[4], 1);  // the driver records segments itself
  EXPECT_EQ(ir.p[5], 0);
  EXPECT_EQ(ir.p[6], 1);  // colour table
  OperandBlock& op = grax_state().op;
  for (int r = 1; r <= 7; ++r) op.set_reply(r, 9.0f);
  ir.p[1] = 16;
  ir.p[3] = 4;
  control(4, 65);
  EXPECT_EQ(op.word[8], 1);
  EXPECT_EQ(op.word[16], 5);
  EXPECT_THAT((std::array<float, 5>{op.reply(1), op.reply(2), op.reply(3), op.reply(4), op.reply(5)}),
              ElementsAre(1.0f, 1.0f, 10000.0f, 1.0f, 9.0f));
}

TEST_F(UserMemoryTest, PointsLeaveOutTheCoordinatesThatRepeat) {
  announce(area_, 10, 100, 2);
  EXPECT_EQ(used(), 2);  // right after the announcement: its words used
  send({10 + 16 * 3});   // segment begin: cache 0, 0, 0
  point(1, -0.0f, 5.0f, 0.0f);  // -0.0 repeats 0.0
  point(3, 1.0f, 2.0f, 3.0f);
  point(3, 4.0f, 2.0f, 3.0f);
  point(3, 4.0f, 6.0f, 3.0f);
  send({5 + 16 * 3 + 256, bits(1), bits(2), bits(3)});  // U not 0: whole
  send({11 + 16 * 1 + 256 * 4, 1, 255, 0, 0});            // colour table: not recorded
  send({11 + 256, 7});                                    // colour index: recorded
  send({14 + 16 * 3, 257});                               // segment attribute: not recorded
  EXPECT_EQ(used(), 2 + 2 + 4 + 2 + 2 + 4 + 2);
  send({10});  // the end copies the staged words
  EXPECT_THAT(memory(12, 16),
              ElementsAre(5 + 16 + 256 + 1024, bits(5.0f),                         //
                          5 + 48, bits(1.0f), bits(2.0f), bits(3.0f),              //
                          5 + 48 + 512 + 1024, bits(4.0f),                         //
                          5 + 48 + 256 + 1024, bits(6.0f),                         //
                          5 + 48 + 256, bits(1), bits(2), bits(3),                 //
                          11 + 256, 7));
}

TEST_F(UserMemoryTest, AFullRecordTakesWhatFitsAndKeepsTheRest) {
  announce(area_, 20, 12, 2);  // ten words free
  std::initializer_list<std::int32_t> twelve = {7 + 16 + 256 * 22, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  EXPECT_EQ(send(twelve), 1);
  EXPECT_THAT(memory(22, 10), ElementsAre(7 + 16 + 256 * 22, 1, 2, 3, 4, 5, 6, 7, 8, 9));
  EXPECT_EQ(memory(32, 1)[0], 0);  // nothing beyond the limit
  // Moved: the rest goes on at the new place.
  announce(area_, 100, 50, 12);
  EXPECT_EQ(send(twelve), 0);
  send({10});
  EXPECT_THAT(memory(112, 2), ElementsAre(10, 11));
  EXPECT_EQ(used(), 14);
}

TEST_F(UserMemoryTest, MemoryOutsideTheAreaIsRefused) {
  announce(area_, 190, 40, 2);  // the room runs past the 200 words of the block
  for (int i = 0; i < 5; ++i) point(3, static_cast<float>(i), 1.0f, 2.0f);
  EXPECT_EQ(send({10}), 2);  // a driver error for the kernel, nothing written
  EXPECT_THAT(memory(192, 9), ElementsAre(0, 0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(point(3, 1, 1, 1), 0);  // recording stopped
  announce(12345, 1, 40, 2);  // no such block
  point(3, 1, 2, 3);
  EXPECT_EQ(send({10}), 2);
}

}  // namespace
}  // namespace blm
