// Test support of the drawers on a small model in a real model file: a
// fixture that opens a fresh model with a windup that shows nothing and the
// end of the run turned into an exception, and makes the model's nodes,
// elements, sections and loads in one call each.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "drawing/drawing_test_support.h"
#include "modeldb/putget/loads.h"
#include "modeldb/putget/nodes.h"
#include "modeldb/putget/properties.h"
#include "modeldb/putget/testing.h"
#include "picture/kernel_port.h"
#include "picture/picture_test_support.h"
#include "platform/fio/fio.h"
#include "runtime/util/seam.h"

namespace blm::drawing_test {

class ModelFileTest : public pgtest::PutGetTest {
 protected:
  void SetUp() override {
    PutGetTest::SetUp();
    fresh_model();
    ControlSeam quiet;
    quiet.WINDUP = [] {};
    install_control_seam(quiet);
    fio::set_process_exit([](int code) { throw picture_test::RunEnded{code}; });
  }
  void TearDown() override {
    fio::set_process_exit(nullptr);
    reset_kernel_port();
    PutGetTest::TearDown();
  }

  // The picture module on the recording kernel, the screen device open and
  // view 1 flat.
  static void record_flat_screen() {
    fake() = picture_test::FakeKernel{};
    fake().devices[1].reals = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    fake().devices[72] = picture_test::screen_data();
    reset_kernel_port();
    install_kernel_port(picture_test::fake_port());
    picture_test::start_module();
    ACTDEV(72);
    INIDEV(0);
    flat_view();
  }

  static std::int32_t node(std::int32_t n, float x, float y, float z) {
    const std::array<float, 3> xyz = {x, y, z};
    std::int32_t p = -1, status = -99;
    NEWNDN(n, xyz, p, status);
    EXPECT_EQ(status, 0);
    return p;
  }
  static std::int32_t element(std::int32_t n, std::int32_t type, std::initializer_list<std::int32_t> nodes) {
    const std::vector<std::int32_t> list(nodes);
    std::int32_t p = -1, status = -99;
    NEWELB(type, n, 1, list.data(), static_cast<std::int32_t>(list.size()), p, status);
    EXPECT_EQ(status, 0);
    return p;
  }
  // A section of KIND with dimensions DIMS from position 25 on, on BEAMS.
  static std::int32_t section(std::int32_t n, std::int32_t kind, std::initializer_list<float> dims,
                              std::initializer_list<std::int32_t> beams) {
    std::vector<float> v(24, 1.0f);
    v.insert(v.end(), dims.begin(), dims.end());
    v.resize(static_cast<std::size_t>(section_values(kind)), 0.0f);
    std::int32_t p = -1, status = -99;
    NEWSCT(n, kind, 0, v.data(), static_cast<std::int32_t>(v.size()), p, status);
    EXPECT_EQ(status, 0);
    for (std::int32_t b : beams) PELIP(b, 1, 8, p);
    return p;
  }
  // A load of KIND on OWNER in load case 1, keyed by CODE.
  static void load(std::int32_t kind, std::int32_t owner, std::int32_t code, std::vector<std::int32_t> ints,
                   std::vector<float> reals) {
    const std::int32_t key[2] = {code, 0};
    std::int32_t p = -1, status = 0;
    NEWLOD(1, kind, owner, 2, key, static_cast<std::int32_t>(ints.size()), static_cast<std::int32_t>(reals.size()),
           p, status);
    ASSERT_EQ(status, 0);
    PLODAR(p, static_cast<std::int32_t>(ints.size()), ints.data(), static_cast<std::int32_t>(reals.size()),
           reals.data());
  }
};

}  // namespace blm::drawing_test
