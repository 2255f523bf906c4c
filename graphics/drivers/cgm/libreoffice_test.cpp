// Binary metafiles read by another program: LibreOffice converts the test
// page and a polygon of 4000 vertices (one element in the long form) to PDF,
// in one run of the converter (it is slow to start), and ghostscript renders
// the PDFs to show that the pictures arrived. (LibreOffice reads no
// partitioned parameter lists, so the longer polygons that need them are
// checked by the decoder of the tests only.)
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "graphics/drivers/cgm/cgm_test_support.h"
#include "graphics/drivers/postscript/render_test_support.h"
#include "graphics/drivers/test_page_support.h"
#include "graphics/kernel/fill/polygon.h"

extern char** environ;

namespace blm::cgm_test {
namespace {

std::string soffice() {
  for (const char* p : {"/usr/bin/soffice", "/usr/local/bin/soffice", "/usr/lib/libreoffice/program/soffice"})
    if (fs::exists(p)) return p;
  return {};
}

// Runs PROGRAM with ARGS; kills it after SECONDS. The exit code, -1 when it
// could not run or was killed.
int run_with_time_out(const std::string& program, std::vector<std::string> args, int seconds,
                      const fs::path& log) {
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);  // its own group, to end it whole
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(CgmTest, LibreOfficeConvertsBinaryMetafiles) {
  const std::string program = soffice();
  if (program.empty()) GTEST_SKIP() << "LibreOffice is not installed";
  // The options the picture module gives a CGM plot on A4 landscape.
  open_cgm(3, {1, 3, 0, 0, 29, 21, 1});
  test_page::draw_page();
  finish();
  const fs::path page = dir_ / "page.cgm";
  fs::rename(file_, page);
  RLSDEV(35);
  GRAX();
  open_cgm(3, {1, 3, 0, 0, 29, 21, 1});
  WINDW({-1.2f, 1.2f, -1.2f, 1.2f});
  BGNPIC(1);
  std::vector<float> x(4000), y(4000);
  for (int k = 0; k < 4000; ++k) {
    const float r = k % 2 == 0 ? 1.0f : 0.8f;
    x[k] = r * std::cos(static_cast<float>(k) * 6.2831853f / 4000);
    y[k] = r * std::sin(static_cast<float>(k) * 6.2831853f / 4000);
  }
  POLY(x, y, 4000, 1);
  ENDPIC();
  const std::string star = finish();
  ASSERT_GT(star.size(), 32000u);
  const fs::path polygon = dir_ / "polygon.cgm";
  fs::rename(file_, polygon);

  const fs::path out = dir_ / "pdf";
  const int rc = run_with_time_out(program,
                                   {"--headless", "--norestore", "-env:UserInstallation=file://" +
                                        (dir_ / "profile").string(),
                                    "--convert-to", "pdf", "--outdir", out.string(), page.string(),
                                    polygon.string()},
                                   300, dir_ / "soffice.log");
  ASSERT_EQ(rc, 0) << read_file(dir_ / "soffice.log");
  ASSERT_TRUE(fs::exists(out / "page.pdf")) << read_file(dir_ / "soffice.log");
  ASSERT_TRUE(fs::exists(out / "polygon.pdf")) << read_file(dir_ / "soffice.log");
  if (render_test::ghostscript().empty()) return;
  for (const char* name : {"page", "polygon"}) {
    SCOPED_TRACE(name);
    const fs::path png = dir_ / (std::string(name) + ".png");
    ASSERT_TRUE(render_test::render(out / (std::string(name) + ".pdf"), png, 30, true));
    const auto image = render_test::read_png(png);
    ASSERT_FALSE(image.pixels.empty());
    long coloured = 0;
    for (std::size_t i = 0; i + 2 < image.pixels.size(); i += 3)
      coloured += image.pixels[i] < 200 || image.pixels[i + 1] < 200 || image.pixels[i + 2] < 200 ? 1 : 0;
    EXPECT_GT(coloured, 500);  // the swatches, text and fills; the filled star
  }
}

}  // namespace
}  // namespace blm::cgm_test
