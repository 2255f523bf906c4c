// The number of values a record READ takes must hold, fixed by its name or
// by values in it: each record as the writer writes it is taken, with one
// line of zeros more (a continuation line where no record goes on) it is
// refused naming what fixes its length, and with its last line lost it is
// refused as short.
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "exchange/reader/reader_test_support.h"
#include "exchange/reader/record_lengths.h"

namespace blm::reader_test {
namespace {

using RecordLengths = ReaderTest;

struct Case {
  Rec record;          // as the writer writes it
  std::string called;  // what calls for its length, as the message says
};

// Values V of the record, then N more (or, N negative, -N fewer) whole
// lines of values.
Rec lines_changed(Rec r, int n) {
  const std::size_t lines = (r.values.size() + 3) / 4;
  r.values.resize(4 * (lines + static_cast<std::size_t>(n)), 0.0f);
  return r;
}

std::string amount(std::size_t values, std::size_t lines) {
  return std::to_string(values) + " VALUES IN " + std::to_string(lines) + (lines == 1 ? " LINE" : " LINES");
}

TEST_F(RecordLengths, RecordWithALineMoreOrLessThanItsLengthCallsForIsRefused) {
  std::vector<float> morssol(30, 1.0f);
  morssol[29] = 0;
  std::vector<float> misopl = {1, 1, 2.1e11f, 0.3f, 7850, 0, 0, 0, 1, 0.002f, 4.2e8f};
  std::vector<float> brigac(20, 0.5f);
  brigac[2] = 1;  // complex: twelve reals
  const std::vector<Case> cases = {
      {{"GNODE", {10, 1, 6, 123456}}, "ITS NAME CALLS FOR " + amount(4, 1)},
      {{"BNTRCOS", {1, 1, 0, 0, 0, 1, 0, 0, 0, 1}}, "ITS NAME CALLS FOR " + amount(10, 3)},
      {{"GPIPE", {1, 1.8f, 2, 0.1f, 1, 1}}, "ITS NAME CALLS FOR " + amount(6, 2)},
      {{"GECC", {1, 2, 0.1f, 0.2f, 0.3f}}, "VALUE 2 (IOPT = 2) CALLS FOR " + amount(5, 2)},
      // One point of the curve: 8 reals and 2 of the point after the number.
      {{"MISOPL", misopl}, "VALUE 9 (NPOINTS = 1) CALLS FOR " + amount(11, 3)},
      // A 2 x 2 spring: its order and the 3 of the triangle after the number.
      {{"MGSPRNG", {2, 2, 1, 0, 4}}, "VALUE 2 (NDOF = 2) CALLS FOR " + amount(5, 2)},
      // Two nodes of one degree of freedom: M = 2, 3 of the triangle, 3 more.
      {{"MSHGLSP", {3, 1, 1, 1, 5, 0, 5}}, "VALUES 3 AND 4 (NDOF1, NDOF2) CALL FOR " + amount(7, 2)},
      {{"MORSSOL", morssol}, "ITS NAME CALLS FOR " + amount(30, 8)},
      {{"BGRAV", {1, 0, 0, 0, 0, 0, -9.81f}}, "ITS NAME CALLS FOR " + amount(7, 2)},
      {{"BRIGAC", brigac}, "VALUE 3 (ICOMPL = 1) CALLS FOR " + amount(20, 5)},
      {{"BNINCO", {1, 1, 0, 0, 1, 6, 1, 2, 3, 4, 5, 6}}, "VALUE 6 (NDOF = 6) CALLS FOR " + amount(12, 3)},
      {{"BELFIX", {1, 1, 0, 0, 1, 1, 1, 1, 1, 1}}, "ITS NAME CALLS FOR " + amount(10, 3)},
      {{"GELMNT1", {100, 1, 15, 0, 1, 2}}, "VALUE 3 (ELTYP = 15) CALLS FOR " + amount(6, 2)},
      // Six real and six imaginary values.
      {{"BNLOAD", {1, 0, 1, 0, 1, 6, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6}},
       "VALUES 3 AND 6 (ICOMPL, NDOF) CALL FOR " + amount(18, 5)},
      {{"BEUSLO", {1, 1, 0, 0, 1, 3, 0, 0, 5, 6, 7}}, "VALUE 6 (NDATA = 3) CALLS FOR " + amount(11, 3)},
      // One value for each of the 2 layers (value 2) of one node (value 6).
      {{"BEISTE", {1, 2, 0, 2, 1, 1, 0, 20, 30}},
       "VALUES 2, 3, 4 AND 6 (NLAYER TO NDATA) CALL FOR " + amount(9, 3)},
      {{"GSLSTIFF", {1, 1, 0.5f, 1, 2, 1, 3, 4, 0.25f}}, "THE COUNTS NECC AND NSECT CALL FOR " + amount(9, 3)},
      {{"GSEPSPEC", {1, 3, 2, 0.1f, 0.2f, 0.3f}}, "VALUE 3 (NDIST = 2) CALLS FOR " + amount(6, 2)},
      {{"BLDEP", {2, 1, 1, 2, 1, 1, 0.5f, 0, 2, 2, 0.5f, 0}}, "VALUE 4 (NDEP = 2) CALLS FOR " + amount(12, 3)},
      {{"SPROSECT", {5, 1, 1, 250, 0.5f}}, "VALUE 1 (NFIELD = 5) CALLS FOR " + amount(5, 2)},
      {{"SCONMESH", {6, 1, 1, 1, 1, 1}}, "VALUE 1 (NFIELD = 6) CALLS FOR " + amount(6, 2)},
  };
  for (const Case& c : cases) {
    const std::string& name = c.record.name;
    const std::size_t lines = (c.record.values.size() + 3) / 4;
    for (const int more : {0, 1, -1}) {
      if (more < 0 && lines == 1) continue;
      model_lines({});
      reader::reset_reader_cache();
      read_records(file_of({lines_changed(c.record, more)}));
      const std::size_t held = lines + static_cast<std::size_t>(more);
      const std::string where = ", CARD : " + name;
      if (more == 0) {
        EXPECT_FALSE(said("DATA ON CARD")) << name;
        continue;
      }
      EXPECT_EQ(complete_, 0) << name << more;
      if (more > 0) {
        EXPECT_TRUE(said("TOO MUCH DATA ON CARD: " + amount(4 * held, held))) << name;
        EXPECT_TRUE(said(c.called)) << name << ": " << c.called;
      } else {
        EXPECT_TRUE(said("NOT ENOUGH DATA ON CARD: " + amount(4 * held, held))) << name;
      }
      // The record's last line, IDENT being line 1.
      char near[64];
      std::snprintf(near, sizeof near, "NEAR LINE %8zu%s", 1 + held, where.c_str());
      EXPECT_TRUE(said(near)) << name << more;
      EXPECT_EQ(times_said("NEAR LINE"), 1u) << name << more;
    }
  }
}

// A beam's unit-vector list holds three numbers whatever its node count:
// with its fixation list of one number per node, 17 values in 5 lines for
// a beam of 2 nodes, 18 for one of 3.
TEST_F(RecordLengths, UnitVectorListOfABeamHoldsThreeNumbers) {
  struct Beam {
    float type;
    int nodes;
  };
  for (const Beam b : {Beam{15, 2}, Beam{23, 3}}) {
    Rec references = {"GELREF1", {1, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, -1}};
    for (int k = 0; k < b.nodes; ++k) references.values.push_back(0);
    for (const float u : {1.0f, 2.0f, 3.0f}) references.values.push_back(u);
    const std::size_t values = references.values.size();
    ASSERT_EQ(values, 15u + static_cast<std::size_t>(b.nodes));
    for (const int more : {0, 1}) {
      SCOPED_TRACE(std::to_string(b.nodes) + " nodes, lines more: " + std::to_string(more));
      model_lines({});
      reader::reset_reader_cache();
      std::vector<Rec> body = nodes_records(b.nodes);
      Rec beam = {"GELMNT1", {100, 1, b.type, 0}};
      for (int k = 1; k <= b.nodes; ++k) beam.values.push_back(float(k));
      body.push_back(beam);
      for (float u = 1; u <= 3; ++u) body.push_back({"GUNIVEC", {u, 0, 0, 1}});
      body.push_back(lines_changed(references, more));
      read_records(file_of(body));
      EXPECT_EQ(complete_, more == 0 ? 1 : 0);
      EXPECT_EQ(said("VALUES 9 TO 12 AND THE ELEMENT'S NODES CALL FOR " + amount(values, 5)), more == 1);
      EXPECT_EQ(times_said("DATA ON CARD"), more == 1 ? 1u : 0u);
    }
  }
}

// An element of a type that takes any number of nodes holds its own: the
// reader fixes no length for it, whatever the type's usual count (a pile
// of 1 node, a two-node type), and the element is made with all of them.
TEST_F(RecordLengths, ElementOfATypeOfAnyNodeCountHoldsItsOwnNodes) {
  for (const float type : {45.0f, 2.0f}) {
    SCOPED_TRACE(type);
    model_lines({});
    reader::reset_reader_cache();
    std::vector<Rec> body = nodes_records(5);
    body.push_back({"GELMNT1", {100, 1, type, 0, 1, 2, 3, 4, 5}});
    read_records(file_of(body));
    EXPECT_EQ(complete_, 1);
    EXPECT_FALSE(said("DATA ON CARD"));
    std::int32_t nodes = 0;
    ASSERT_NE(element_number(1), NONEPT());
    GELIDT(element_number(1), 209, nodes);
    EXPECT_EQ(nodes, 5);
  }
}

// A continuation line behind IDENT, or behind the text lines of a TEXT
// record, continues no record.
TEST_F(RecordLengths, ContinuationLineBehindIdentOrATextIsRefused) {
  const std::string stray = "          0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00";
  for (const std::size_t after : {1u, 3u}) {
    model_lines({});
    reader::reset_reader_cache();
    write_file(file_of({{"TEXT", {1, 0, 1, 72}, {"A COMMENT"}}, {"GNODE", {10, 1, 6, 123456}}}));
    std::vector<std::string> lines = file_lines("T1.FEM");
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after), stray);
    std::ofstream out(path("T1.FEM"));
    for (const std::string& l : lines) out << l << "\n";
    out.close();
    read();
    EXPECT_EQ(complete_, 0) << after;
    EXPECT_TRUE(said("TOO MUCH DATA ON CARD: " + amount(8, 2))) << after;
    EXPECT_TRUE(said("ITS NAME CALLS FOR " + amount(4, 1))) << after;
    EXPECT_TRUE(said(after == 1 ? "NEAR LINE        2, CARD : IDENT" : "NEAR LINE        4, CARD : TEXT"))
        << after;
    // Once, though every pass reads the line behind IDENT.
    EXPECT_EQ(times_said("TOO MUCH DATA ON CARD"), 1u) << after;
    EXPECT_EQ(times_said("NEAR LINE"), 1u) << after;
    EXPECT_EQ(node_count(), 1) << "the other records are read on";
  }
}

// A count of the record that no record can hold is named as the file
// gives it, and nothing else of the record is.
TEST_F(RecordLengths, CountOutsideWhatARecordHoldsIsNamedAsTheFileHoldsIt) {
  struct Bad {
    Rec record;
    std::string said;
  };
  const std::vector<Bad> cases = {
      {{"BNBCD", {1, 7, 1, 1, 1, 1, 1, 1, 1}}, "ILLEGAL VALUE OF: NDOF    =               7"},
      {{"BLDEP", {2, 1, 1, -1}}, "ILLEGAL VALUE OF: NDEP    =              -1"},
      {{"GSLAYER", {1, 2.5e9f, 1, 2}}, "ILLEGAL VALUE OF: NLAYER  =  2.50000000E+09"},
      {{"SCONPLIS", {4, 1, 1, 1, 1}}, "ILLEGAL VALUE OF: NFIELD  =               4"},
  };
  for (const Bad& c : cases) {
    model_lines({});
    reader::reset_reader_cache();
    read_records(file_of({c.record}));
    EXPECT_TRUE(said(c.said)) << c.record.name;
    EXPECT_TRUE(said("OF THE RECORD, A COUNT THAT FIXES ITS LENGTH")) << c.record.name;
    EXPECT_EQ(times_said("ILLEGAL VALUE OF"), 1u) << c.record.name;
    EXPECT_EQ(complete_, 0) << c.record.name;
  }
}

// A set record's length field (value 1) below the 5 values of its head is
// no count of it; from there up to the real length, the members behind
// the length given lie in the padding of its last line, the first of them
// named. The set of nodes 1 and 2 holds 7 values in 2 lines.
TEST_F(RecordLengths, EverySetLengthBelowTheRealOneIsRefused) {
  for (int length = -1; length <= 7; ++length) {
    SCOPED_TRACE(length);
    model_lines({});
    reader::reset_reader_cache();
    std::vector<Rec> body = nodes_records(2);
    body.push_back({"GSETMEMB", {float(length), 1, 1, 1, 0, 1, 2}});
    body.push_back({"TDSETNAM", {4, 1, 101, 0}, {"S"}});
    read_records(file_of(body));
    if (length == 7) {
      EXPECT_EQ(complete_, 1);
      EXPECT_FALSE(said("DATA ON CARD"));
      continue;
    }
    EXPECT_EQ(complete_, 0);
    if (length < 5) {
      char given[64];
      std::snprintf(given, sizeof given, "ILLEGAL VALUE OF: NFIELD  =%16d", length);
      EXPECT_TRUE(said(given));
      EXPECT_TRUE(said("OF THE RECORD, A COUNT THAT FIXES ITS LENGTH"));
      EXPECT_FALSE(said("DATA ON CARD"));
    } else {
      const int behind = length + 1;  // member behind-5 holds behind-5
      EXPECT_TRUE(said("TOO MUCH DATA ON CARD: VALUE " + std::to_string(behind) + " (" +
                       std::to_string(behind - 5) + ") LIES BEYOND ITS END"));
      EXPECT_TRUE(said("VALUE 1 (NFIELD = " + std::to_string(length) + ") CALLS FOR " +
                       amount(static_cast<std::size_t>(length), 2)));
    }
    EXPECT_EQ(times_said("NEAR LINE"), 1u);
    EXPECT_TRUE(said("NEAR LINE        7, CARD : GSETMEMB"));
  }
}

// A record longer than the data area is checked once its handler has
// read it on: a layered material of 60 layers (1,266 values in 317 lines)
// is taken whole, one with a line more is refused; one without its last
// line its handler refuses, running out of values.
TEST_F(RecordLengths, RecordLongerThanTheDataAreaIsCheckedToItsEnd) {
  std::vector<float> morssel = {6, 1, 2, 3, 4, 60};
  for (int i = 0; i < 60 * 21; ++i) morssel.push_back(float(i + 1));
  read_records(file_of({{"MORSSEL", morssel}}));
  EXPECT_EQ(complete_, 1);
  model_lines({});
  reader::reset_reader_cache();
  read_records(file_of({lines_changed({"MORSSEL", morssel}, 1)}));
  EXPECT_EQ(complete_, 0);
  EXPECT_TRUE(said("TOO MUCH DATA ON CARD: " + amount(1272, 318)));
  EXPECT_TRUE(said("VALUE 6 (NLAYER = 60) CALLS FOR " + amount(1266, 317)));
  EXPECT_TRUE(said("NEAR LINE      319, CARD : MORSSEL"));
  model_lines({});
  reader::reset_reader_cache();
  read_records(file_of({lines_changed({"MORSSEL", morssel}, -1)}));
  EXPECT_EQ(complete_, 0);
  EXPECT_TRUE(said("UNEXPECTED END OF RECORD"));
}

// A value in the padding of a record's last line, behind the values its
// name or counts call for, is one it was not to hold: an isotropic
// material holds 6 values, a plate of one eccentricity and one section 7.
TEST_F(RecordLengths, ValueBehindTheEndOfARecordIsRefused) {
  struct Padded {
    Rec record;  // its last value is the one behind its end
    std::string said;
    std::string called;
  };
  const std::vector<Padded> cases = {
      {{"MISOSEL", {5, 2.1e11f, 0.3f, 7850, 0, 0, 5}}, "VALUE 7 (5)", "ITS NAME CALLS FOR " + amount(6, 2)},
      // Behind a padding value that is 0.
      {{"MISOSEL", {5, 2.1e11f, 0.3f, 7850, 0, 0, 0, 5}}, "VALUE 8 (5)",
       "ITS NAME CALLS FOR " + amount(6, 2)},
      {{"GSLPLATE", {8, 3, 0.5f, 1, 0.1f, 1, 4, 9}}, "VALUE 8 (9)",
       "THE COUNTS NECC AND NSECT CALL FOR " + amount(7, 2)},
  };
  for (const Padded& c : cases) {
    for (const bool behind : {false, true}) {
      model_lines({});
      reader::reset_reader_cache();
      Rec r = c.record;
      if (!behind) r.values.back() = 0;
      read_records(file_of({{"MISOSEL", {3, 1, 1, 1, 1, 1}}, general_beam(4), r}));
      EXPECT_EQ(complete_, behind ? 0 : 1) << r.name << behind;
      EXPECT_EQ(said("TOO MUCH DATA ON CARD: " + c.said + " LIES BEYOND ITS END"), behind) << r.name;
      EXPECT_EQ(said(c.called), behind) << r.name;
    }
  }
}

// A count that is no number (only an unformatted file holds one) is none
// a record can hold, not the 0 it would round to.
TEST_F(RecordLengths, CountThatIsNoNumberIsNone) {
  const std::vector<float> data = {std::numeric_limits<float>::quiet_NaN(), 1, 1, 1};
  EXPECT_EQ(reader::length_field(data, 1, "NFIELD", 0, 100).rule, reader::RecordLength::Rule::Illegal);
  EXPECT_EQ(reader::counted_length(data, 1, "NDATA", 0, 100, 8, 1).rule,
            reader::RecordLength::Rule::Illegal);
}

}  // namespace
}  // namespace blm::reader_test
