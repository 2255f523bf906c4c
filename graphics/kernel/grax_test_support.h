// Test support of the graphics kernel: a fixture that starts the library
// afresh, sends the standard output unit (the kernel's error blocks) to a
// file of its own, records message boxes and windups, turns the end of the
// run into an exception, and a recording driver that keeps every
// instruction and control request it receives.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/drivers/contract.h"
#include "graphics/kernel/devices.h"
#include "graphics/kernel/entry.h"
#include "graphics/kernel/hooks.h"
#include "graphics/kernel/state.h"
#include "platform/fio/fio.h"
#include "runtime/util/seam.h"
#include "runtime/util/util.h"

namespace blm::grax_test {

namespace fs = std::filesystem;

inline constexpr std::int32_t kOutUnit = 30;

// Thrown instead of ending the process.
struct RunEnded {
  int code;
};

// One instruction or request as a driver received it.
struct Received {
  std::int32_t operation = 0;           // 1..4
  std::vector<std::int32_t> words;      // operation 2: words 1..N; 4: C, P1..P16
  std::int32_t cls() const { return words.empty() ? -1 : words[0] & 15; }
  std::int32_t sub() const { return words.empty() ? -1 : (words[0] >> 4) & 15; }
  std::int32_t value() const { return words.empty() ? -1 : words[0] >> 8; }
  float real(int i) const { return std::bit_cast<float>(words[static_cast<std::size_t>(i)]); }
  std::int32_t code() const { return operation == 4 ? (words[0] & 63) + 64 : -1; }
};

// A recording driver with a configurable answer to initialisation.
struct Recording {
  std::vector<Received> log;
  std::int32_t kind = 0, cap1 = 0, cap2 = 0;
  std::int32_t init_error = 0;   // answered to control 67 once
  std::int32_t reply_status = 0;  // set on every operation 2
  float resolution = 0;           // real 5 of the inquiry, when above 0
};

inline Recording& recording(int which = 0) {
  static Recording r[4];
  return r[which];
}

template <int Which>
void recording_driver(std::int32_t& operation) {
  GraxState& g = grax_state();
  Recording& r = recording(Which);
  Received rec;
  rec.operation = operation;
  if (operation == 2) {
    const std::int32_t n = std::max(g.op.count, 1);
    rec.words.assign(g.op.word.begin() + 1, g.op.word.begin() + 1 + n);
    if (g.op.word[1] != 0) g.op.status = r.reply_status;
  } else if (operation == 4) {
    rec.words.push_back(g.ir.control);
    rec.words.insert(rec.words.end(), g.ir.p.begin() + 1, g.ir.p.end());
    const std::int32_t code = g.ir.code();
    if (code == 64) {
      g.ir.p[4] = r.kind;
      g.ir.p[5] = r.cap1;
      g.ir.p[6] = r.cap2;
    } else if (code == 65 && r.resolution > 0) {
      g.op.set_reply(5, r.resolution);
    } else if (code == 67) {
      g.ir.p[1] = r.init_error;
      r.init_error = 0;
    }
  }
  r.log.push_back(std::move(rec));
}

// Only the output instructions (operation 2) of a log.
inline std::vector<Received> instructions(const std::vector<Received>& log) {
  std::vector<Received> out;
  for (const auto& r : log)
    if (r.operation == 2) out.push_back(r);
  return out;
}

inline std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

struct Seen {
  std::vector<std::string> boxes;
  int windups = 0;
};
inline Seen& seen() {
  static Seen s;
  return s;
}

class GraxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("grax_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    log_ = dir_ / "stdout.log";
    ASSERT_EQ(fio::open(kOutUnit, {.file = log_.string(), .status = "REPLACE"}), fio::kOk);
    STDUNT(2, in_, out_);
    std::int32_t in = 5, out = kOutUnit;
    STDUNT(1, in, out);
    seen() = Seen{};
    ControlSeam hooks;
    hooks.ShowMsgBox = [](std::int32_t kind, std::string_view text) {
      seen().boxes.push_back(std::to_string(kind) + ":" + std::string(text));
    };
    hooks.WINDUP = [] { ++seen().windups; };
    install_control_seam(hooks);
    fio::set_process_exit([](int code) { throw RunEnded{code}; });
    reset_kernel_hooks();
    reset_driver_entries();
    for (int i = 0; i < 4; ++i) recording(i) = Recording{};
    GRAX();
  }

  void TearDown() override {
    fio::set_process_exit(nullptr);
    reset_control_seam();
    reset_kernel_hooks();
    reset_driver_entries();
    STDUNT(1, in_, out_);
    fio::close(kOutUnit);
    fs::remove_all(dir_);
  }

  // What the kernel wrote on the standard output unit so far.
  std::vector<std::string> output() {
    fio::flush_all();
    return lines_of(read_file(log_));
  }

  // Puts recording driver WHICH at driver number K (device code
  // kDriverCodes[K]).
  template <int Which = 0>
  void use_recording_driver(std::int32_t k) {
    set_driver_entry(k, recording_driver<Which>);
  }

  fs::path dir_, log_;
  std::int32_t in_ = 5, out_ = 6;
};

// The seven lines of the short error block.
inline std::vector<std::string> short_block(std::int32_t number, std::int32_t severity,
                                            std::int32_t call, std::int32_t routine,
                                            std::int32_t argument, std::int32_t value) {
  auto line = [](const char* label, std::int32_t v) {
    std::string digits = std::to_string(v);
    return std::string(" ") + label + " " + std::string(10 - digits.size(), ' ') + digits;
  };
  return {line("**GRAX ERROR   ", number), line("* SEVERITY     ", severity),
          line("* CALL NO.     ", call),    line("* ROUTINE NO.  ", routine),
          line("* ARGUMENT NO. ", argument), line("* VALUE        ", value),
          line("**GRAX VERSION ", 9408)};
}

}  // namespace blm::grax_test
