// One colour page with colours, stroke and hardware text, numbers and
// filled, hatched and patterned clipped polygons, rendered by ghostscript
// and compared with a reference image that was checked by eye.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "graphics/drivers/postscript/render_test_support.h"
#include "graphics/drivers/test_page_support.h"
#include "graphics/kernel/grax_test_support.h"
#include "graphics/kernel/options.h"
#include "graphics/kernel/sysif.h"

namespace blm {
namespace {

using namespace grax_test;
using test_page::draw_page;

TEST(PostScriptPageTest, ColoursTextNumbersAndFillsRenderAsChecked) {
  if (render_test::ghostscript().empty()) GTEST_SKIP() << "ghostscript is not installed";
  const fs::path dir = fs::temp_directory_path() / ("grax_page_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fio::set_process_exit([](int code) { throw RunEnded{code}; });
  GRAX();
  const fs::path file = dir / "page.eps";
  const std::int32_t fd = DEVFIL(90, file.string());
  const std::array<std::int32_t, 4> opts{fd, 0, 1, 1};  // colour, portrait
  NITOPT(opts, 4);
  NITDEV(90);
  draw_page();
  RLSDEV(90);
  CloseFileDesc(fd);
  fio::set_process_exit(nullptr);
  const fs::path png = dir / "page.png";
  ASSERT_TRUE(render_test::render(file, png, 40, true));
  const fs::path reference = fs::path(BLM_TESTDATA) / "page.png";
  const auto got = render_test::read_png(png);
  const auto want = render_test::read_png(reference);
  if (want.pixels.empty()) {
    fs::copy_file(png, fs::current_path() / "page.png", fs::copy_options::overwrite_existing);
    fs::copy_file(file, fs::current_path() / "page.eps", fs::copy_options::overwrite_existing);
    FAIL() << "no reference image; this run's image is in " << (fs::current_path() / "page.png");
  }
  EXPECT_LE(render_test::differing_pixels(got, want), 40);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace blm
