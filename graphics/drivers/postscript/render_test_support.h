// Test support for checking PostScript files with ghostscript: running it
// without a shell, reading the bounding box it measures, rendering a file to
// a PNG and comparing that with a reference image within a pixel tolerance.
#pragma once

#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace blm::render_test {

namespace fs = std::filesystem;

inline std::string ghostscript() {
  for (const char* p : {"/usr/bin/gs", "/usr/local/bin/gs"})
    if (fs::exists(p)) return p;
  return {};
}

// Runs PROGRAM with ARGS, its standard error into ERR_FILE; the exit code.
// With a folder IN, the program runs there, so that it can be given short
// relative names: some readers keep file names in fixed buffers.
inline int run(const std::string& program, const std::vector<std::string>& args,
               const fs::path& err_file, const fs::path& in = {}) {
  std::vector<char*> argv;
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!in.empty()) posix_spawn_file_actions_addchdir_np(&actions, in.c_str());
  posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The high-resolution bounding box ghostscript measures for FILE (llx, lly,
// urx, ury in points), of all its pages together; all -1 when it failed.
inline std::array<double, 4> measured_box(const fs::path& file) {
  const fs::path err = file.string() + ".bbox";
  std::array<double, 4> box{-1, -1, -1, -1};
  if (run(ghostscript(), {"-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=bbox", file.string()},
          err) != 0)
    return box;
  std::ifstream in(err);
  bool first = true;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("%%HiResBoundingBox:", 0) == 0) {
      std::array<double, 4> page{};
      std::istringstream s(line.substr(19));
      s >> page[0] >> page[1] >> page[2] >> page[3];
      for (std::size_t i = 0; i < 4; ++i)
        box[i] = first ? page[i] : (i < 2 ? std::min(box[i], page[i]) : std::max(box[i], page[i]));
      first = false;
    }
  }
  return box;
}

// An image as 8-bit RGB.
struct Gray {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;  // 3 bytes a pixel
};

inline bool render(const fs::path& eps, const fs::path& png, int dpi, bool colour = false) {
  return run(ghostscript(),
             {"-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-dTextAlphaBits=1",
              "-dGraphicsAlphaBits=1", colour ? "-sDEVICE=png16m" : "-sDEVICE=pnggray",
              "-r" + std::to_string(dpi), "-sOutputFile=" + png.string(), eps.string()},
             png.string() + ".err") == 0;
}

// Reads a PNG as 8-bit RGB.
inline Gray read_png(const fs::path& file) {
  Gray g;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, file.c_str()) == 0) return g;
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) return g;
  g.width = static_cast<int>(image.width);
  g.height = static_cast<int>(image.height);
  g.pixels = std::move(rgb);
  return g;
}

// Pixels with a colour component that differs by more than 64; -1 when the
// sizes differ.
inline long differing_pixels(const Gray& a, const Gray& b) {
  if (a.width != b.width || a.height != b.height || a.pixels.empty()) return -1;
  long n = 0;
  for (std::size_t i = 0; i + 2 < a.pixels.size(); i += 3) {
    for (std::size_t c = 0; c < 3; ++c) {
      if (std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])) > 64) {
        ++n;
        break;
      }
    }
  }
  return n;
}

}  // namespace blm::render_test
