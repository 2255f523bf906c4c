// Segment and pick-name routines: what they emit and what they keep in the
// stored record.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "graphics/kernel/errors.h"
#include "graphics/kernel/segments/redraw.h"
#include "graphics/kernel/segments/segments_test_support.h"

namespace blm {
namespace {

using namespace segment_test;
using ::testing::ElementsAre;

using Trace = std::vector<std::string>;

class SegmentApiTest : public SegmentTest {
 protected:
  // A device of kind KIND at device code 90 (recording driver 1).
  void open_device(std::int32_t kind) {
    use_recording_driver<1>(58);
    recording(1).kind = kind;
    NITDEV(90);
    recording(1).log.clear();
  }
  Trace sent() {
    Trace t;
    for (const auto& r : recording(1).log)
      if (r.operation == 2) t.push_back(text_of(r));
    recording(1).log.clear();
    return t;
  }
};

TEST_F(SegmentApiTest, NamesNestTenDeepAndAreClosedByTheEndOfTheSegment) {
  open_device(0);
  BGNPIC(1);
  for (std::int32_t n = 1; n <= 10; ++n) BGNNAM(100 + n);
  BGNNAM(111);
  EXPECT_THAT(report(21), ElementsAre(21, 2, 10));
  EXPECT_EQ(grax_state().seg.name_depth, 10);
  ENDNAM();
  ENDNAM();
  Trace expected = {"10/1"};
  for (std::int32_t n = 1; n <= 10; ++n) expected.push_back("3/" + std::to_string(100 + n));
  expected.insert(expected.end(), {"3/0", "3/0"});
  EXPECT_EQ(sent(), expected);
  ENDPIC();  // eight names still open
  EXPECT_THAT(report(16), ElementsAre(16, 1, 8));
  EXPECT_EQ(sent(), (Trace{"3/0", "3/0", "3/0", "3/0", "3/0", "3/0", "3/0", "3/0", "10/0"}));
  EXPECT_EQ(grax_state().seg.name_depth, 0);
}

TEST_F(SegmentApiTest, EndingANameThatIsNotOpenIsAWarning) {
  open_device(0);
  BGNPIC(1);
  ENDNAM();
  EXPECT_THAT(report(16), ElementsAre(16, 1, 0));
  EXPECT_EQ(sent(), Trace{"10/1"});
}

TEST_F(SegmentApiTest, BeginningASegmentClosesTheOpenOne) {
  open_device(0);
  BGNPIC(5);
  LPSCTL(0);
  BGNPIC(6);
  EXPECT_THAT(report(7), ElementsAre(7, 2, 5));
  EXPECT_EQ(sent(), (Trace{"10/5", "8.7/0", "10/0", "10/6"}));
  EXPECT_EQ(grax_state().seg.detectable, 1);
  EXPECT_EQ(grax_state().open_segment, 6);
}

TEST_F(SegmentApiTest, DeletingASegmentThatWasNeverStoredIsAnError) {
  open_device(0);
  DELPIC(3);  // no picture buffer at all
  EXPECT_THAT(report(9), ElementsAre(9, 2, 3));
  std::int32_t id = 0;
  ALOBUF(1000, 0, 0, id);
  DELPIC(4);
  EXPECT_EQ(grax_state().err.block.number, 9);
  EXPECT_EQ(grax_state().err.block.value, 4);
  EXPECT_TRUE(sent().empty());
}

// A kind 3 device keeps its record in the buffer and receives the
// attribute instructions itself.
TEST_F(SegmentApiTest, AttributesAreKeptInTheTagAndSentAsInstructions) {
  open_device(3);
  RETAIN(1);
  std::int32_t id = 0;
  ALOBUF(1000, 0, 0, id);
  BGNPIC(9);
  ENDPIC();
  const SegmentPlace at = place(9);
  Area a(at.area);
  const std::int32_t key = segment_key(1, 9);
  EXPECT_EQ(a[at.record + 1], key + kVisibleBit);  // visible, not detectable
  sent();
  LPSPIC(9, 1);
  EXPECT_EQ(static_cast<std::uint32_t>(a[at.record + 1]), key + (3u << 30));
  VISPIC(9, 0);
  EXPECT_EQ(static_cast<std::uint32_t>(a[at.record + 1]), key + (2u << 30));
  VISPIC(9, 1);
  LPSPIC(9, 0);
  EXPECT_EQ(a[at.record + 1], key + kVisibleBit);
  PRIPIC(9, 32767);
  // Out-of-range values are corrected by the range check.
  const std::int32_t checks = grax_state().err.occurrences[11];
  PRIPIC(9, 32768);
  VISPIC(9, 2);
  EXPECT_EQ(grax_state().err.occurrences[11], checks + 2);
  std::vector<std::int32_t> second;
  for (const auto& r : recording(1).log)
    if (r.operation == 2) second.push_back(r.words.at(1));
  EXPECT_EQ(sent(), (Trace{"14/9", "14/9", "14/9", "14/9", "15/9", "15/9", "14/9"}));
  EXPECT_THAT(second, ElementsAre(514, 1, 257, 2, 32767, 32767, 257));
  // Each was announced to the device by a record-location notice.
  EXPECT_EQ(grax_state().store.ann_record, at.record);
}

TEST_F(SegmentApiTest, RedrawOnADeviceThatKeepsNothingIsTheDriversBusiness) {
  open_device(0);
  REDRAW();
  Trace all;
  for (const auto& r : recording(1).log) all.push_back(text_of(r));
  EXPECT_EQ(all, (Trace{"8.10/2", "8.10/0", "C71", "C71"}));
  // No background device can be selected in this system.
  BACDRW();
  EXPECT_THAT(report(14), ElementsAre(14, 2, 0));
}

}  // namespace
}  // namespace blm
