// Lookup of soil records by key, by level and by kind.
#include <gtest/gtest.h>

#include "jacket/soil/soil.h"
#include "jacket/soil/soil_test_support.h"

namespace blm {
namespace {

using soil_test::SoilTest;

// Every lookup goes into arrays filled with 42, so an element FNDSOI did not write can be told
// from one it did.
class SoilLookupTest : public SoilTest {
 protected:
  void SetUp() override {
    SoilTest::SetUp();
    begin({});
    values_.assign(kSoilCapacity, 42.0f);
    list_.assign(kSoilCapacity, 42);
  }

  // FNDSOI into the fixture's arrays (LEVEL into values(1) for mode 3).
  void find(std::int32_t mode, std::int32_t kind, std::int32_t id, float level = 0.0f) {
    // Mode 3 reads the level sought from values(1) and overwrites it with the record's own values
    // on a match. In the other modes this only replaces the first 42 by 0.
    values_[0] = level;
    FNDSOI(mode, kind, id, record_, kSoilCapacity, values_, list_, count_);
  }

  std::int32_t record_ = 0;
  // Starts at -1 so that a count of 0 must have come from FNDSOI.
  std::int32_t count_ = -1;
  std::vector<float> values_;
  std::vector<std::int32_t> list_;
};

TEST_F(SoilLookupTest, AModelWithoutSoilRecordsAnswersNothingAndLeavesTheArrays) {
  for (std::int32_t mode : {1, 2, 3}) {
    // The level is 42 as well, so the first value still reads 42 after a search that writes
    // nothing.
    find(mode, kSkinFrictionKind, 1, 42.0f);
    EXPECT_EQ(record_, NONEPT()) << "mode " << mode;
    EXPECT_EQ(count_, 0) << "mode " << mode;
    EXPECT_EQ(values_[0], 42.0f);
    EXPECT_EQ(values_[1], 42.0f);
    EXPECT_EQ(list_[0], 42);
  }
}

// The key is rounded before it is compared: 2.4 matches 2 and 2.6 matches 3. For soil types value
// 1 is passed over, so the record {1, 3, 18} answers to 3 and not to 1.
TEST_F(SoilLookupTest, KeysAreValueTwoForSoilTypesAndValueOneOtherwiseRoundedToNearest) {
  const std::int32_t clay3 = record(kSoilTypeKind, {1.0f, 3.0f, 18.0f});
  const std::int32_t sand2 = record(kSoilTypeKind, {3.0f, 2.4f, 19.0f});
  const std::int32_t params = record(kSoilParameterKind, {1.0f, -80.0f, 10.0f, 0.9f});
  const std::int32_t diameters = record(kSoilParameterKind, {4.0f, 10000.0f, 1200.0f, 0.5f});
  const std::int32_t rounded = record(kSoilParameterKind, {2.6f, 1.0f});
  struct Case {
    std::int32_t kind, id, want;
  } cases[] = {
      {kSoilTypeKind, 3, clay3},        // whatever its class
      {kSoilTypeKind, 1, NONEPT()},     // value 1 is not the key of a soil type
      {kSoilTypeKind, 2, sand2},        // 2.4 answers 2
      {kSoilParameterKind, 1, params},
      {kSoilParameterKind, 4, diameters},
      {kSoilParameterKind, 3, rounded},  // 2.6 answers 3
      {kSoilProfileKind, 1, NONEPT()},   // another kind with the same key
  };
  for (const Case& c : cases) {
    find(1, c.kind, c.id);
    EXPECT_EQ(record_, c.want) << "kind " << c.kind << " id " << c.id;
  }
  find(1, kSoilParameterKind, 1);
  ASSERT_EQ(count_, 4);
  EXPECT_FLOAT_EQ(values_[1], -80.0f);
  // The record has four values, so the fifth place keeps its 42: a match does not clear the rest
  // of the array.
  EXPECT_EQ(values_[4], 42.0f);
}

// Both profiles have key 1. The count of 5, not 8, shows that the values too come from the first
// one.
TEST_F(SoilLookupTest, TheFirstRecordInDatabaseOrderWins) {
  const std::int32_t first = record(kSoilProfileKind, {1.0f, 1.0f, -10.0f, 1.0f, 1.0f});
  record(kSoilProfileKind, {1.0f, 2.0f, -10.0f, 1.0f, 1.0f, -20.0f, 1.0f, 1.0f});
  find(1, kSoilProfileKind, 1);
  EXPECT_EQ(record_, first);
  EXPECT_EQ(count_, 5);
}

// The limit is a difference below 0.0001: -10.00005 is off by 0.00005 and matches, -10.0002 is off
// by 0.0002 and does not. The kind is compared first, so the code set at -20 is not found as skin
// friction.
TEST_F(SoilLookupTest, ALevelFindsTheSetOfItsKindWithinATenThousandth) {
  const std::int32_t skin = record(kSkinFrictionKind, {-10.0f, 5.0f, 3.0f, -1.0f, 0.01f, 0.0f,
                                                       0.5f, 0.05f});
  record(kSoilCodeSetKind, {-20.0f, 287.0f, 293.0f, 293.0f});
  struct Case {
    std::int32_t kind;
    float level;
    std::int32_t want;
  } cases[] = {
      {kSkinFrictionKind, -10.00005f, skin},
      {kSkinFrictionKind, -9.99995f, skin},
      {kSkinFrictionKind, -10.0002f, NONEPT()},
      {kSkinFrictionKind, -20.0f, NONEPT()},  // a code set's level
      {kTipResistanceKind, -10.0f, NONEPT()},
  };
  for (const Case& c : cases) {
    find(3, c.kind, 0, c.level);
    EXPECT_EQ(record_, c.want) << "kind " << c.kind << " level " << c.level;
  }
  find(3, kSkinFrictionKind, 0, -10.0f);
  EXPECT_EQ(count_, 8);
  EXPECT_FLOAT_EQ(values_[1], 5.0f);
}

// The sort is stable, so the two sets at -10 stay in the order they were made. The tip resistance
// set at -5 is of another kind and is left out.
TEST_F(SoilLookupTest, LevelSetsAreListedFromTheTopDownEqualLevelsInTheOrderFound) {
  const std::int32_t deep = record(kSkinFrictionKind, {-30.0f, 1.0f});
  const std::int32_t top = record(kSkinFrictionKind, {0.0f, 1.0f});
  const std::int32_t middle = record(kSkinFrictionKind, {-10.0f, 1.0f});
  const std::int32_t twin = record(kSkinFrictionKind, {-10.0f, 2.0f});
  record(kTipResistanceKind, {-5.0f, 1.0f});
  find(2, kSkinFrictionKind, 0);
  // Listing has no single match to report, so the record stays NONE even though four sets are
  // found.
  EXPECT_EQ(record_, NONEPT());
  ASSERT_EQ(count_, 4);
  EXPECT_EQ(std::vector<std::int32_t>(list_.begin(), list_.begin() + 4),
            (std::vector<std::int32_t>{top, middle, twin, deep}));
  EXPECT_EQ(std::vector<float>(values_.begin(), values_.begin() + 4),
            (std::vector<float>{0.0f, -10.0f, -10.0f, -30.0f}));
}

// For this kind the list holds the rounded value 1 of each record, not its pointer, and the order
// 3, 1, 6 is the order of creation.
TEST_F(SoilLookupTest, SectionRecordsAreListedAsIdsWithValueTwoUnsorted) {
  record(kSoilParameterKind, {3.0f, 1.5f});
  record(kSoilParameterKind, {1.0f, -85.0f, 10.0f, 0.9f});
  record(kSoilParameterKind, {6.0f, 7.0f});
  find(2, kSoilParameterKind, 0);
  ASSERT_EQ(count_, 3);
  EXPECT_EQ(std::vector<std::int32_t>(list_.begin(), list_.begin() + 3),
            (std::vector<std::int32_t>{3, 1, 6}));
  EXPECT_EQ(std::vector<float>(values_.begin(), values_.begin() + 3),
            (std::vector<float>{1.5f, -85.0f, 7.0f}));
}

// Here the list holds record pointers and the values hold value 2, unsorted: 5 stays ahead of 2.
TEST_F(SoilLookupTest, SoilTypesAndProfilesAreListedAsPointersWithValueTwo) {
  const std::int32_t a = record(kSoilTypeKind, {3.0f, 5.0f});
  const std::int32_t b = record(kSoilTypeKind, {1.0f, 2.0f});
  find(2, kSoilTypeKind, 0);
  ASSERT_EQ(count_, 2);
  EXPECT_EQ(list_[0], a);
  EXPECT_EQ(list_[1], b);
  EXPECT_EQ(values_[0], 5.0f);
  EXPECT_EQ(values_[1], 2.0f);
}

TEST_F(SoilLookupTest, NothingIsWrittenPastTheCapacity) {
  std::vector<float> long_record(250, 1.0f);
  long_record[0] = 7.0f;
  record(kSoilParameterKind, long_record);
  find(1, kSoilParameterKind, 7);
  // The record is read whole, all 250 values, but only as many as the capacity are copied and
  // counted.
  EXPECT_EQ(count_, kSoilCapacity);
  // A list longer than the room keeps its highest levels.
  for (float level : {-3.0f, -1.0f, -2.0f}) record(kTipResistanceKind, {level});
  std::vector<float> values(2, 42.0f);
  std::vector<std::int32_t> list(2, 42);
  // With room for two of the levels -3, -1 and -2, sorting before the cut keeps -1 and -2; cutting
  // first would have kept -3 and -1.
  FNDSOI(2, kTipResistanceKind, 0, record_, 2, values, list, count_);
  EXPECT_EQ(count_, 2);
  EXPECT_EQ(values, (std::vector<float>{-1.0f, -2.0f}));
}

TEST_F(SoilLookupTest, TheMudlineCountsOnlyWhenItsLevelHasBeenGiven) {
  float level = 42.0f;
  EXPECT_FALSE(soil_mudline(level));
  const std::int32_t undefined = record(kSoilParameterKind, {1.0f, kUndefinedMudline, 10.0f, 0.9f});
  EXPECT_FALSE(soil_mudline(level));
  // A failed call leaves the caller's level as it was.
  EXPECT_EQ(level, 42.0f);
  // Needed because the first record with key 1 wins: were the undefined one still there, the
  // record added next would not be reached.
  DELSCA(undefined);
  record(kSoilParameterKind, {1.0f, -85.0f, 10.0f, 0.9f});
  EXPECT_TRUE(soil_mudline(level));
  EXPECT_EQ(level, -85.0f);
}

}  // namespace
}  // namespace blm
