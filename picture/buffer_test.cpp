// The picture buffer of the start-up in the real graphics kernel: made once
// and selected, so that a device that stores every segment (the memory
// device) can begin one without ending the run.
#include <gtest/gtest.h>

#include "graphics/kernel/grax_test_support.h"
#include "graphics/kernel/segments/buffers.h"
#include "graphics/kernel/state.h"
#include "picture/devices.h"
#include "picture/kernel_port.h"
#include "picture/picture_test_support.h"
#include "picture/state.h"
#include "runtime/maths/testing_messages.h"

namespace blm {
namespace {

class PictureBufferTest : public grax_test::GraxTest {
 protected:
  void SetUp() override {
    GraxTest::SetUp();
    testing_messages::start();
    reset_kernel_port();
  }
  void TearDown() override {
    testing_messages::stop();
    GraxTest::TearDown();
  }

  // The kernel's ALOBUF, counted.
  static std::int32_t& made_count() {
    static std::int32_t n = 0;
    return n;
  }
  static void count_buffers() {
    made_count() = 0;
    KernelPort p;
    p.ALOBUF = [](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t& id) {
      ++made_count();
      ALOBUF(a, b, c, id);
    };
    install_kernel_port(p);
  }
};

TEST_F(PictureBufferTest, StartUpMakesOneBufferAndSelectsIt) {
  count_buffers();
  picture_test::start_module(1);
  const std::int32_t made = picture_state().picture_buffer;
  ASSERT_NE(made, 0);
  EXPECT_EQ(grax_state().seg.storage_mode, 1);
  EXPECT_EQ(grax_state().seg.current_area, made);
  std::array<std::int32_t, 4> data{};
  DATBUF(data, 4);
  EXPECT_EQ(data[2], 40000);  // the primary area's size
  EXPECT_EQ(data[3], 0);      // no extension yet

  // A second start-up takes the same buffer instead of making another.
  const std::int32_t count = made_count();
  EXPECT_LE(count, 1);
  picture_test::start_module(1);
  EXPECT_EQ(picture_state().picture_buffer, made);
  EXPECT_EQ(made_count(), count);
  EXPECT_TRUE(output().empty());
}

TEST_F(PictureBufferTest, TheMemoryDeviceStoresItsSegmentsInTheBuffer) {
  // As an item segment is copied: the display open, then the memory device.
  picture_test::start_module(1);
  INIDEV(0);
  ACTDEV(0);
  INIDEV(0);
  ASSERT_EQ(IGDEV(), 0);
  const KernelPort& k = grax();
  k.BGNPIC(1);
  k.LINE(0.1f, 0.1f, 0);
  k.LINE(0.9f, 0.9f, 1);
  k.ENDPIC();
  SegmentPlace at;
  EXPECT_TRUE(find_segment(grax_state().dev.current_slot, 1, 0, at));
  k.DELPIC(1);
  EXPECT_FALSE(find_segment(grax_state().dev.current_slot, 1, 0, at));
  EXPECT_TRUE(output().empty()) << output().front();
}

}  // namespace
}  // namespace blm
