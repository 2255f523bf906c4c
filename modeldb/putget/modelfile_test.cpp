// Opening model files, the control-value arrays, super elements and the
// tree of actual super elements, auxiliary data sets.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "modeldb/putget/testing.h"

namespace blm::pgtest {
namespace {

using ::testing::ExitedWithCode;

class ModelFileTest : public PutGetTest {};

TEST_F(ModelFileTest, NewFileReopensWithOwnerAndVersion) {
  open_file("model.mod", true);
  EXPECT_EQ(owner_, "QY5048              ");
  EXPECT_EQ(version_, 66001);
  close_file();
  start_engine();
  layout();
  ASSERT_EQ(enginetest::open_model(kUnit, path(), "OLD"), 0);
  std::string owner(10, '*');
  std::int32_t version = 0, status = -99;
  NPGFIL(kUnit, -1, 0, owner, version, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(owner, "QY5048    ");
  EXPECT_EQ(version, 66001);
}

// The header record on disk: format word, version, owner packed 4 to a
// word, slot counts 100 and 100, in the first instance of type 1020.
TEST_F(ModelFileTest, HeaderRecordOnDisk) {
  open_file("model.mod", true);
  std::int32_t status = 0;
  PDBVDT(4711, 1, 2.5f, 100, status);
  ASSERT_EQ(status, 0);
  close_file();
  const auto bytes = enginetest::file_bytes(path());
  // Find the header instance: the data page of type 1020 holds the dummy
  // instance (5 words) then the header (length word and self-pointer word
  // in front of the data).
  bool found = false;
  for (std::int32_t r = 2; !found && static_cast<std::size_t>(r) * kPageBytes <= bytes.size(); ++r) {
    for (std::int32_t w = 1; w + 20 <= kPageWords; ++w) {
      if (enginetest::file_word(bytes, r, w) != kPgFormatWord) continue;
      EXPECT_EQ(enginetest::file_word(bytes, r, w - 2), 212);  // length word
      EXPECT_EQ(enginetest::file_word(bytes, r, w + 1), 66001);
      EXPECT_EQ(enginetest::file_word(bytes, r, w + 2), ('Q' << 24) | ('Y' << 16) | ('5' << 8) | '0');
      EXPECT_EQ(enginetest::file_word(bytes, r, w + 3), ('4' << 24) | ('8' << 16) | (' ' << 8) | ' ');
      EXPECT_EQ(enginetest::file_word(bytes, r, w + 8), 100);
      EXPECT_EQ(enginetest::file_word(bytes, r, w + 9), 100);
      EXPECT_EQ(enginetest::file_word(bytes, r, w + 10), 4711);
      const std::int32_t bits = enginetest::file_word(bytes, r, w + 111 + 99);
      float value = 0;
      std::memcpy(&value, &bits, 4);
      EXPECT_EQ(value, 2.5f);
      found = true;
      break;
    }
  }
  EXPECT_TRUE(found);
}

// A file the layer did not make is refused with status -2000 and a message
// that says what it is: the format word of an older version (the words
// are the formats' dates, yymmdd) is too old; any other format word, or a
// file without the header, is damaged or no model file at all, and never
// called too old. Owner and version come back whenever there is a header.
TEST_F(ModelFileTest, FilesThatAreNoModelFilesAreRefusedSayingWhatTheyAre) {
  struct Case {
    std::int32_t format;
    const char* said;
  };
  const Case cases[] = {
      {830902, "VERSION OF MODEL FILE TOO OLD =    830902"},
      {800101, "VERSION OF MODEL FILE TOO OLD =    800101"},
      {830904, "THE FORMAT WORD OF ITS HEADER IS      830904, NO VERSION'S"},
      {831302, "THE FORMAT WORD OF ITS HEADER IS      831302, NO VERSION'S"},
      {830900, "THE FORMAT WORD OF ITS HEADER IS      830900, NO VERSION'S"},
      {0, "THE FORMAT WORD OF ITS HEADER IS           0, NO VERSION'S"},
      {-1, "THE FORMAT WORD OF ITS HEADER IS          -1, NO VERSION'S"},
  };
  std::int32_t status = 0;
  std::string owner(20, ' ');
  std::int32_t version = 0;
  for (const Case& c : cases) {
    start_engine();
    layout();
    open_file("model.mod", true);
    {
      const std::int32_t hdr = GPTNXT(kTypeFileHeader, 1);
      std::int32_t off = 0, len = 0;
      BUFDAT(kTypeFileHeader, hdr, off, len);
      PUI4VA(off, 0, len, c.format);
    }
    close_file();
    start_engine();
    layout();
    enginetest::window_lines().clear();
    ASSERT_EQ(enginetest::open_model(kUnit, path(), "OLD"), 0);
    status = 0;
    NPGFIL(kUnit, -1, 0, owner, version, status);
    EXPECT_EQ(status, kPgNotModelFile) << c.format;
    EXPECT_EQ(owner.substr(0, 6), "QY5048") << c.format;
    EXPECT_EQ(version, 66001) << c.format;
    const std::string said = enginetest::all_window_text();
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    const bool old = c.format == 830902 || c.format == 800101;
    EXPECT_EQ(said.find("THE MODEL FILE IS DAMAGED, OR IS NO MODEL FILE:") == std::string::npos, old)
        << said;
    fio::close(kUnit);
  }

  // An engine file without the header type, and a file that is no model
  // file at all (text, or empty), are damaged or no model files.
  {
    ASSERT_EQ(enginetest::open_model(kUnit, path("bare.mod"), "REPLACE"), 0);
    NITFIL(kUnit, -1, status);
    NEWDIR(kUnit, -1, 1, status);
    SAVFIL();
    CLSFIL(kUnit, -1);
    fio::close(kUnit);
    std::ofstream text(path("text.mod"));
    for (int k = 0; k < 5000; ++k) text << "not a model file\n";
  }
  for (const char* name : {"bare.mod", "text.mod"}) {
    start_engine();
    enginetest::window_lines().clear();
    ASSERT_EQ(enginetest::open_model(kUnit, path(name), "OLD"), 0) << name;
    status = 0;
    NPGFIL(kUnit, -1, 0, owner, version, status);
    EXPECT_EQ(status, kPgNotModelFile) << name;
    const std::string said = enginetest::all_window_text();
    EXPECT_NE(said.find("THE MODEL FILE IS DAMAGED, OR IS NO MODEL FILE:"), std::string::npos) << said;
    EXPECT_NE(said.find("IT HAS NO MODEL-FILE HEADER"), std::string::npos) << said;
    EXPECT_EQ(said.find("TOO OLD"), std::string::npos) << said;
    fio::close(kUnit);
  }
  // An empty file cannot even be read: the input/output status comes back.
  std::ofstream(path("empty.mod")).flush();
  start_engine();
  ASSERT_EQ(enginetest::open_model(kUnit, path("empty.mod"), "OLD"), 0);
  status = 0;
  NPGFIL(kUnit, -1, 0, owner, version, status);
  EXPECT_GT(status, 0);
}

TEST_F(ModelFileTest, ControlValueSlots) {
  fresh_model();
  std::int32_t status = -99;
  PDBVDT(77, 3, 1.25f, 0, status);
  ASSERT_EQ(status, 0);
  PDBVDT(0, 0, -4.5f, 5, status);
  std::int32_t iv = 0;
  float rv = 0;
  GDBVDT(iv, 3, rv, 5, status);
  EXPECT_EQ(iv, 77);
  EXPECT_EQ(rv, -4.5f);
  // Index 0 skips a part; the super element's directory is current again.
  iv = -1;
  GDBVDT(iv, 0, rv, 0, status);
  EXPECT_EQ(iv, -1);
  std::int32_t n = 0;
  ANTDAT(kTypeNode, n);  // would be a system error in the main directory
  EXPECT_EQ(n, 0);
  reopen();
  GDBVDT(iv, 3, rv, 5, status);
  EXPECT_EQ(iv, 77);
  EXPECT_EQ(rv, -4.5f);
  EXPECT_EXIT(PDBVDT(1, 101, 0, 0, status), ExitedWithCode(1), "ILLEGAL VALUE OF IXIARR =        101");
  EXPECT_EXIT(GDBVDT(iv, 0, rv, 101, status), ExitedWithCode(1), "IXRARR");
}

TEST_F(ModelFileTest, SuperElementsAreFoundByTypeAndInstance) {
  open_file("model.mod", true);
  std::int32_t status = -99, exists = -1;
  std::int32_t isutp = 0, isuin = 0;
  WHCSEL(isutp, isuin, status);
  EXPECT_EQ(isutp, -1);
  EXPECT_EQ(isuin, -1);
  EXPECT_EQ(status, 0);
  NEWSEL(5, 1, status);
  NEWSEL(5, 2, status);
  NEWSEL(3, 1, status);
  ASSERT_EQ(status, 0);
  std::int32_t r1 = kNone, rx = 0;
  FNDSEL(5, 1, r1, status);
  FNDSEL(5, 3, rx, status);
  EXPECT_NE(r1, kNone);
  EXPECT_EQ(rx, kNone);
  EXSSEL(3, 1, exists, status);
  EXPECT_EQ(exists, 1);
  EXSSEL(3, 2, exists, status);
  EXPECT_EQ(exists, 0);
  // In order of type: (3, 1), then the two of type 5.
  GSELNO(1, isutp, isuin, status);
  EXPECT_EQ(isutp, 3);
  GSELNO(3, isutp, isuin, status);
  EXPECT_EQ(isutp, 5);
  EXPECT_EXIT(GSELNO(4, isutp, isuin, status), ExitedWithCode(1), "ISELSQ");
  EXPECT_EXIT(NEWSEL(5, 2, status), ExitedWithCode(1), "SUPER ELEMENT ALREADY EXISTS");
  EXPECT_EXIT(CURSEL(4, 1, status), ExitedWithCode(1), "SUPER ELEMENT DONOT EXIST");
  // Each super element has its own directory: a node of one is not in the
  // other.
  CURSEL(5, 2, status);
  node(1);
  WHCSEL(isutp, isuin, status);
  EXPECT_EQ(isutp, 5);
  EXPECT_EQ(isuin, 2);
  std::int32_t nodes = 0, entries = 0;
  NUMNOD(nodes, entries);
  EXPECT_EQ(nodes, 1);
  std::int32_t p = kNone;
  GIPNOD(1, p);
  EXPECT_NE(p, kNone);
  CURSEL(5, 1, status);
  NUMNOD(nodes, entries);
  EXPECT_EQ(nodes, 0);
  GIPNOD(1, p);
  EXPECT_EQ(p, kNone);
  CURSEL(-1, 0, status);
  WHCSEL(isutp, isuin, status);
  EXPECT_EQ(isutp, -1);
}

// A directory page that cannot take the next type (here the B-spline
// library's definer reports it) undoes the whole super element.
TEST_F(ModelFileTest, SuperElementWhoseTypesDoNotFitIsUndone) {
  open_file("model.mod", true);
  BsplineTypeSeam full;
  full.NTPBSC = [](std::string_view, std::int32_t& status) { status = -12; };
  install_bspline_type_seam(full);
  std::int32_t status = 0, exists = -1;
  NEWSEL(4, 1, status);
  EXPECT_EQ(status, -12);
  EXSSEL(4, 1, exists, status);
  EXPECT_EQ(exists, 0);
  std::int32_t count = -1;
  ANTDAT(kTypeSuperElement, count);
  EXPECT_EQ(count, 0);
  reset_bspline_type_seam();
  NEWSEL(4, 1, status);
  EXPECT_EQ(status, 0);
  CURSEL(4, 1, status);
  EXPECT_EQ(status, 0);
  node(1);
}

// Two super elements get identical type tables, also after reopening.
TEST_F(ModelFileTest, TypeTablesOfSuperElementsAgree) {
  open_file("model.mod", true);
  std::int32_t status = 0;
  NEWSEL(1, 1, status);
  NEWSEL(2, 1, status);
  close_file();
  start_engine();
  layout();
  open_file("model.mod", false);
  NEWSEL(3, 1, status);
  ASSERT_EQ(status, 0);
  std::vector<std::int32_t> first;
  for (std::int32_t se : {1, 2, 3}) {
    CURSEL(se, 1, status);
    std::vector<std::int32_t> types;
    for (std::int32_t t = 1; t <= 1100; ++t) {
      std::int32_t absent = 1, keys = 0, split = 0;
      bool f0, f1, f2, f3;
      ATTTYP(t, absent, f0, f1, f2, f3, keys, split);
      if (absent == 0) types.push_back(t * 100 + keys * 10 + (f2 ? 1 : 0) + (f3 ? 2 : 0));
    }
    if (se == 1)
      first = types;
    else
      EXPECT_EQ(types, first) << se;
  }
  EXPECT_EQ(first.size(), 33u);
}

struct AsuView {
  std::int32_t type, instance, position, height;
};

AsuView view(std::int32_t rec) {
  AsuView v{};
  std::int32_t status = 0;
  GASUDT(rec, 204, v.type, status);
  GASUDT(rec, 205, v.instance, status);
  GASUDT(rec, 311, v.position, status);
  GASUDT(rec, 312, v.height, status);
  return v;
}

std::vector<std::pair<std::int32_t, std::int32_t>> preorder() {
  std::vector<std::pair<std::int32_t, std::int32_t>> out;
  std::int32_t status = 0, root = kNone;
  GIPASU(0, 1, root, status);
  for (std::int32_t r = root; r != kNone;) {
    const AsuView v = view(r);
    out.emplace_back(v.type, v.instance);
    PREASU(r, r, status);
  }
  return out;
}

// 7, 8, 9 and 5 under the root; 5 moves under 7, 7 (with 5) under 8; then
// including 7 under 9 copies the subtree of 7 as instance 2.
TEST_F(ModelFileTest, ActualSuperElementTree) {
  open_file("model.mod", true);
  std::int32_t status = -99, isuin = 0;
  NEWASU(0, 7, isuin, status);
  NEWASU(0, 8, isuin, status);
  NEWASU(0, 9, isuin, status);
  NEWASU(0, 5, isuin, status);
  ASSERT_EQ(status, 0);
  // 5 under 7 (moved), 7 under 8 (moved with its child).
  NEWASU(7, 5, isuin, status);
  EXPECT_EQ(isuin, 1);
  NEWASU(8, 7, isuin, status);
  EXPECT_EQ(isuin, 1);
  using P = std::pair<std::int32_t, std::int32_t>;
  EXPECT_EQ(preorder(), (std::vector<P>{{0, 1}, {8, 1}, {7, 1}, {5, 1}, {9, 1}}));
  std::int32_t r = kNone;
  GIPASU(9, 1, r, status);
  EXPECT_EQ(view(r).position, 2);  // the root's remaining children renumbered
  GIPASU(8, 1, r, status);
  EXPECT_EQ(view(r).position, 1);
  EXPECT_EQ(view(r).height, 3);
  GIPASU(0, 1, r, status);
  EXPECT_EQ(view(r).height, 4);
  // A subtree cannot be hung under itself.
  EXPECT_EXIT(NEWASU(5, 8, isuin, status), ExitedWithCode(1), "ILLEGAL INPUT");
  // 7 already hangs under 8: including it under 9 copies its subtree.
  NEWASU(9, 7, isuin, status);
  EXPECT_EQ(isuin, 2);
  EXPECT_EQ(preorder(), (std::vector<P>{{0, 1}, {8, 1}, {7, 1}, {5, 1}, {9, 1}, {7, 2}, {5, 2}}));
  GIPASU(9, 1, r, status);
  EXPECT_EQ(view(r).height, 3);
  // Instance translation between the prototype subtree of 7 and copy 2.
  std::int32_t isuinf = 1, isuin2 = 0;
  REFASU(1, 7, 2, 5, isuinf, isuin2, status);
  EXPECT_EQ(isuin2, 2);
  isuinf = 0;
  REFASU(0, 7, 2, 5, isuinf, isuin2, status);
  EXPECT_EQ(isuinf, 1);
  isuinf = 1;
  REFASU(1, 7, 2, 7, isuinf, isuin2, status);
  EXPECT_EQ(isuin2, 2);
  isuinf = 3;
  EXPECT_EXIT(REFASU(1, 7, 2, 5, isuinf, isuin2, status), ExitedWithCode(1),
              "REQUIRED ACTUAL SUPER ELEMENT INSTANCE NOT FOUND");
  // A parent type that occurs twice.
  EXPECT_EXIT(NEWASU(7, 9, isuin, status), ExitedWithCode(1), "INCLUDED MORE THAN ONCE PLACE");
  EXPECT_EXIT(NEWASU(0, 7, isuin, status), ExitedWithCode(1), "SUPER ELEMENT ALREADY EXISTS");
  EXPECT_EXIT(NEWASU(8, 4, isuin, status), ExitedWithCode(1), "SUPER ELEMENT DONOT EXIST");
}

TEST_F(ModelFileTest, ActualSuperElementValuesAndTag) {
  open_file("model.mod", true);
  std::int32_t status = 0, isuin = 0, r = kNone, v = 0;
  NEWASU(0, 7, isuin, status);
  GIPASU(7, 1, r, status);
  PASUDT(r, 314, 12345, status);
  PASUTG(r, 4, 6, status);
  GASUDT(r, 314, v, status);
  EXPECT_EQ(v, 6345);
  PASUTG(r, 2, 0, status);
  GASUDT(r, 314, v, status);
  EXPECT_EQ(v, 6305);
  PASUDT(r, 313, -8, status);
  GASUDT(r, 313, v, status);
  EXPECT_EQ(v, -8);
  std::int32_t p = 0;
  GASUIP(r, 302, p, status);
  EXPECT_EQ(p, kNone);
  std::int32_t root = kNone;
  GIPASU(0, 1, root, status);
  GASUIP(r, 301, p, status);
  EXPECT_EQ(p, root);
  EXPECT_EXIT(PASUTG(r, 5, 1, status), ExitedWithCode(1), "ITAGNO");
  EXPECT_EXIT(PASUTG(r, 1, 10, status), ExitedWithCode(1), "ITAGA");
  EXPECT_EXIT(PASUDT(r, 312, 1, status), ExitedWithCode(1), "LIDATA");
  EXPECT_EXIT(GASUIP(r, 304, p, status), ExitedWithCode(1), "LIP");
}

TEST_F(ModelFileTest, AuxiliaryDataSets) {
  fresh_model();
  std::int32_t status = -99, exists = -1;
  // No routine makes auxiliary data sets: make one by hand.
  std::int32_t dir = 0;
  {
    std::int32_t v = 0, prev = 0, next = 0;
    CURDIR(kUnit, -1, 1, v, prev, next, status);
    dir = NEWDIR(kUnit, -1, 3, status);
    const std::int32_t rec = NEWDAT(kTypeAuxiliary, 2, status);
    std::int32_t off = 0, len = 0;
    BUFDAT(kTypeAuxiliary, rec, off, len);
    PUI4VA(off, 1, len, dir);
    CNGKEY(kTypeAuxiliary, rec, 1, 4);
    CURSEL(1, 1, status);
  }
  EXSAUX(4, exists, status);
  EXPECT_EQ(exists, 1);
  EXSAUX(5, exists, status);
  EXPECT_EQ(exists, 0);
  std::int32_t n = -1, rec = 0;
  NUMNOD(n, rec);  // still in the super element
  EXPECT_EQ(n, 0);
  CURAUX(4, status);
  EXPECT_EQ(status, 0);
  // The auxiliary directory has no auxiliary-record type: no records.
  NUMAUX(n);
  EXPECT_EQ(n, 0);
  FNDAUX(1, rec);
  EXPECT_EQ(rec, kNone);
  CURAUX(-1, status);
  EXPECT_EXIT(CURAUX(5, status), ExitedWithCode(1), "AUXILIARY DO NOT EXIST");
  (void)dir;
}

TEST_F(ModelFileTest, AuxiliaryRecordsAreReadByGroups) {
  fresh_model();
  const AuxRecordLayout& a = pg_layout().aux_record;
  std::int32_t status = 0;
  NEWTYP(a.type, 1, 1, 1, 0, 0, 0, 0, status);
  std::int32_t recs[2];
  for (std::int32_t k = 0; k < 2; ++k) {
    recs[k] = NEWDAT(a.type, a.length, status);
    std::int32_t off = 0, len = 0;
    BUFDAT(a.type, recs[k], off, len);
    for (std::int32_t f = 0; f < a.length; ++f) PUI4VA(off, f, len, 100 * (k + 1) + f);
    PUREVA(off, a.group3_real, len, 2.5f);
  }
  std::int32_t n = 0, rec = kNone;
  NUMAUX(n);
  EXPECT_EQ(n, 2);
  FNDAUX(200, rec);
  EXPECT_EQ(rec, recs[1]);
  rec = 1;
  GNXAUX(rec);
  EXPECT_EQ(rec, recs[0]);
  std::int32_t id = 0;
  GAUXID(rec, id);
  EXPECT_EQ(id, 100);
  std::array<std::int32_t, 3> g1{};
  GAUXD1(rec, g1);
  EXPECT_EQ(g1, (std::array<std::int32_t, 3>{101, 102, 103}));
  std::int32_t iv = 0;
  float rv = 0;
  std::array<std::int32_t, 2> p1{}, p2{}, g4{};
  std::array<std::int32_t, 4> ptrs{};
  GAUXD3(rec, iv, rv, p1, p2, ptrs);
  EXPECT_EQ(iv, 109);
  EXPECT_EQ(rv, 2.5f);
  EXPECT_EQ(p2, (std::array<std::int32_t, 2>{113, 114}));
  EXPECT_EQ(ptrs, (std::array<std::int32_t, 4>{115, 116, 117, 118}));
  GAUXD4(rec, g4);
  EXPECT_EQ(g4, (std::array<std::int32_t, 2>{119, 120}));
  PAUXLH(rec, 68, 77);
  GAUXLH(rec, 68, iv);
  EXPECT_EQ(iv, 77);
}

}  // namespace
}  // namespace blm::pgtest
