// Tests of the B-spline library's records: point lists and their circular
// two-way links, the word layouts, curve deletion, the tolerances, the
// identification and the numbered messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "jacket/bspline/bspline_test_support.h"
#include "platform/fio/fio.h"
#include "runtime/messages/messages.h"
#include "runtime/util/util.h"

namespace blm::bsptest {
namespace {

using RecordsTest = BsplineTest;

// Asks the buffer for the length a record was really created with, which lets the tests check the
// layout sums from outside.
std::int32_t record_length(std::int32_t type, std::int32_t pointer) {
  std::int32_t offset = 0, length = 0;
  BUFDAT(type, pointer, offset, length);
  return length;
}

TEST_F(RecordsTest, AnEmptyPointListLinksToItsHeadAndDeletesAlone) {
  std::int32_t status = -99;
  std::int32_t head = NEWBSL(false, 3, status);
  ASSERT_EQ(status, 0);
  // With R = P = 1 a head takes 2P + 5 + 6R = 13 words.
  EXPECT_EQ(record_length(2, head), 13);
  std::int32_t records = -1, derivatives = -1, m = 0, forward = 0, backward = 0;
  bool open = true;
  GHDBSL(head, records, derivatives, open, m, forward, backward);
  EXPECT_EQ(forward, head);
  EXPECT_EQ(backward, head);
  EXPECT_FALSE(open);
  EXPECT_EQ(m, 3);
  EXPECT_EQ(records, 0);
  EXPECT_EQ(instances(2), 1);
  DELBSL(head);
  // DELBSL takes the pointer by reference and clears it, so a deleted list cannot be reached
  // through this variable again.
  EXPECT_EQ(head, kNone);
  EXPECT_EQ(instances(2), 0);
}

TEST_F(RecordsTest, PointRecordsFormACircularListInCurveOrder) {
  const std::vector<Point> points{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  std::int32_t head = point_list(points, true);
  std::int32_t records = 0, derivatives = -1, m = 0, first = 0, last = 0;
  bool open = false;
  GHDBSL(head, records, derivatives, open, m, first, last);
  EXPECT_EQ(records, 3);
  EXPECT_EQ(derivatives, 0);
  EXPECT_TRUE(open);

  // Forward from the head visits the points in order and comes back.
  std::int32_t record = first, previous = head;
  for (const Point& want : points) {
    std::array<float, 3> got{};
    std::int32_t n = -1, forward = 0, backward = 0;
    // The keep length of 0 holds no buffer range, and the null ORDERS is allowed because these
    // records have no derivatives.
    GPTBSL(record, 0, 0, 3, got.data(), n, nullptr, forward, backward);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(got, want);
    // The backward link is checked against the record just visited, which is the head for the
    // first point.
    EXPECT_EQ(backward, previous);
    // Without derivative vectors a record of dimension 3 has 2P+1+3R words.
    EXPECT_EQ(record_length(2, record), 6);
    previous = record;
    record = forward;
  }
  // After the last point the forward link must lead back to the head, and the head's backward link
  // must name that last point.
  EXPECT_EQ(record, head);
  EXPECT_EQ(last, previous);

  // Three point records and the head share type 2, hence four instances.
  EXPECT_EQ(instances(2), 4);
  DELBSL(head);
  EXPECT_EQ(instances(2), 0);
}

TEST_F(RecordsTest, OneRecordIsBothEndsOfItsList) {
  std::int32_t head = point_list({{0, 0, 0}});
  std::int32_t records = 0, derivatives = 0, m = 0, first = 0, last = 0;
  bool open = true;
  GHDBSL(head, records, derivatives, open, m, first, last);
  // With a single record the head's two links meet in it, and its own two links both lead back to
  // the head. DELBSL must then stop after one pass.
  EXPECT_EQ(first, last);
  EXPECT_NE(first, head);
  std::int32_t forward = 0, backward = 0;
  GLKBSL(first, forward, backward);
  EXPECT_EQ(forward, head);
  EXPECT_EQ(backward, head);
  DELBSL(head);
  EXPECT_EQ(instances(2), 0);
}

TEST_F(RecordsTest, DerivativeVectorsAndTheirOrdersAreKeptWithThePoint) {
  std::int32_t status = -99;
  std::int32_t head = NEWBSL(true, 2, status);
  const std::vector<float> vectors{1, 2, 3, 4, 5, 6};  // point and two derivatives
  const std::vector<std::int32_t> orders{1, 2};
  // M = 2 and N = 2, so the six values are the point (1, 2) followed by the derivative vectors (3,
  // 4) and (5, 6).
  const std::int32_t record = APPBSL(vectors, 2, 2, orders, head, status);
  ASSERT_EQ(status, 0);
  // 2P + 1 + (n+1)·m·R + n words.
  EXPECT_EQ(record_length(2, record), 2 + 1 + 6 + 2);
  // Room for (2 + 1) * 2 values and two orders, as GPTBSL writes without knowing the size of the
  // arrays.
  std::vector<float> got(6);
  std::vector<std::int32_t> got_orders(2);
  std::int32_t n = 0, forward = 0, backward = 0;
  GPTBSL(record, 0, 0, 2, got.data(), n, got_orders.data(), forward, backward);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(got, vectors);
  EXPECT_EQ(got_orders, orders);
  DELBSL(head);
}

TEST_F(RecordsTest, CriticalPointsAndCountsOfTheHead) {
  std::int32_t head = point_list({});
  const Point p1{1, 2, 3}, p2{-4, -5, -6};
  PCPBSL(head, 2, p1, p2);
  // Stores 7 for a list without any record: the count is kept as given, and DELBSL still works
  // because it follows the links instead of counting.
  PCNBSL(head, 7, 0);
  std::int32_t count = 0;
  Point q1{}, q2{};
  GCPBSL(head, count, q1, q2);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(q1, p1);
  EXPECT_EQ(q2, p2);
  std::int32_t records = 0, derivatives = 0, m = 0, first = 0, last = 0;
  bool open = true;
  GHDBSL(head, records, derivatives, open, m, first, last);
  EXPECT_EQ(records, 7);
  DELBSL(head);
}

TEST_F(RecordsTest, ACurveGoesWithItsParameterRecord) {
  std::int32_t curve = fitted(circle(8, 1.0f));
  // The fit creates two records, the curve header of type 3 and its parameter record of type 4;
  // deleting the curve must remove both.
  EXPECT_EQ(instances(3), 1);
  EXPECT_EQ(instances(4), 1);
  std::int32_t parameters = kNone;
  GPRBSP(curve, parameters);
  EXPECT_NE(parameters, kNone);
  DELBSP(curve);
  EXPECT_EQ(curve, kNone);
  EXPECT_EQ(instances(3), 0);
  EXPECT_EQ(instances(4), 0);
}

TEST_F(RecordsTest, LayoutOffsetsFollowTheWordSizes) {
  // With R = P = 1 a closed cubic curve through N points of dimension 3
  // takes 14 + 4(N + 7) words and its parameter record N + 2.
  std::int32_t curve = fitted(circle(10, 1.0f));
  // For N = 10 this is 14 + 4 * 17 = 82 words.
  EXPECT_EQ(record_length(3, curve), 14 + 4 * (10 + 7));
  std::int32_t parameters = kNone;
  GPRBSP(curve, parameters);
  EXPECT_EQ(record_length(4, parameters), 12);
  // The curve is deleted while the sizes it was created with are still in force, because the next
  // call changes the shared P.
  DELBSP(curve);

  // Two words per pointer move every field after the links.
  NCMBSP("QY5048", 1, 2);
  std::int32_t status = -99;
  std::int32_t head = NEWBSL(false, 3, status);
  // With P = 2 the head grows from 13 to 15 words.
  EXPECT_EQ(record_length(2, head), 2 * 2 + 5 + 6);
  PCNBSL(head, 0, 0);
  std::int32_t records = -1, derivatives = -1, m = 0, first = 0, last = 0;
  bool open = true;
  // Reading the dimension and the open flag back shows that writer and reader agree on the moved
  // offsets.
  GHDBSL(head, records, derivatives, open, m, first, last);
  EXPECT_EQ(m, 3);
  EXPECT_FALSE(open);
  // Puts back the one-word pointer sizes, since the layout is shared state.
  NCMBSP("QY5048", 1, 1);
}

TEST_F(RecordsTest, TolerancesScaleWithTheCoordinateTolerance) {
  BSPTOL();
  EXPECT_FLOAT_EQ(bspline_tolerances().length, 0.001f);
  EXPECT_FLOAT_EQ(bspline_tolerances().search, 1e-5f);
  // T = 2 gives 0.1 * 2 and 0.001 * 2 for the working pair, while the base pair, the fraction and
  // the substeps must stay as BSPTOL set them.
  BSPSCL(2.0f);
  const BsplineTolerances& t = bspline_tolerances();
  EXPECT_FLOAT_EQ(t.length, 0.2f);
  EXPECT_FLOAT_EQ(t.search, 0.002f);
  EXPECT_FLOAT_EQ(t.base_length, 0.001f);
  EXPECT_FLOAT_EQ(t.base_search, 1e-5f);
  EXPECT_FLOAT_EQ(t.fraction, 0.01f);
  EXPECT_EQ(t.substeps, 5);
}

TEST_F(RecordsTest, Identification) {
  // The initial lengths matter: each text comes back blank-padded to the length its string had, so
  // "BSP" in a string of 4 becomes "BSP ".
  std::string tag(4, 'x'), description(20, 'x'), version(8, 'x'), f4(2, 'x'), f5(1, 'x'),
      date(11, 'x');
  BSPIDN(tag, description, version, f4, f5, date);
  EXPECT_EQ(tag, "BSP ");
  EXPECT_EQ(description, "B-spline library    ");
  EXPECT_EQ(version, "6.2-01  ");
  EXPECT_EQ(f4, "  ");
  EXPECT_EQ(f5, " ");
  EXPECT_EQ(date, "10-FEB-2004");
}

std::string buffer_line(std::int32_t line) {
  const std::string text = message_state().buffer.substr(static_cast<std::size_t>((line - 1) * 80), 80);
  return text.substr(0, static_cast<std::size_t>(LENTRM(text)));
}

TEST_F(RecordsTest, NumberedMessages) {
  struct Case {
    std::int32_t i;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {-1, {"NATURAL END CONDITIONS:", "DERIVATIVES ALREADY GIVEN"}},
      {-2, {"LENGTH OR PAR. ARRAY < ORDER OF B-SPLINE", "OR ORDER OF B-SPLINE < 1"}},
      {-7, {"W IS NON-INVERTIBLE"}},
      {-13, {"PARAMETER VALUE NOT FOUND"}},
      {-14, {"MORE THAN 2 CRITICAL POINTS ON CURVE."}},
  };
  for (const Case& c : cases) {
    // Empties the buffer before each case, so the line count belongs to this message alone.
    MSGCLR();
    BSPMSG(c.i);
    // Has to hold before the lines are compared, as the loop below reads as many lines as the case
    // expects.
    ASSERT_EQ(message_state().line_count, static_cast<std::int32_t>(c.lines.size())) << c.i;
    for (std::size_t l = 0; l < c.lines.size(); ++l)
      EXPECT_EQ(buffer_line(static_cast<std::int32_t>(l + 1)), c.lines[l]) << c.i;
  }
  MSGCLR();
}

TEST_F(RecordsTest, NumbersOutsideTheCatalogueAreAnIllegalUse) {
  const std::string file = path("stdout.txt");
  // Takes 0 and a positive number from above the valid range, and -15 as the first number below
  // its last entry.
  for (std::int32_t i : {0, 5, -15}) {
    fio::OpenSpec spec;
    spec.file = file;
    spec.status = "REPLACE";
    ASSERT_EQ(fio::open(20, spec), 0);
    std::int32_t in = 5, out = 20;
    // Sends the standard output to unit 20, so the report of the illegal call lands in a file the
    // test can read.
    STDUNT(1, in, out);
    MSGILL("NO ABORT", " ", 0);
    BSPMSG(i);
    // The file is closed before it is read back, and the standard units 5 and 6 are restored
    // before any check runs.
    fio::close(20);
    in = 5;
    out = 6;
    STDUNT(1, in, out);
    std::ifstream text(file);
    std::string all((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("BSPMSG"), std::string::npos) << i;
    EXPECT_NE(all.find("INVALID MESSAGE NUMBER"), std::string::npos) << i;
    // The report must not leave a line in the message buffer, since BSPMSG returns before its
    // first MSGPUT.
    EXPECT_EQ(message_state().line_count, 0) << i;
  }
}

}  // namespace
}  // namespace blm::bsptest
