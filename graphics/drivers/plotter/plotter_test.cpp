// The pen-plotter family: set-up, pens, line types, markers, text and arcs
// as HP-GL text; the dialogue with a live plotter played by a simulator on
// a pseudo-terminal; the test page rendered by hp2xx.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "graphics/drivers/drivers.h"
#include "graphics/drivers/instruction_test_support.h"
#include "graphics/drivers/plotter/plotter.h"
#include "graphics/drivers/postscript/render_test_support.h"
#include "graphics/drivers/test_page_support.h"
#include "graphics/kernel/devices.h"
#include "graphics/kernel/grax_test_support.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/options.h"
#include "graphics/kernel/sysif.h"

namespace blm {
namespace {

using namespace grax_test;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::EndsWith;

using namespace driver_test;

class PlotterTest : public GraxTest {
 protected:
  // A plotter that answers is waited for as long as it takes on a loaded
  // machine (the bound only ends a hang); the test of one that never
  // answers sets a short time-out of its own.
  void SetUp() override {
    GraxTest::SetUp();
    plotter::set_dialogue_hooks([](std::int32_t) {}, 600000);
  }
  void TearDown() override {
    plotter::set_dialogue_hooks(nullptr, 0);
    GraxTest::TearDown();
  }
  // Device DEVICE in file mode on a new file, with options 4 and up.
  void open_file(std::int32_t device, std::vector<std::int32_t> more = {}) {
    file_ = dir_ / "plot.hpgl";
    fd_ = DEVFIL(80, file_.string());
    ASSERT_GE(fd_, 0);
    std::vector<std::int32_t> opts = {fd_, 0, 1};
    opts.insert(opts.end(), more.begin(), more.end());
    NITOPT(opts, static_cast<std::int32_t>(opts.size()));
    NITDEV(device);
    device_ = device % 100;
  }
  std::string finish() {
    RLSDEV(device_);
    CloseFileDesc(fd_);
    return read_file(file_);
  }
  fs::path file_;
  std::int32_t fd_ = -1, device_ = 80;
};

TEST_F(PlotterTest, FileModeSetUpAndReleaseOfThe7550) {
  open_file(80);
  std::array<std::int32_t, 18> ints{};
  std::array<float, 6> reals{};
  DATDEV(ints, 18, reals, 6);
  EXPECT_EQ(ints[12], 33);
  EXPECT_EQ(ints[17], 8);  // pens
  // Paper A3 (option 4 limited to 3..4): 15970 by 10870 units.
  EXPECT_FLOAT_EQ(reals[0], 15970.0f / 10870);
  EXPECT_FLOAT_EQ(reals[1], 1.0f);
  EXPECT_FLOAT_EQ(reals[3], 10870 * 0.000025f);
  EXPECT_FLOAT_EQ(reals[4], 1.0f / 10870);
  const std::string text = finish();
  EXPECT_EQ(text, "\x1b.(\x1b.I30;;17:\x1b.N;19;:\x1b.M;0;10:DFAP7CA5DT\x07VS;CV0;SPPG;\x1b.)");
}

TEST_F(PlotterTest, PointsGoOutAsListsOfRelativeSteps) {
  open_file(80);
  plotter_units(10870);
  point(1, 100, 200);
  point(3, 150, 260);
  point(3, 150, 300);
  point(1, 200, 300);
  point(3, 210, 300);
  EXPECT_THAT(finish(), HasSubstr("VS;CV0;PA100,200LTPDPR50,60,0,40PU,50,0PD,10,0SP"));
}

TEST_F(PlotterTest, APageIsInTheFileWhenItEnds) {
  // Nothing drawn on a finished page waits in the driver: a failed write
  // of the page shows when the page ends, not when the file is finished.
  open_file(80);
  plotter_units(10870);
  point(1, 100, 200);
  point(3, 150, 260);
  point(3, 150, 300);
  CLRDEV(80, 0);
  // The file is under its temporary name until it is finished.
  EXPECT_THAT(read_file(output_file_temp_name(fd_)), HasSubstr("PA100,200LTPDPR50,60,0,40"));
  finish();
}

TEST_F(PlotterTest, LineTypesFromTheLineMode) {
  // The 7550 on A3 has the pattern length factor 1.099 (y2 above 10000);
  // 1.099 / 2 in 32 bits lies just below 0.5495. Line mode 2 draws dots,
  // a pen-up and a pen-down point at each end point.
  const std::vector<std::pair<std::int32_t, std::string>> cases = {
      {34, "PA100,100LT2,3.0PD"}, {5, "PA100,100LT5,2.198PD"}, {143, "PA100,100LT-1,4.0PD"},
      {3, "PA100,100LT1,.549PD"}, {2, "LTPA200,100PDPR0,0"},   {9, "PA100,100LTPD"}};
  for (const auto& [ls, want] : cases) {
    SCOPED_TRACE(ls);
    open_file(80);
    plotter_units(10870);
    send({8 + 16 * 1 + 256 * ls});
    point(1, 100, 100);
    point(3, 200, 100);
    const std::string text = finish();
    EXPECT_THAT(text, HasSubstr(want));
    GRAX();
  }
}

TEST_F(PlotterTest, RealsHaveAtMostThreeDecimals) {
  const std::vector<std::pair<float, std::string>> cases = {
      {2.0f, "2.0"}, {0.5f, ".5"}, {1.25f, "1.25"}, {1.005f, "1.005"}, {-0.25f, "-.25"}, {0.0f, ".0"}, {127.0f, "127.0"}};
  for (const auto& [v, want] : cases) {
    std::array<char, 32> b{};
    EXPECT_EQ(hpgl::real_text(v, b), want) << v;
  }
}

// The character size and direction both HP-GL drivers send: each only when
// it changed by more than the driver's tolerance (the pen plotters 0.01,
// HP-GL/2 0.0005), the direction scaled down to at most 127.
TEST_F(PlotterTest, LetteringGoesOutOnlyWhenItChanged) {
  file_ = dir_ / "lettering.hpgl";
  fd_ = DEVFIL(80, file_.string());
  ASSERT_GE(fd_, 0);
  hpgl::Stream out;
  out.reset(fd_);
  hpgl::Lettering sent;
  hpgl::put_lettering(out, sent, 0.5f, 0.25f, 254, 127, 0.01f);      // (254, 127) * 127 / 254
  hpgl::put_lettering(out, sent, 0.505f, 0.25f, 127.5f, 64, 0.01f);  // within both: nothing
  hpgl::put_lettering(out, sent, 0.505f, 0.25f, 127.5f, 64, 0.0005f);
  hpgl::put_size(out, sent, 0.505f, 0.3f, 0.01f);
  hpgl::put_lettering(out, sent, 0.505f, 0.3f, 0, 50, 0.01f);
  out.flush();
  CloseFileDesc(fd_);
  EXPECT_EQ(read_file(file_), "SI.5,.25DI127.0,63.5SI.505,.25SI.505,.3DI.0,50.0");
}

TEST_F(PlotterTest, PensOfTheTwoPenPlotterAndOfTheOthers) {
  open_file(9);  // 7470, two pens, file mode
  plotter_units(7649);
  send({11, 3});  // more than the pens: pen 1
  point(1, 100, 100);
  point(3, 200, 100);
  send({11, 2});
  point(3, 300, 100);
  const std::string text = finish();
  // Pen 1 from the parking position, then pen 2, after which the line first
  // comes back to where it stands; the release parks at (0, 0).
  EXPECT_THAT(text, HasSubstr("VS;PA0,3820SP1PR100,-3720LTPDPR100,0PU,-200,3720SP2PR200,-3720PD,100,0"
                              "SPPUPR-300,-100;"));
}

TEST_F(PlotterTest, ModelsAndPaperOfThe7580Family) {
  open_file(18, {4206, -7586});
  std::array<std::int32_t, 1> ints{};
  std::array<float, 2> reals{};
  DATDEV(ints, 0, reals, 2);
  // 8400 by 1200 units each side of the centre.
  EXPECT_FLOAT_EQ(reals[0], 7.0f);
  EXPECT_FLOAT_EQ(reals[1], 1.0f);
  EXPECT_THAT(finish(), EndsWith("SPNR;\x1b.)"));
  GRAX();
  open_file(18, {1, 9001});
  EXPECT_THAT(finish(), EndsWith("SPAH;\x1b.)"));
}

TEST_F(PlotterTest, MarkersAsSymbolsOrStrokes) {
  open_file(80);
  plotter_units(10870);
  point(1, 500, 500);
  send({8 + 256 * 20});  // type 20: the symbol "O"
  std::string text = finish();
  EXPECT_THAT(text, HasSubstr("SASI.3,.4DI20.0,.0LBO\x07"));
  GRAX();
  open_file(4, {4});  // 7475, A4
  plotter_units(7721);
  point(1, 500, 500);
  send({8 + 256 * 1});  // a triangle of 80 units
  text = finish();
  EXPECT_THAT(text, HasSubstr("LTPA460,460PDPR80,0,-40,80,-40,-80"));
}

TEST_F(PlotterTest, TextLabelsAreSizedTurnedAndSlanted) {
  open_file(80);
  plotter_units(10870);
  send({4 + 16 * 7 + 256 * 2, bits(0.7f), bits(0.5f)});
  point(1, 1000, 1000);
  point(5, 1000.5f, 1000);  // less than a unit: nothing drawn
  point(9, 1000, 1400);
  send({7 + 16 * 1 + 256 * 2, 'A' * 256 + 'B'});
  point(5, 1800, 1000);  // two characters over 800 units, 400 high
  point(9, 1000.5f, 1400);
  send({7 + 16 * 1 + 256 * 2, 'A' * 256 + 'B'});
  const std::string text = finish();
  // Width 400 * 0.7 / 400, height 400 * 0.5 / 400 centimetres; no slant.
  EXPECT_THAT(text, HasSubstr("CS32PA1000,1000SI.7,.5DI127.0,.0ES-.048,.0LBAB\x07"));
  EXPECT_EQ(text.find("LB"), text.rfind("LB"));
}

TEST_F(PlotterTest, NationalCharactersOfTheOlderCharacterSets) {
  open_file(9);  // 7470: old sets; German (language 4) is set 2
  plotter_units(7649);
  send({8 + 16 * 12 + 256 * 4});
  point(1, 1000, 1000);
  point(5, 2000, 1000);
  point(9, 1000, 1400);
  send({7 + 16 * 1 + 256 * 3, '[' * 256 + '~', '_' * 256});
  // Three characters over 1000 units at the width fraction 0.67.
  EXPECT_THAT(finish(), HasSubstr("CS2PA1000,1000SI.558,.5DI127.0,.0LBA{  _\x07"));
}

TEST_F(PlotterTest, AFullCircleHasASweepOf360) {
  open_file(80);
  plotter_units(10870);
  point(1, 1000, 1000);
  point(9, 1100, 1000);  // centre
  point(5, 1000, 1000);  // end = start
  send({8 + 16 * 8});
  EXPECT_THAT(finish(), HasSubstr("PA1000,1000LTPDAA1100,1000,360.0,5.0"));
}

TEST_F(PlotterTest, DotsArePenUpAndPenDownAtOnePlace) {
  open_file(80);
  plotter_units(10870);
  send({8 + 16 * 1 + 256 * 2});
  point(1, 100, 100);
  point(3, 200, 100);
  point(3, 300, 100);
  EXPECT_THAT(finish(), HasSubstr("LTPA200,100PDPR0,0PU,100,0PD,0,0"));
}

TEST_F(PlotterTest, OnTheTerminalLineThePlotterIsSwitchedOffAfterRequests) {
  // Unit 1: the plotter sits between terminal and computer, on standard
  // output, here caught in a file.
  const fs::path f = dir_ / "terminal.hpgl";
  const int fd = ::open(f.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::fflush(stdout);
  const int saved = ::dup(1);
  ::dup2(fd, 1);
  const std::array<std::int32_t, 3> opts{1, 0, 1};
  NITOPT(opts, 3);
  NITDEV(80);
  std::string after_init = read_file(f);
  SNDCTL(0, 71);
  GraxState& g = grax_state();
  g.ir.p[1] = 2316, g.ir.p[2] = 0, g.ir.p[3] = 1, g.ir.p[4] = 1, g.ir.p[5] = 81;
  g.op.set_reply(1, 12.0f);
  SNDCTL(5, 73);
  const bool on_before = plotter::state().on;
  g.ir.p[1] = 513, g.ir.p[2] = 1, g.ir.p[3] = 1, g.ir.p[4] = 2, g.ir.p[5] = 81;
  SNDCTL(5, 72);
  const bool on_after = plotter::state().on;
  std::fflush(stdout);
  ::dup2(saved, 1);
  ::close(saved);
  ::close(fd);
  EXPECT_THAT(after_init, EndsWith("CV0;\x1b.)"));
  EXPECT_THAT(read_file(f), EndsWith("CV0;\x1b.)\x1b.(VS12AS;\x1b.)"));
  EXPECT_FALSE(on_before);
  EXPECT_FALSE(on_after);
}

TEST_F(PlotterTest, WithoutAnOutputTheDeviceIsRefused) {
  NITDEV(80);
  EXPECT_EQ(grax_state().dev.current_slot, 0);
  const auto out = output();
  ASSERT_EQ(out.size(), 7u);
  EXPECT_EQ(out[0], short_block(34, 0, 0, 0, 0, 0)[0]);
}

// A live plotter on a pseudo-terminal: it keeps what the driver sent and
// answers the queries it knows.
class Simulator {
 public:
  explicit Simulator(std::map<std::string, std::string> replies) : replies_(std::move(replies)) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ::grantpt(master_);
    ::unlockpt(master_);
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    termios t{};
    ::tcgetattr(slave_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave_, TCSANOW, &t);
    ::tcgetattr(master_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(master_, TCSANOW, &t);
    thread_ = std::thread([this] { run(); });
  }
  ~Simulator() {
    stop_ = true;
    thread_.join();
    ::close(slave_);
    ::close(master_);
  }
  std::int32_t line() const { return slave_; }
  // What the plotter has received, once it holds TEXT (what the driver
  // sent last): the pseudo-terminal passes it on in its own time.
  std::string seen(const std::string& text) {
    std::unique_lock<std::mutex> lock(mutex_);
    arrived_.wait_for(lock, std::chrono::minutes(10), [&] { return seen_.find(text) != std::string::npos; });
    return seen_;
  }

 private:
  void run() {
    std::size_t scanned = 0;
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      char buf[256];
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      seen_.append(buf, static_cast<std::size_t>(n));
      arrived_.notify_all();
      // Answer the queries in the order they came.
      for (;;) {
        std::size_t best = std::string::npos;
        std::string query;
        for (const auto& [q, r] : replies_) {
          const std::size_t at = seen_.find(q, scanned);
          if (at < best) best = at, query = q;
        }
        if (best == std::string::npos) break;
        scanned = best + query.size();
        const std::string& reply = replies_[query];
        if (!reply.empty()) ::write(master_, reply.data(), reply.size());
      }
    }
  }
  std::map<std::string, std::string> replies_;
  int master_ = -1, slave_ = -1;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string seen_;
};

TEST_F(PlotterTest, LiveSetUpReadsTheLimitsAndWaitsForTheOperator) {
  Simulator plotter({{"\x1b.L", "1024\n"},
                     {"\x1b.O", "8\n"},
                     {"OH;", "0,0,15200,10000\n"},
                     {"OS;", "4\n"},
                     {"OD;", "1000,2000,1\n"}});
  const std::array<std::int32_t, 1> opts{plotter.line()};
  NITOPT(opts, 1);
  NITDEV(80);
  ASSERT_GT(grax_state().dev.current_slot, 0);
  std::array<std::int32_t, 1> ints{};
  std::array<float, 2> reals{};
  DATDEV(ints, 0, reals, 2);
  EXPECT_FLOAT_EQ(reals[0], 1.52f);
  // Wait for the locator: the operator positions the pen and presses enter.
  GraxState& g = grax_state();
  g.op.word[1] = 513;
  g.ir.p[1] = 1, g.ir.p[2] = 1, g.ir.p[3] = 0;
  SNDCTL(5, 70);
  EXPECT_EQ(g.ir.p[3], 1);
  g.ir.p[1] = 513, g.ir.p[2] = 1, g.ir.p[3] = 1, g.ir.p[4] = 2, g.ir.p[5] = 81;
  SNDCTL(5, 72);
  EXPECT_EQ(g.op.word[1], 1);
  EXPECT_FLOAT_EQ(g.op.reply(1), 0.1f);
  EXPECT_FLOAT_EQ(g.op.reply(2), 0.2f);
  const std::string seen = plotter.seen("DP;OS;OD;");
  EXPECT_THAT(seen, StartsWith("\x1b.(\x1b.I30;;17:\x1b.N;19;:\x1b.M;0;10:\x1b.T;;;;1000:\x1b.L"
                               "DFAP7CA5DT\x07VS;CV0;\x1b.L\x1b.OOH;"));
  EXPECT_THAT(seen, HasSubstr("DP;OS;OD;"));
  EXPECT_THAT(output(), ::testing::IsEmpty());
}

TEST_F(PlotterTest, APlotterThatDoesNotAnswerTimesOutOnce) {
  plotter::set_dialogue_hooks([](std::int32_t) {}, 300);
  Simulator plotter(std::map<std::string, std::string>{{"\x1b.L", ""}});
  const std::array<std::int32_t, 1> opts{plotter.line()};
  NITOPT(opts, 1);
  NITDEV(80);
  ASSERT_GT(grax_state().dev.current_slot, 0);  // a warning: the device stays
  const auto out = output();
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(out[0], " PLOTTER GAVE NO ANSWER IN TIME - PLOTTING GOES ON WITHOUT ITS REPLIES");
  EXPECT_EQ(out[1], short_block(35, 0, 0, 0, 0, 0)[0]);
  // No further questions wait for an answer.
  EXPECT_THAT(plotter.seen("CV0;\x1b.L\x1b.OOH;"), HasSubstr("CV0;\x1b.L\x1b.OOH;"));
}

TEST_F(PlotterTest, AnAcknowledgeReadsAsZero) {
  Simulator plotter(std::map<std::string, std::string>{{"\x1b.O", "\x06\n"}});
  const std::array<std::int32_t, 1> opts{plotter.line()};
  NITOPT(opts, 1);
  NITDEV(18);  // 7580: status bit 0 clear, so no page feed and a page change pending
  ASSERT_GT(grax_state().dev.current_slot, 0);
  EXPECT_TRUE(plotter::state().page_pending);
  EXPECT_FALSE(plotter::state().page_feed);
  EXPECT_THAT(output(), ::testing::IsEmpty());
}

TEST_F(PlotterTest, Hp2xxRendersTheTestPage) {
  const std::string hp2xx = fs::exists("/usr/bin/hp2xx") ? "/usr/bin/hp2xx" : "";
  if (hp2xx.empty()) GTEST_SKIP() << "hp2xx is not installed";
  open_file(80);
  test_page::draw_page();
  const std::string text = finish();
  ASSERT_GT(text.size(), 5000u);
  const fs::path png = dir_ / "page.png";
  ASSERT_EQ(render_test::run(hp2xx, {"-q", "-m", "png", "-d", "50", "-f", "page.png", file_.filename().string()},
                             dir_ / "hp2xx.err", dir_),
            0)
      << read_file(dir_ / "hp2xx.err");
  const auto image = render_test::read_png(png);
  ASSERT_FALSE(image.pixels.empty());
  long dark = 0;
  for (std::size_t i = 0; i + 2 < image.pixels.size(); i += 3) dark += image.pixels[i] < 128 ? 1 : 0;
  EXPECT_GT(dark, 1000);
  EXPECT_TRUE(read_file(dir_ / "hp2xx.err").empty()) << read_file(dir_ / "hp2xx.err");
}

}  // namespace
}  // namespace blm
