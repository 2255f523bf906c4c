// Handlers of the property records: sections made of one or two records,
// eccentricities, hinges, materials by record name and option, layered and
// transformed materials, and the gravity and rigid-body loads.
#include <vector>

#include "exchange/reader/reader_test_support.h"

namespace blm::reader_test {
namespace {

using Properties = ReaderTest;

// Parameter n of the section is p[n - 1]. There is room for 60, as many as RGSECT reads back when
// it completes a section.
struct Section {
  std::int32_t kind = 0, count = 0;
  std::vector<float> p = std::vector<float>(60, 0.0f);
};

Section section_of(std::int32_t number) {
  Section s;
  std::int32_t pointer = NONEPT(), n = 0, extra = 0;
  GIPSCT(number, pointer);
  // An unknown number gives kind 0, which no section record has, so a missing section cannot pass
  // for a stored one.
  if (pointer == NONEPT()) return s;
  // The count goes in as the room in p and comes back as the number of parameters stored.
  s.count = 60;
  GSCTP(pointer, n, s.kind, extra, s.p.data(), s.count);
  return s;
}

// RGSECT takes parameters 1 to 14 from values 3 to 16, so here parameter n simply holds n.
std::vector<float> gbeamg(float number) {
  std::vector<float> v = {number, 0};
  for (int i = 1; i <= 14; ++i) v.push_back(float(i));
  return v;
}

// Section 7 takes the path that deletes the beam section and creates it anew with the pipe's kind;
// section 8 is rewritten in place and keeps its kind. Both must carry over the parameters of the
// first record.
TEST_F(Properties, BeamPropertiesAndDimensionsMakeOneSectionInEitherOrder) {
  read_records(file_of({{"GBEAMG", gbeamg(7)},
                        {"GPIPE", {7, 0.5f, 0.02f, 3, 4, 5}},
                        {"GPIPE", {8, 0.5f, 0.02f, 3, 4, 5}},
                        {"GBEAMG", gbeamg(8)}}));
  for (std::int32_t number : {7, 8}) {
    const Section s = section_of(number);
    EXPECT_EQ(s.kind, 2);
    // A pipe record has 6 values, and parameter_count gives 23 + 6 = 29. Its values 2 to 6 fill
    // parameters 25 to 29, which are p[24] to p[28].
    EXPECT_EQ(s.count, 29);
    EXPECT_EQ(s.p[0], 1.0f);
    EXPECT_EQ(s.p[13], 14.0f);
    EXPECT_EQ(s.p[24], 0.5f);
    EXPECT_EQ(s.p[28], 5.0f);
  }
  EXPECT_EQ(complete_, 1);
}

TEST_F(Properties, DimensionsAreStoredInTheOrderOfTheirKind) {
  read_records(file_of({{"GBARM", {1, 10, 20, 30, 40, 50}},
                        {"GDOBO", {2, 1, 2, 3, 4, 5, 6, 7}},
                        {"GELTH", {3, 0.25f}}}));
  const Section barm = section_of(1), dobo = section_of(2), thickness = section_of(3);
  // Values 2 to 6 are placed in the order 2, 4, 3, 5, 6, so 20 and 30 change places.
  EXPECT_EQ(std::vector<float>(barm.p.begin() + 24, barm.p.begin() + 29),
            (std::vector<float>{10, 30, 20, 40, 50}));
  // The order 2, 3, 6, 5, 4, 7, 8 reverses the middle three: 3, 4, 5 become 5, 4, 3.
  EXPECT_EQ(std::vector<float>(dobo.p.begin() + 24, dobo.p.begin() + 31),
            (std::vector<float>{1, 2, 5, 4, 3, 6, 7}));
  EXPECT_EQ(thickness.kind, 8);
  EXPECT_EQ(thickness.count, 1);
  EXPECT_EQ(thickness.p[0], 0.25f);
}

// Only a beam record and a dimension record may share a number. Two beam records, two dimension
// records, and a beam record after a thickness all reach the last branch of RGSECT, which returns
// before anything is written, so the first section stays.
TEST_F(Properties, SectionNumberGivenTwiceIsRefused) {
  read_records(file_of({{"GBEAMG", gbeamg(7)},
                        {"GBEAMG", gbeamg(7)},
                        {"GPIPE", {8, 1, 1, 1, 1, 1}},
                        {"GBOX", {8, 1, 1, 1, 1, 1, 1, 1}},
                        {"GELTH", {3, 0.25f}},
                        {"GBEAMG", gbeamg(3)}}));
  EXPECT_EQ(times_said("IS REFERED TO BY TWO GBEAMG"), 3);
  EXPECT_EQ(section_of(8).kind, 2);
  EXPECT_EQ(section_of(3).kind, 8);
  EXPECT_EQ(complete_, 0);
}

TEST_F(Properties, NumberBeyondWhatARealHoldsExactlyIsRefused) {
  // Found by the fuzz target: a section number of 1e15 reached the model
  // database as the largest 32-bit number, and the next record's key ran
  // over.
  read_records(file_of({{"GPIPE", {1.0e15f, 0.5f, 0.02f, 0, 0, 0}},
                        {"GBEAMG", gbeamg(1)},
                        {"GECCEN", {-3.0e7f, 0, 0, 1}},
                        {"MISOSEL", {1.0e38f, 1, 1, 1, 1, 1}},
                        {"BGRAV", {2.0e9f, 0, 0, 1, 0, 0, -9.81f}},
                        {"GNODE", {1.0e10f, 1, 6, 123456}}}));
  // Each value as the file holds it, never as the 32-bit number it was
  // clamped to.
  EXPECT_TRUE(said("ILLEGAL VALUE OF: ISECT   =  9.99999987E+14"));
  // This number would fit a 32-bit integer, so the limit is tighter than the integer range: a
  // 32-bit real holds all whole numbers exactly only up to 16777216.
  EXPECT_TRUE(said("ILLEGAL VALUE OF: IECC    = -3.00000000E+07"));
  EXPECT_TRUE(said("ILLEGAL VALUE OF: NODEX   =  1.00000000E+10"));
  EXPECT_FALSE(said("2147483647"));
  // Five of the six records are refused; the beam section with number 1 is the valid one and must
  // still be stored after the bad record ahead of it.
  EXPECT_EQ(times_said("NEAR LINE"), 5);
  EXPECT_EQ(section_of(1).kind, 1);
  EXPECT_EQ(node_count(), 0);
}

// The option 1 record gives its single value to the third component, the option 2 record a whole
// vector; both become kind 4. The last record reuses number 1 and must leave the first vector in
// place.
TEST_F(Properties, EccentricitiesOfBothRecords) {
  read_records(file_of({{"GECCEN", {1, 0.1f, 0.2f, 0.3f}},
                        {"GECC", {2, 1, 0.5f}},
                        {"GECC", {3, 2, 0.1f, 0.2f, 0.3f}},
                        {"GECCEN", {1, 9, 9, 9}}}));
  struct Want {
    std::int32_t number, kind;
    std::array<float, 3> v;
  };
  for (const Want& w : {Want{1, 1, {0.1f, 0.2f, 0.3f}}, Want{2, 4, {0, 0, 0.5f}},
                        Want{3, 4, {0.1f, 0.2f, 0.3f}}}) {
    std::int32_t e = NONEPT(), number = 0, kind = 0, a = 0, b = 0;
    std::array<float, 6> v{};
    GIPECC(w.number, e);
    ASSERT_NE(e, NONEPT());
    GECCP(e, number, kind, a, b, v);
    EXPECT_EQ(kind, w.kind) << w.number;
    EXPECT_EQ((std::array<float, 3>{v[0], v[1], v[2]}), w.v) << w.number;
  }
  EXPECT_TRUE(said("ECCENTRICITY NUMBER        1 REFERED TO ON TWO"));
}

// Value 3 decides the kind: -1 gives 1, 0 gives 2, and 4 gives 3 with a link to that
// transformation. Transformation 5 does not exist, so hinge 4 is refused before it is created, and
// the last record repeats hinge 1.
TEST_F(Properties, HingeKindFollowsItsTransformationField) {
  read_records(file_of({{"BNTRCOS", {4, 1, 0, 0, 0, 1, 0, 0, 0, 1}},
                        {"BELFIX", {1, 1, -1, 0, 1, 1, 1, 0, 0, 0}},
                        {"BELFIX", {2, 1, 0, 0, 1, 1, 1, 1, 1, 1}},
                        {"BELFIX", {3, 2, 4, 0, 0, 1, 0, 1, 0, 1}},
                        {"BELFIX", {4, 2, 5, 0, 0, 1, 0, 1, 0, 1}},
                        {"BELFIX", {1, 1, -1, 0, 1, 1, 1, 0, 0, 0}}}));
  std::int32_t four = NONEPT();
  GIPTRN(4, four);
  struct Want {
    std::int32_t number, kind, link;
  };
  for (const Want& w : {Want{1, 1, NONEPT()}, Want{2, 2, NONEPT()}, Want{3, 3, four}}) {
    std::int32_t h = NONEPT(), number = 0, option = 0, kind = 0, link = 0;
    std::array<float, 6> v{};
    GIPHNG(w.number, h);
    ASSERT_NE(h, NONEPT());
    GHNGP(h, number, option, kind, link, v);
    EXPECT_EQ(kind, w.kind) << w.number;
    EXPECT_EQ(link, w.link) << w.number;
  }
  std::int32_t missing = NONEPT();
  GIPHNG(4, missing);
  EXPECT_EQ(missing, NONEPT());
  EXPECT_TRUE(said("FIXATION NUMBER       1 ALREADY EXSISTS."));
  EXPECT_EQ(times_said("NEAR LINE"), 2);
}

// The values start at -1, so a 0.0 that the model returns can be told from a place it never wrote.
struct Material {
  std::int32_t kind = 0, count = 0;
  std::vector<float> v = std::vector<float>(100, -1.0f);
  std::int32_t pointer = NONEPT();
};

Material material_of(std::int32_t number) {
  Material m;
  GIPMAT(number, m.pointer);
  if (m.pointer == NONEPT()) return m;
  std::int32_t n = 0;
  // As with sections, the count is the room on the way in and the number stored on the way out; v
  // is then cut to that length.
  m.count = 100;
  GMATP(m.pointer, n, m.kind, m.v.data(), m.count);
  m.v.resize(static_cast<std::size_t>(m.count));
  return m;
}

TEST_F(Properties, MaterialKindAndCountComeFromTheRecordName) {
  std::vector<float> misopl = {1, 1, 10, 20, 30, 40, 50, 60, 3};
  for (int i = 0; i < 6; ++i) misopl.push_back(100.0f + i);
  read_records(file_of({{"MISOPL", misopl},
                        {"MGSPRNG", {2, 3, 1, 2, 3, 4, 5, 6}},
                        {"MISOSEL", {3, 2.1e11f, 0.3f, 7850, 1.2e-5f, 0}},
                        {"MISOSEL", {3, 1, 1, 1, 1, 1}},
                        {"MTEMP", {4, 2, 1, 2, 3, 4}},
                        {"MTEMP", {5, 2, 1, 2, 3, 4, 99}}}));
  const Material pl = material_of(1);
  EXPECT_EQ(pl.kind, 2);
  // The record's 15 values less the material number make 14. Value 9 announces 3 points, which are
  // the 6 reals at the end.
  ASSERT_EQ(pl.count, 14);
  EXPECT_EQ(pl.v[0], 1.0f);
  EXPECT_EQ(pl.v[13], 105.0f);
  const Material spring = material_of(2);
  EXPECT_EQ(spring.kind, 15);
  // Value 2 of the record lands in v[1] and its six further values in v[2] to v[7]; the places
  // behind them, up to v[22], are filled with 0.0.
  ASSERT_EQ(spring.count, 23);
  EXPECT_EQ(spring.v[0], 0.0f);
  EXPECT_EQ(spring.v[1], 3.0f);
  EXPECT_EQ(spring.v[7], 6.0f);
  EXPECT_EQ(spring.v[22], 0.0f) << "what the record does not give";
  EXPECT_EQ(material_of(3).kind, 1);
  EXPECT_TRUE(said("MATERIAL NUMBER       3 ALREADY EXSIST"));
  const Material temp = material_of(4);
  EXPECT_EQ(temp.kind, 23);
  EXPECT_EQ(temp.count, 5);
  // Two points are five reals: a sixth is none of the material's.
  EXPECT_TRUE(said("TOO MUCH DATA ON CARD: VALUE 7 (99) LIES BEYOND ITS END"));
  EXPECT_EQ(material_of(5).pointer, NONEPT());
}

TEST_F(Properties, MaterialOptionOrCountOutsideWhatTheModelTakesIsRefused) {
  std::vector<float> huge = {5, 1, 0, 0, 0, 0, 0, 0, 1.0e6f};
  read_records(file_of({{"MISOPL", {1, 7, 1, 1, 1, 1, 1, 1, 1}},
                        {"MISOPL", huge},
                        {"MTENONL", {2, 4, 1, 1, 1, 1, 1, 1, 1, 1.5f, 1, 1, 0}}}));
  EXPECT_TRUE(said("ILLEGAL VALUE OF: OPTION  =               7"));
  // The point count itself is refused, not the lack of the values it promises.
  EXPECT_TRUE(said("ILLEGAL VALUE OF: NPOINTS =         1000000"));
  EXPECT_TRUE(said("ISOTROPIC AND KINEMATIC HARDENING"));
  EXPECT_EQ(material_of(1).pointer, NONEPT());
  EXPECT_EQ(material_of(5).pointer, NONEPT());
  EXPECT_EQ(material_of(2).pointer, NONEPT());
  EXPECT_EQ(times_said("NEAR LINE"), 3);
}

// Six leading values, the last being the layer count, are followed by 21 values for each layer.
// The material keeps values 2 to 6, and each layer becomes a material of its own.
TEST_F(Properties, LayersOfALayeredMaterialAreChainedBehindIt) {
  std::vector<float> morssel = {6, 1, 2, 3, 4, 2};
  for (int i = 0; i < 42; ++i) morssel.push_back(float(i + 1));
  read_records(file_of({{"MORSSEL", morssel}}));
  const Material m = material_of(6);
  EXPECT_EQ(m.kind, 26);
  EXPECT_EQ(m.count, 5);
  std::int32_t layer = NONEPT();
  GMATIP(m.pointer, 116, layer);
  std::vector<float> firsts;
  // The same pointer, 116, leads from the material to its first layer and from a layer to the
  // next, until NONEPT ends the chain. The layers carry number 0, so they are reached only along
  // it.
  for (; layer != NONEPT(); GMATIP(layer, 116, layer)) {
    std::int32_t number = -1, kind = 0, count = 21;
    std::array<float, 21> v{};
    GMATP(layer, number, kind, v.data(), count);
    EXPECT_EQ(kind, 28);
    EXPECT_EQ(number, 0);
    firsts.push_back(v[0]);
  }
  // The first values of the layers, 1 and 1 + 21 = 22, show both the split and the file order of
  // the chain.
  EXPECT_EQ(firsts, (std::vector<float>{1, 22}));
  EXPECT_EQ(complete_, 1);
}

TEST_F(Properties, LayeredMaterialShorterThanItsLayersIsRefused) {
  std::vector<float> morssel = {6, 1, 2, 3, 4, 2};
  for (int i = 0; i < 21; ++i) morssel.push_back(float(i + 1));
  read_records(file_of({{"MORSSEL", morssel}}));
  // A line holds four values, so the 27 given count as 28. Two layers need 6 + 2 * 21 = 48, which
  // is 12 lines.
  EXPECT_TRUE(said("NOT ENOUGH DATA ON CARD: 28 VALUES IN 7 LINES"));
  EXPECT_TRUE(said("VALUE 6 (NLAYER = 2) CALLS FOR 48 VALUES IN 12 LINES"));
  EXPECT_EQ(complete_, 0);
}

TEST_F(Properties, TransformedMaterialWithoutItsTransformationIsRefused) {
  std::vector<float> morssol(30, 1.0f);
  morssol[0] = 7;
  morssol[29] = 0;
  std::vector<float> missing = morssol;
  missing[0] = 8;
  missing[29] = 4;
  read_records(file_of({{"MORSSOL", morssol}, {"MORSSOL", missing}}));
  EXPECT_EQ(material_of(7).kind, 27);
  // Value 30 names the transformation, with 0 for none. It and the material number are not among
  // the stored values, hence 30 - 2 = 28.
  EXPECT_EQ(material_of(7).count, 28);
  // A refusal (two stars), not a warning.
  EXPECT_TRUE(said(" ** TRANSFORMATION  NUMBER       4 DOES NOT EXSIST"));
  EXPECT_EQ(complete_, 0);
}

// Walks the loads of a load case and returns the reals of the first one of the wanted kind. An
// unknown load case or kind gives an empty vector and leaves C unchanged.
std::vector<float> load_reals(std::int32_t lc_number, std::int32_t kind, std::int32_t& c) {
  std::int32_t lc = NONEPT(), head = NONEPT(), load = NONEPT();
  GIPLCA(lc_number, lc);
  if (lc == NONEPT()) return {};
  GLCAIP(lc, 51, head);
  for (GIPLDF(head, load); load != NONEPT(); GLODNX(load, load)) {
    std::array<std::int32_t, 2> index{};
    GLODIX(load, 2, index.data());
    if (index[0] != kind) continue;
    // Both counts are the room offered on entry; NR comes back as the number of reals the load
    // has.
    std::int32_t ni = 2, nr = 20;
    std::array<std::int32_t, 2> ints{};
    std::vector<float> reals(20);
    GLODAR(load, ni, ints.data(), nr, reals.data());
    reals.resize(static_cast<std::size_t>(nr));
    // C is the second integer unless that is 0, and then the first.
    c = ints[1] != 0 ? ints[1] : ints[0];
    return reals;
  }
  return {};
}

TEST_F(Properties, GravityAndRigidBodyLoadsOncePerKindAndLoadCase) {
  std::vector<float> brigac = {5, 0, 1, 0, 7, 8, 9, 0};
  for (int i = 1; i <= 12; ++i) brigac.push_back(float(i));
  read_records(file_of({{"BGRAV", {5, 0, 0, 1, 0, 0, -9.81f}},
                        {"BRIGAC", brigac},
                        {"BRIGVE", {5, 0, 0, 0, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6}},
                        {"BGRAV", {5, 0, 0, 1, 0, 0, -1}}}));
  std::int32_t flag = 0;
  EXPECT_EQ(load_reals(5, 1, flag), (std::vector<float>{0, 0, -9.81f}));
  EXPECT_EQ(flag, 1);
  const std::vector<float> acc = load_reals(5, 2, flag);
  ASSERT_EQ(acc.size(), 15u);
  EXPECT_EQ(acc[11], 12.0f);
  // The twelve components come first in the model although the record gives 7, 8, 9 ahead of them:
  // 12 + 3 = 15 reals. The velocity load follows the same pattern with 6 + 3 = 9.
  EXPECT_EQ(acc[12], 7.0f);
  EXPECT_EQ(load_reals(5, 3, flag).size(), 9u);
  EXPECT_TRUE(said("MORE THAN ONE GRAVITY LOAD ON LOAD CASE       5"));
  EXPECT_EQ(complete_, 1) << "a second gravity load is passed over";
}

}  // namespace
}  // namespace blm::reader_test
