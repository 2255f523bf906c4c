// Tests of the general-sandwich records: layer lists, plates with and
// without an eccentricity, stiffeners and stiffener separations, field by
// field with the referenced records by number.
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "exchange/writer/loads_sets_test_support.h"
#include "exchange/writer/sandwich_records.h"

namespace blm::wrl_test {
namespace {

class SandwichRecordsTest : public WriterTest {
 protected:
  void SetUp() override {
    WriterTest::SetUp();
    model_lines({});
  }
  std::vector<Record> write_sandwiches() {
    open_file();
    std::int32_t cards = 0;
    status_ = 0;
    WGSLAY(kUnit, 1, cards, status_);
    return written_records();
  }
  static std::int32_t eccentricity(std::int32_t number) {
    std::int32_t pointer = NONEPT(), status = 0;
    NEWECC(number, 1, NONEPT(), NONEPT(), std::array<float, 6>{0, 0, 0.1f, 0, 0, 0}, pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }
  std::int32_t status_ = 0;
};

TEST_F(SandwichRecordsTest, RecordsOfEveryKindInDatabaseOrder) {
  const std::int32_t steel = material(7, 1, {2.1e11f, 0.3f, 7850, 0, 0});
  const std::int32_t ecc = eccentricity(9);
  const std::int32_t plate_section = section(11);
  const std::int32_t stiffener_section = section(12);
  std::int32_t status = 0;
  const std::int32_t layers[3] = {3, 5, 7};
  NGSGSW(2, 44, 0, layers, 3, 100, status);
  ASSERT_EQ(status, 0);
  const float thickness[1] = {0.02f};
  NPLGSW(3, 45, steel, 0.5f, &ecc, 1, 0, 1, thickness, 1, plate_section, 1, status);
  ASSERT_EQ(status, 0);
  NPLGSW(3, 46, steel, 0.25f, nullptr, 0, 0, 1, thickness, 1, plate_section, 1, status);
  ASSERT_EQ(status, 0);
  NSTGSW(4, 47, steel, 0.125f, &ecc, 1, 0, 1, &stiffener_section, 1, 1, 8, 1.5f, status);
  ASSERT_EQ(status, 0);
  const float separation[3] = {0.6f, 0.7f, 0.8f};
  NSPGSW(5, 48, 2, 3, 2, separation, status);
  ASSERT_EQ(status, 0);

  const std::vector<Record> r = write_sandwiches();
  EXPECT_EQ(status_, 0);
  ASSERT_EQ(r.size(), 5u);
  // Layer list: number, L, the entries.
  EXPECT_EQ(r[0].name, "GSLAYER");
  EXPECT_EQ(r[0].values, (std::vector<float>{44, 3, 3, 5, 7, 0, 0, 0}));
  // Plate: number, material, real, N1, eccentricity, N2, section.
  EXPECT_EQ(r[1].name, "GSLPLATE");
  EXPECT_EQ(r[1].values, (std::vector<float>{45, 7, 0.5f, 1, 9, 1, 11, 0}));
  EXPECT_EQ(r[2].values, (std::vector<float>{46, 7, 0.25f, 0, 1, 11, 0, 0}));
  // Stiffener: as a plate, then its integer and its real.
  EXPECT_EQ(r[3].name, "GSLSTIFF");
  EXPECT_EQ(r[3].values, (std::vector<float>{47, 7, 0.125f, 1, 9, 1, 12, 8, 1.5f, 0, 0, 0}));
  // Separation: number, integer, D, the D + 1 reals.
  EXPECT_EQ(r[4].name, "GSEPSPEC");
  EXPECT_EQ(r[4].values, (std::vector<float>{48, 3, 2, 0.6f, 0.7f, 0.8f, 0, 0}));
}

TEST_F(SandwichRecordsTest, ModelWithoutSandwichesWritesNothing) {
  EXPECT_TRUE(write_sandwiches().empty());
  EXPECT_EQ(status_, 0);
}

}  // namespace
}  // namespace blm::wrl_test
