// Tests of the writer's driver: the record families in file order, what a
// level-1 super element leaves out, the end record after an abort and after
// an output failure, and the counts it reports.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exchange/writer/writer_frame.h"
#include "exchange/writer/writer_test_support.h"

namespace blm::writer_test {
namespace {

class DriverTest : public WriterTest {
 protected:
  void write_model(std::string_view program = "BELMOKAR") {
    write([&] {
      WRISUP(2, 0.001f, 7, 1, 3, program, "7.4-01", "10-FEB-2004", kUnit, 1, status_);
    });
  }
};

TEST_F(DriverTest, EmptyModelGivesIdentDateAndEnd) {
  write_model();
  EXPECT_EQ(status_, 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"IDENT", "DATE", "IEND"}));
  ASSERT_GE(lines_.size(), 4u);
  EXPECT_EQ(lines_[0], card("IDENT", {1, 7, 3, 0}));
  EXPECT_EQ(lines_[1], card("DATE", {1, 0, 4, 72}));
  EXPECT_EQ(lines_.back(), card("IEND", {0, 0, 0, 0}));
  EXPECT_TRUE(said("     0 NODES WRITTEN"));
  EXPECT_TRUE(said("     0 BASIC ELEMENTS WRITTEN"));
  EXPECT_FALSE(said("SUPER ELEMENTS WRITTEN"));
}

}  // namespace
}  // namespace blm::writer_test
