// Devices, driver dispatch, drivers that are not present, the instruction
// senders, device options and the system services.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "graphics/drivers/drivers.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/grax_test_support.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/options.h"
#include "graphics/kernel/segments/segments.h"
#include "graphics/kernel/sysif.h"

namespace blm {
namespace {

using namespace grax_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Each template index has its own recording, so a test can tell which of the three drivers got a
// call. Tests read recording(0) for code 72, recording(1) for 90 and recording(2) for 35.
class DeviceTest : public GraxTest {
 protected:
  void SetUp() override {
    GraxTest::SetUp();
    use_recording_driver<0>(57);  // device code 72
    use_recording_driver<1>(58);  // device code 90
    use_recording_driver<2>(56);  // device code 35
  }
};

TEST_F(DeviceTest, InitialisationHandsSlotVariantAndOptionsToTheDriver) {
  recording(2).kind = 0;
  // Packs two index fields into one answer: 3 at 128 gives a highest pattern index of 3 + 2 = 5,
  // and 15 at 2048 gives 17, which stands for 127. The 35 lies below both fields and changes
  // neither.
  recording(2).cap2 = 35 + 128 * 3 + 2048 * 15;
  const std::array<std::int32_t, 3> opts{7, 8, 9};
  NITOPT(opts, 3);
  NITDEV(335);
  const auto& log = recording(2).log;
  // The three entries are driver operation 1, control 64 with the device data, and control 67
  // asking for the driver's error.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].operation, 1);
  EXPECT_EQ(log[1].code(), 64);
  EXPECT_EQ(log[1].words[0], 16 * 256 + 64);
  // Word 0 holds the parameter count and the control code, so word i is register p[i]. Device 335
  // in slot 1 gives (1 - 1) * 4096 + 3 = 3 in word 1, and the options 7, 8, 9 start at word 7.
  EXPECT_THAT(log[1].words, ElementsAre(16 * 256 + 64, 3, 0, 35 * 256 + 2, 0, 0, 0, 7, 8, 9, 0, 0, 0,
                                        0, 0, 0, 0));
  EXPECT_EQ(log[2].code(), 67);
  const SlotRecord& r = grax_state().dev.slot[1];
  EXPECT_EQ(r.driver, 56);
  EXPECT_EQ(r.max_pattern, 5);
  EXPECT_EQ(r.max_hatch, 127);  // 15 + 2 = 17 means "all"
  EXPECT_EQ(grax_state().dev.current_code, 35);
  // The store is empty for the next device.
  NITDEV(90);
  EXPECT_THAT(std::vector<std::int32_t>(recording(1).log[1].words.begin() + 7,
                                        recording(1).log[1].words.begin() + 10),
              ElementsAre(0, 0, 0));
}

// Both numbers share code 35 and differ in the variant alone, so the second finds its driver in
// use. The report carries the bare code 35 and not 335.
TEST_F(DeviceTest, OneDriverServesOneSlotOnly) {
  NITDEV(235);
  NITDEV(335);
  EXPECT_THAT(output(), ElementsAreArray(short_block(13, 3, 3, 1, 1, 35)));
  EXPECT_EQ(grax_state().dev.slot[2].driver, 0);
  EXPECT_EQ(grax_state().dev.current_slot, 1);
  EXPECT_EQ(seen().windups, 0);  // refused, not fatal
}

// Releases first a device that is not current, then the current one. In the first case SETDEV goes
// back to 90; in the second nothing is left to go back to, so code and slot become -1 and 0.
TEST_F(DeviceTest, ReleasingKeepsTheOtherDeviceCurrent) {
  NITDEV(72);
  NITDEV(90);
  EXPECT_EQ(grax_state().dev.current_slot, 2);
  EXPECT_EQ(grax_state().dev.current_code, 90);
  RLSDEV(72);
  EXPECT_EQ(grax_state().dev.slot[1].driver, 0);
  EXPECT_EQ(grax_state().dev.current_code, 90);
  EXPECT_EQ(grax_state().dev.current_slot, 2);
  const auto& log = recording(0).log;
  ASSERT_GE(log.size(), 2u);
  // The final frame, colour 255, has to reach the driver before its release.
  EXPECT_EQ(log[log.size() - 2].words[0], instruction_word(8, 4, 255));
  EXPECT_EQ(log.back().operation, 3);
  RLSDEV(90);
  EXPECT_EQ(grax_state().dev.current_code, -1);
  EXPECT_EQ(grax_state().dev.current_slot, 0);
  EXPECT_TRUE(output().empty());
}

// CLRDEV makes 72 current for the one frame instruction and then puts 90 back, so the log of 72
// holds a single entry.
TEST_F(DeviceTest, ClearingADeviceThatIsNotCurrentLeavesTheCurrentOne) {
  NITDEV(72);
  NITDEV(90);
  recording(0).log.clear();
  CLRDEV(72, 3);
  ASSERT_EQ(recording(0).log.size(), 1u);
  EXPECT_EQ(recording(0).log[0].words[0], instruction_word(8, 4, 3));
  EXPECT_EQ(grax_state().dev.current_code, 90);
}

// BGNPIC opens the segment; without it SETDEV would switch without sending control 71. The log
// read is that of 90, the device being left.
TEST_F(DeviceTest, SwitchingDevicesInAnOpenSegmentFlushesTheDeviceLeft) {
  NITDEV(72);
  NITDEV(90);
  BGNPIC(1);
  recording(1).log.clear();
  SETDEV(72);
  ASSERT_EQ(recording(1).log.size(), 1u);
  EXPECT_EQ(recording(1).log[0].code(), 71);
  EXPECT_EQ(grax_state().dev.current_code, 72);
}

// Codes 72, 90, 35 and 1 fill the slots 1 to 4, so NITDEV(93) ends before any slot is claimed. The
// state is copied first to compare the slots afterwards.
TEST_F(DeviceTest, AFifthDeviceIsRefusedAndChangesNothing) {
  use_recording_driver<3>(2);  // the null device's number, recording
  NITDEV(72);
  NITDEV(90);
  NITDEV(35);
  NITDEV(1);
  const GraxState before = grax_state();
  NITDEV(93);  // not present, but there is no slot for it anyway
  EXPECT_EQ(grax_state().dev.current_slot, before.dev.current_slot);
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(grax_state().dev.slot[s].driver, before.dev.slot[s].driver);
  EXPECT_EQ(output()[0], short_block(13, 0, 0, 0, 0, 0)[0]);
  // The null device gets a colour table whatever its driver answered.
  EXPECT_EQ(grax_state().dev.slot[4].cap2, 1);
}

// The answers are 1 for a driver that is there, -1 for one that is in the table but absent, and -2
// for a code the table does not hold. INQDRV must leave current_driver at 0 and the slots free.
TEST_F(DeviceTest, PresenceProbeInitialisesNothing) {
  reset_driver_entries();
  std::int32_t result = 0;
  INQDRV(90, result);
  EXPECT_EQ(result, 1);
  INQDRV(87, result);
  EXPECT_EQ(result, -1);
  INQDRV(17, result);
  EXPECT_EQ(result, -2);
  INQDRV(1, result);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(output().empty());
  EXPECT_EQ(grax_state().dev.current_driver, 0);
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(grax_state().dev.slot[s].driver, 0);
}

// The absent driver prints its own line during the initialisation, and its error then makes NITDEV
// report and give slot 2 back. That makes one line plus the seven of the error block.
TEST_F(DeviceTest, AnAbsentDriverSaysSoAndIsRefused) {
  NITDEV(90);
  NITDEV(87);
  const auto out = output();
  ASSERT_EQ(out.size(), 8u);
  EXPECT_EQ(out[0], " LASR-Driver not impl. or at least not loaded          0");
  EXPECT_THAT(std::vector<std::string>(out.begin() + 1, out.end()),
              ElementsAreArray(short_block(13, 3, 3, 1, 1, 87)));
  EXPECT_EQ(grax_state().dev.current_code, 90);
  EXPECT_EQ(grax_state().dev.slot[2].driver, 0);
  EXPECT_EQ(seen().windups, 0);
  // The same entry serves every number listed for it.
  EXPECT_EQ(absent_driver_code(50), "CC81");
  EXPECT_EQ(absent_driver_code(19), "CC81");
}

// Severity 3 empties slot 2 and returns to device 72. Severity 1 is reported too, but the device
// stays, in the same slot 2 that the refusal had freed.
TEST_F(DeviceTest, ADriverRefusingItsInitialisationGivesTheSlotUp) {
  NITDEV(72);
  recording(1).init_error = driver_error(34, 3);
  NITDEV(90);
  EXPECT_EQ(grax_state().dev.slot[2].driver, 0);
  EXPECT_EQ(grax_state().dev.current_code, 72);
  EXPECT_EQ(output()[0], short_block(34, 0, 0, 0, 0, 0)[0]);
  // A warning keeps the device.
  recording(1).init_error = driver_error(38, 1);
  NITDEV(90);
  EXPECT_EQ(grax_state().dev.slot[2].driver, 58);
  EXPECT_EQ(grax_state().dev.current_code, 90);
}

TEST_F(DeviceTest, DeviceDataComesFromTheInquiry) {
  NITDEV(90);
  std::array<std::int32_t, 3> idata{9, 9, 9};
  std::array<float, 7> rdata{};
  DATDEV(idata, 2, rdata, 7);
  // Two integers were asked for, so the third keeps its 9.
  EXPECT_THAT(idata, ElementsAre(0, 0, 9));
  // Nothing answered: reals are 1.0, and real 7 takes real 5.
  EXPECT_THAT(rdata, ElementsAre(1, 1, 1, 1, 1, 1, 1));
  const auto& req = recording(1).log.back();
  EXPECT_EQ(req.code(), 65);
  EXPECT_THAT(std::vector<std::int32_t>(req.words.begin(), req.words.begin() + 5),
              ElementsAre(4 * 256 + 65, 2, 1, 7, 81));
}

// Control 69 is answered by the store, which replaces the 77 by 0 before the driver records it.
// Control 68 leaves its registers 3 and 4 in the store's annotation fields.
TEST_F(DeviceTest, StoreRequestsReachTheSegmentStoreBeforeTheDriver) {
  NITDEV(90);
  GraxState& g = grax_state();
  recording(1).log.clear();
  // The store answers 69 (no record: 0 words) before the driver sees it.
  g.ir.p[1] = 77;
  SNDCTL(1, 69);
  EXPECT_EQ(recording(1).log.back().words[1], 0);
  g.ir.p[3] = 123;
  g.ir.p[4] = 9;
  SNDCTL(4, 68);
  EXPECT_EQ(g.store.ann_area, 123);
  EXPECT_EQ(g.store.ann_record, 9);
  // The other codes reach the driver untouched.
  for (std::int32_t code : {65, 67, 70, 71}) {
    g.ir.p[1] = 77;
    SNDCTL(1, code);
    EXPECT_EQ(recording(1).log.back().words[1], 77) << code;
  }
  // Controls 69 and 68 went on to the driver as well: 2 + 4 = 6 entries.
  EXPECT_EQ(recording(1).log.size(), 6u);
}

// Unlike a refused device call, this error ends the run, which the test support turns into the
// exception RunEnded.
TEST_F(DeviceTest, SendingWithoutADeviceIsFatal) {
  grax_state().op.count = 1;
  grax_state().op.word[1] = 10 + 16;
  EXPECT_THROW(SNDINS(), RunEnded);
  EXPECT_EQ(output()[0], short_block(4, 0, 0, 0, 0, 0)[0]);
}

// --- device options ------------------------------------------------------

TEST_F(DeviceTest, OptionsFollowTheSignRule) {
  // A positive count replaces the list and clears what follows, so the nines at 4 and 5 become 0.
  // A negative count sets one entry: -14 writes entry 14 and leaves 13 at 0.
  const std::array<std::int32_t, 3> three{1, 2, 3};
  NITOPT(std::array<std::int32_t, 5>{9, 9, 9, 9, 9}, 5);
  NITOPT(three, 3);
  const DeviceOptions& o = grax_state().opt;
  EXPECT_THAT(std::vector<std::int32_t>(o.ints.begin() + 1, o.ints.begin() + 11),
              ElementsAre(1, 2, 3, 0, 0, 0, 0, 0, 0, 0));
  DEVOPT(std::array<std::int32_t, 1>{44}, -14, {}, 0, {}, 0);
  EXPECT_EQ(o.ints[14], 44);
  EXPECT_EQ(o.ints[13], 0);
  // The field is 50 characters long, but its trailing blanks do not count, so the stored length is
  // 4. GETDVO pads the text with blanks to the 40 characters of the receiving string.
  const std::string field = "ABCD" + std::string(46, ' ');
  const std::array<std::string_view, 1> texts{field};
  DEVOPT({}, 0, std::array<float, 2>{1.5f, 2.5f}, 2, texts, 1);
  EXPECT_EQ(o.lengths[1], 4);
  std::array<std::int32_t, 1> lengths{};
  std::array<std::string, 1> got{std::string(40, '?')};
  std::array<float, 2> reals{};
  GETDVO({}, 0, reals, 2, lengths, got, 1);
  EXPECT_EQ(lengths[0], 4);
  EXPECT_EQ(got[0], "ABCD" + std::string(36, ' '));
  EXPECT_THAT(reals, ElementsAre(1.5f, 2.5f));
}

TEST_F(DeviceTest, OutputFilesAreCreatedByTheirWholeName) {
  // For code 8 DEVFIL returns 99 and stores the name without creating a file; for code 90 it
  // creates the file and returns its descriptor.
  EXPECT_EQ(DEVFIL(8, "journal.jnl"), 99);
  EXPECT_FALSE(fs::exists("journal.jnl"));
  EXPECT_EQ(grax_state().opt.lengths[1], 11);
  // A blank inside the name is part of it; the blanks that pad it are not.
  const std::string base = (dir_ / "my plot.eps").string();
  const std::int32_t fd = DEVFIL(90, base + "   ");
  ASSERT_GE(fd, 0);
  CloseFileDesc(fd);
  EXPECT_TRUE(fs::exists(base));
  EXPECT_FALSE(fs::exists(dir_ / "my"));
  // A name of 200 characters is not cut.
  const std::string longer = (dir_ / std::string(200 - dir_.string().size() - 1, 'n')).string();
  ASSERT_EQ(longer.size(), 200u);
  const std::int32_t fd2 = DEVFIL(90, longer);
  ASSERT_GE(fd2, 0);
  CloseFileDesc(fd2);
  EXPECT_TRUE(fs::exists(longer));
  EXPECT_LT(DEVFIL(90, (dir_ / "missing" / "plot.eps").string()), 0);
}

TEST_F(DeviceTest, AJournalNameIsKeptWhole) {
  // Starts as true so that the later check for false proves that device_file_name sets it.
  bool too_long = true;
  const std::string name = std::string(70, 'a') + ".jnl   ";
  EXPECT_EQ(DEVFIL(8, name), 99);
  // The stored length stops at 40, while the whole name of 70 + 4 = 74 characters, without its
  // padding, comes back from device_file_name.
  EXPECT_EQ(grax_state().opt.lengths[1], 40);
  EXPECT_EQ(device_file_name(too_long), std::string(70, 'a') + ".jnl");
  EXPECT_FALSE(too_long);
  // A text option given later names the file instead, and one longer than
  // its field is refused.
  const std::array<std::string_view, 1> text{"short.jnl"};
  DEVOPT({}, 0, {}, 0, text, 1);
  EXPECT_EQ(device_file_name(too_long), "short.jnl");
  const std::string long_text(41, 'b');
  const std::array<std::string_view, 1> longer{long_text};
  DEVOPT({}, 0, {}, 0, longer, 1);
  EXPECT_EQ(device_file_name(too_long), "");
  EXPECT_TRUE(too_long);
}

// --- system services -------------------------------------------------------

TEST(SystemServiceTest, CharacterWordsTravelThroughDescriptors) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::vector<std::int32_t> chars(200);
  // Adding 256 * 7 leaves the low byte alone, and that byte is what gets written.
  for (int i = 0; i < 200; ++i) chars[i] = 'a' + i % 26 + 256 * 7;  // high bits ignored
  EXPECT_EQ(WriteCharWords(fds[1], chars), 200);
  const std::string line = "ABCDEFGHIJKLMNO\nnext\n";
  ASSERT_EQ(::write(fds[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
  ::close(fds[1]);
  std::string got(200, ' ');
  ASSERT_EQ(::read(fds[0], got.data(), 200), 200);
  EXPECT_EQ(got.substr(0, 3), "abc");
  EXPECT_EQ(got[199], 'a' + 199 % 26);
  std::array<std::int32_t, 10> in{};
  // The line has 15 letters and the array room for 10; the other five and the line end must be
  // skipped, or the next call would return them instead of "next".
  EXPECT_EQ(ReadCharLine(fds[0], in, 10), 10);
  EXPECT_EQ(in[9], 'J');
  EXPECT_EQ(ReadCharLine(fds[0], in, 10), 4);  // the rest of the long line was consumed
  EXPECT_EQ(in[0], 'n');
  EXPECT_EQ(ReadCharLine(fds[0], in, 10), 0);
  ::close(fds[0]);
}

// Texts 3 to 5 are checked by length, and text 4 also by its colon, instead of by their content.
TEST(SystemServiceTest, HeaderTexts) {
  std::string text;
  std::int32_t length = 0;
  HDRTXT(2, text, length);
  EXPECT_EQ(text, "?");
  EXPECT_EQ(length, 1);
  HDRTXT(1, text, length);
  EXPECT_EQ(text, "KUVRA(GRAX-F)");
  HDRTXT(5, text, length);
  EXPECT_EQ(length, 24);
  HDRTXT(3, text, length);
  EXPECT_EQ(length, 15);
  HDRTXT(4, text, length);
  EXPECT_EQ(length, 8);
  EXPECT_EQ(text[2], ':');
}

}  // namespace
}  // namespace blm
