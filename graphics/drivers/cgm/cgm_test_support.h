// Test support of the CGM driver: a fixture that opens the CGM device in one
// encoding on a file of its own and reads back what was written.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/drivers/cgm/cgm.h"
#include "graphics/drivers/cgm/cgm_decode_test_support.h"
#include "graphics/kernel/devices.h"
#include "graphics/kernel/grax_test_support.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/options.h"
#include "graphics/kernel/segments/segments.h"
#include "graphics/kernel/state.h"
#include "graphics/kernel/sysif.h"
#include "platform/fio/fio.h"

namespace blm::cgm_test {

using namespace grax_test;

inline constexpr std::int32_t kTextUnit = 41;

class CgmTest : public GraxTest {
 protected:
  // Opens device 35 with ENCODING (2, 3, 4; option 3) and integer options
  // OPTS from option 2 on (option 1, the output, is filled in).
  void open_cgm(std::int32_t encoding, std::vector<std::int32_t> opts = {}) {
    encoding_ = encoding;
    file_ = dir_ / ("out" + std::to_string(encoding) + ".cgm");
    if (encoding == 4) {
      ASSERT_EQ(fio::open(kTextUnit, {.file = file_.string(), .status = "REPLACE"}), fio::kOk);
      handle_ = kTextUnit;
    } else {
      handle_ = DEVFIL(35, file_.string());
      ASSERT_GE(handle_, 0);
    }
    opts.insert(opts.begin(), handle_);
    opts.resize(10, 0);
    if (opts[2] == 0) opts[2] = encoding;
    NITOPT(opts, 10);
    NITDEV(encoding * 100 + 35);
  }
  // Ends the metafile and returns the file's bytes.
  std::string finish() {
    if (grax_state().open_segment != 0) ENDPIC();
    RLSDEV(35);
    if (encoding_ == 4) {
      fio::close(kTextUnit);
    } else {
      CloseFileDesc(handle_);
    }
    return read_file(file_);
  }
  std::vector<Element> decode(const std::string& bytes) const {
    if (encoding_ == 2) return decode_character(bytes);
    if (encoding_ == 3) return decode_binary(bytes);
    return decode_clear_text(bytes);
  }
  // The bytes the element writer collected, and empties the buffer.
  static std::string take() {
    cgm::CgmState& s = cgm::state();
    std::string out(reinterpret_cast<const char*>(s.buf.data()), s.used);
    s.used = 0;
    return out;
  }
  static std::vector<int> bytes_of(const std::string& s) {
    std::vector<int> v;
    for (unsigned char c : s) v.push_back(c);
    return v;
  }

  std::int32_t encoding_ = 2;
  std::int32_t handle_ = -1;
  fs::path file_;
};

}  // namespace blm::cgm_test
