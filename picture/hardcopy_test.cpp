// Hardcopy settings and plot files: paper names and orientations, the
// prompt lists per device, plot-area widths, and the opening and closing of
// plot files by the driver or by the program.
#include "picture/hardcopy.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "picture/devices.h"
#include "picture/picture_test_support.h"
#include "picture/state.h"
#include "platform/fio/fio.h"

namespace blm {
namespace {

using picture_test::Call;
using picture_test::ends_in_system_error;
using picture_test::fake;
using picture_test::PictureTest;

class HardcopyTest : public PictureTest {
 protected:
  // Makes CODE the hardcopy default device.
  static void hardcopy(std::int32_t code) {
    std::array<std::string, 1> name = {std::string(20, ' ')};
    std::array<std::int32_t, 1> codes = {code};
    std::int32_t count = 0, result = 0;
    DEVLST("HARDCOPY-DEFAULT", name, codes, 1, count, result);
    ASSERT_EQ(result, 0) << "device " << code;
  }

  struct Named {
    std::vector<std::string> names;
    std::int32_t deflt = 0;
  };
  template <class F>
  static Named names(F list, std::int32_t max) {
    std::vector<std::string> room(static_cast<std::size_t>(max), std::string(30, '?'));
    std::int32_t count = 0;
    Named out;
    list(room, count, out.deflt, max);
    for (std::int32_t i = 0; i < count; ++i) {
      std::string n = room[static_cast<std::size_t>(i)];
      n.erase(n.find_last_not_of(' ') + 1);
      out.names.push_back(n);
    }
    return out;
  }

  static std::string handle() {
    std::string value(10, '?');
    NAMVAL("GET", "HCPY-DEVICE", value);
    return value;
  }

  static std::array<std::int32_t, 3> paper() {
    const PictureState& s = picture_state();
    return {s.paper_width, s.paper_height, s.orientation};
  }
};

TEST_F(HardcopyTest, PaperNamesAndOrientations) {
  // Start: A4 portrait.
  EXPECT_EQ(paper(), (std::array<std::int32_t, 3>{210, 297, 1}));
  PAPSET(" ", "A3");
  PAPSET("L", " ");
  EXPECT_EQ(paper(), (std::array<std::int32_t, 3>{420, 297, 0}));
  PAPSET("LANDSCAPE", " ");  // a second landscape swaps nothing
  EXPECT_EQ(paper(), (std::array<std::int32_t, 3>{420, 297, 0}));
  PAPSET("P", " ");
  EXPECT_EQ(paper(), (std::array<std::int32_t, 3>{297, 420, 1}));
  PAPSET(" ", "B5");  // unknown name: sizes kept
  EXPECT_EQ(paper(), (std::array<std::int32_t, 3>{297, 420, 1}));
  // The exact table values, not the ISO ones.
  PAPSET(" ", "A0");
  EXPECT_EQ(paper(), (std::array<std::int32_t, 3>{840, 1188, 1}));
  PAPSET(" ", "US-LETTER");
  EXPECT_EQ(paper(), (std::array<std::int32_t, 3>{199, 279, 1}));
}

TEST_F(HardcopyTest, PaperSizeListsPerDevice) {
  hardcopy(90);
  PAPSET(" ", "US-LETTER");  // longer side 279 lies between 210 and 297: A4
  const Named five = names(RVISIZ, 5);
  EXPECT_EQ(five.names, (std::vector<std::string>{"A1", "A2", "A3", "A4", "A5"}));
  EXPECT_EQ(five.deflt, 4);
  EXPECT_EQ(names(RVISIZ, 6).names.back(), "US-LETTER");
  PAPSET(" ", "A1");
  EXPECT_EQ(names(RVISIZ, 6).deflt, 1);
  PAPSET(" ", "A5");
  EXPECT_EQ(names(RVISIZ, 6).deflt, 5);
  EXPECT_TRUE(ends_in_system_error([] { names(RVISIZ, 4); }, "RVISIZ"));

  hardcopy(13);  // the neutral plot device has A4 only, never US-LETTER
  const Named neutral = names(RVISIZ, 6);
  EXPECT_EQ(neutral.names, (std::vector<std::string>{"A4"}));
  EXPECT_EQ(neutral.deflt, 1);

  hardcopy(335);
  EXPECT_EQ(names(RVISIZ, 6).names, (std::vector<std::string>{"A4", "US-LETTER"}));
}

TEST_F(HardcopyTest, OrientationListsPerDevice) {
  hardcopy(93);
  PAPSET("L", " ");
  const Named both = names(RVIORI, 5);
  EXPECT_EQ(both.names, (std::vector<std::string>{"LANDSCAPE", "PORTRAIT"}));
  EXPECT_EQ(both.deflt, 1);
  hardcopy(90);
  PAPSET("P", " ");
  EXPECT_EQ(names(RVIORI, 5).deflt, 2);
  EXPECT_TRUE(ends_in_system_error([] { names(RVIORI, 4); }, "RVIORI"));
  hardcopy(335);
  const Named one = names(RVIORI, 5);
  EXPECT_EQ(one.names, (std::vector<std::string>{"PORTRAIT"}));
  EXPECT_EQ(one.deflt, 1);
}

TEST_F(HardcopyTest, PlotAreaWidth) {
  float size = 0.0f;
  hardcopy(93);
  PAPSET(" ", "A4");
  PAPSET("L", " ");
  PLTSIZ(1, size);
  EXPECT_FLOAT_EQ(size, 0.92f * 210.0f / 1000.0f);  // 0.1932 from the shorter side
  hardcopy(13);
  PLTSIZ(3, size);
  EXPECT_FLOAT_EQ(size, 0.28f);
  PLTSIZ(5, size);
  EXPECT_FLOAT_EQ(size, 0.14f);
  EXPECT_TRUE(ends_in_system_error([&] { PLTSIZ(6, size); }, "PLTSIZ"));
}

TEST_F(HardcopyTest, DriverOpenedFiles) {
  struct Case {
    std::int32_t code;
    std::string_view suffix;
    std::int32_t type;
    std::vector<float> options;
  };
  const Case cases[] = {
      {90, ".PS", 90, {40}},         {80, ".HP70", 80, {40}},         {93, ".HPG2", 93, {40}},
      {335, ".CGM", 35, {40, 1, 3}}, {235, ".CGMC", 35, {40, 1, 2}}, {35, ".CGMC", 35, {40, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    fake().calls.clear();
    std::int32_t unit = 14, status = 99;
    std::string suffix(8, '?');
    OPNPLT("", c.code, unit, "PLOTS/", "JACKET  ", suffix, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(unit, 40);
    EXPECT_EQ(suffix, std::string(c.suffix) + std::string(8 - c.suffix.size(), ' '));
    ASSERT_EQ(fake().calls.size(), 2u);
    EXPECT_EQ(fake().calls[0].name, "DEVFIL:PLOTS/JACKET" + std::string(c.suffix));
    EXPECT_EQ(fake().calls[0].v, std::vector<float>{float(c.type)});
    EXPECT_EQ(fake().calls[1].name, "NITOPT");
    EXPECT_EQ(fake().calls[1].v, c.options);
    EXPECT_EQ(handle(), "C       40");

    fake().calls.clear();
    HCPDEV(c.code, unit, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(fake().calls.size(), 1u);
    EXPECT_EQ(fake().calls[0].name, "finish_file");
    EXPECT_EQ(fake().calls[0].v, (std::vector<float>{40, 1}));
    EXPECT_EQ(handle(), std::string(10, ' '));
  }
}

TEST_F(HardcopyTest, DriverCannotMakeTheFile) {
  fake().descriptor = -600;  // minus the status: access not allowed
  std::int32_t unit = 14, status = 0;
  std::string suffix(4, ' ');
  OPNPLT("", 90, unit, "", "X", suffix, status);
  EXPECT_EQ(status, 600);
  EXPECT_EQ(plot_file_name(), "X.PS");
  EXPECT_EQ(handle()[0], 'N');
  EXPECT_TRUE(calls("NITOPT").empty());
  // Nothing to close afterwards.
  fake().calls.clear();
  HCPDEV(90, unit, status);
  EXPECT_TRUE(calls("finish_file").empty());
}

// The plot file's prefix and name are 40 characters each: the driver gets
// the whole name, not its first 72 characters.
TEST_F(HardcopyTest, ALongPlotFileNameReachesTheDriverWhole) {
  const std::string prefix = "/" + std::string(38, 'd') + "/";
  const std::string name(40, 'n');
  std::int32_t unit = 14, status = 99;
  std::string suffix(4, ' ');
  OPNPLT("", 90, unit, prefix, name, suffix, status);
  EXPECT_EQ(status, 0);
  ASSERT_FALSE(fake().calls.empty());
  EXPECT_EQ(fake().calls[0].name, "DEVFIL:" + prefix + name + ".PS");
}

TEST_F(HardcopyTest, PrinterAndUnknownDevices) {
  std::int32_t unit = 14, status = 99;
  std::string suffix(4, '?');
  OPNPLT("", 6, unit, "", "X", suffix, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(unit, 14);
  EXPECT_EQ(suffix, "    ");
  EXPECT_TRUE(fake().calls.empty());
  OPNPLT("", 50, unit, "", "X", suffix, status);
  EXPECT_EQ(status, -3);
  EXPECT_TRUE(fake().calls.empty());
}

// The unit writes the file under a temporary name beside it; the file
// takes its name, the one it replaces kept as the backup, only when it is
// finished whole, and an end without keeping leaves nothing.
TEST_F(HardcopyTest, ProgramOpenedFileOnTheUnit) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("hardcopy-test-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The test works in its folder and names the files relative to it: the
  // folder's own name may be long.
  struct Back {
    fs::path to;
    ~Back() { fs::current_path(to); }
  } back{fs::current_path()};
  fs::current_path(dir);
  const auto names = [&] {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(dir)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
  };
  std::ofstream(dir / "PLOT.CGMT") << "older\n";
  const std::string prefix;
  std::int32_t unit = 14, status = 99;
  std::string suffix(6, ' ');
  OPNPLT("", 435, unit, prefix, "PLOT", suffix, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(unit, 14);
  EXPECT_EQ(suffix, ".CGMT ");
  EXPECT_EQ(handle(), "F       14");
  ASSERT_EQ(calls("NITOPT").size(), 1u);
  EXPECT_EQ(calls("NITOPT")[0].v, (std::vector<float>{14, 1, 4}));
  ASSERT_EQ(fio::write_record(14, " BEGMF"), fio::kOk);
  EXPECT_EQ(plot_file_failure(), 0);
  std::vector<std::string> during = names();
  ASSERT_EQ(during.size(), 2u);
  EXPECT_EQ(during[1], "PLOT.CGMT");
  EXPECT_EQ(during[0].rfind(".PLOT.CGMT.", 0), 0u) << during[0];
  HCPDEV(435, unit, status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(fio::is_open(14));
  EXPECT_EQ(handle(), std::string(10, ' '));
  EXPECT_EQ(names(), (std::vector<std::string>{"PLOT.CGMT", "PLOT.CGMT.bak"}));
  std::ifstream in(dir / "PLOT.CGMT");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, " BEGMF");

  // Not kept: gone, the file of that name untouched.
  OPNPLT("", 435, unit, prefix, "PLOT", suffix, status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(fio::write_record(14, " OTHER"), fio::kOk);
  EXPECT_EQ(end_plot_file(435, unit, false), 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"PLOT.CGMT", "PLOT.CGMT.bak"}));
  std::ifstream again(dir / "PLOT.CGMT");
  std::getline(again, line);
  EXPECT_EQ(line, " BEGMF");

  // A plot file whose temporary name is longer than the unit's field of
  // 255 characters is refused, and nothing is left: the unit must not
  // write another file, cut to the field, while the plot file stays empty.
  const std::string deep(244, 'd');
  fs::create_directory(deep);
  status = 0;
  OPNPLT("", 435, unit, deep + "/", "PLOT", suffix, status);
  EXPECT_NE(status, 0);
  EXPECT_FALSE(fio::is_open(14));
  EXPECT_TRUE(fs::is_empty(deep));
  EXPECT_EQ(names(), (std::vector<std::string>{"PLOT.CGMT", "PLOT.CGMT.bak", deep}));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace blm
