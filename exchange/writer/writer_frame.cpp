// The writer's message catalogue, the helpers every record writer shares,
// and the records that frame the file: "IDENT", "IEND" and "BSELL".
#include "exchange/writer/writer_frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "exchange/upper_seam.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "runtime/messages/messages.h"
#include "runtime/records/records.h"
#include "runtime/util/padtext.h"

namespace blm {

namespace {

// Checks records and passes them on as cards, words the writer's messages, and writes three simple
// records itself. write_record is the central path: values_are_numbers first refuses an infinity
// or NaN, using kRecordItems to name the model item concerned, then the values go to WRICRD whole
// or in pieces, and a failure there is reported once. Status 0 means success, and -1 marks a value
// that is not finite. Message texts are laid down by number through WRIMSG, after which the caller
// fills their fields and sends them.
struct Message {
  std::int32_t number;
  std::array<const char*, 3> lines;
};

// Numbers have gaps (no 11, and 99 follows 40), so a row is found by its number and not by its
// place. Each run of dollar signs is a field that the caller fills afterwards, so changing the
// fields of a line means changing the code that uses the message.
constexpr Message kMessages[] = {
    {1, {"NDOF and numbers of data in material card", "do not correspond"}},
    {2, {"WRITING OF SUPER ELEMENTS ABORTED"}},
    {3, {"NO LINEAR DEPENDENT DEGREES OF FREEDOM FOR", "NODE: INODE=$$$$$$$$$"}},
    {4, {"NOT CORROSPONDING NUMBER OF DEGREES OF ",
         "FREEDOM WITH NUMBER OF \"BETA\" CONTRIBUTIONS"}},
    {5, {"$$$$$$ NODES WRITTEN"}},
    {6, {"$$$$$$ SUPER ELEMENTS WRITTEN"}},
    {7, {"$$$$$$ BASIC ELEMENTS WRITTEN"}},
    {8, {"$$$$$$ LOAD CASES WRITTEN"}},
    {9, {"NONEXISTING NODE FOR ELEMENT"}},
    {10, {"Illegal number of material data in S80PG"}},
    {12, {"Illegal value of $$$$$$$ = $$$$$$$$$$"}},
    {13, {"MASS ON NOT DEFINED DEGREE OF FREEDOM"}},
    {14, {"NODE $$$$$$$$ IS NOT CONNECTED TO ANY ELEMENT"}},
    {15, {"$$$$$$ NODES ARE NOT CONNECTED TO ANY ELEMENT"}},
    {16, {"ELEMENT $$$$$$$$ HAS NO MATERIAL"}},
    {17, {"$$$$$$ ELEMENTS HAVE NO MATERIAL"}},
    {18, {"ELEMENT $$$$$$$$ HAS NO SECTION"}},
    {19, {"$$$$$$ ELEMENTS HAVE NO SECTION"}},
    {20, {"INTERFACE FILE IS NOT PROPER FOR ANALYSIS"}},
    {21, {"ELEMENT TYPE $$$$$$ IS NOT IMPLEMENTED"}},
    {22, {"ILLEGAL PARAMETER FOR COMBINATION OF", "ISOTROPIC AND KINEMATIC HARDENING"}},
    {23, {"ELEMENT $$$$$$$$ - LOCAL COORDINATE SYSTEM ERROR"}},
    {24, {"ILLEGAL NUMBER OF LOAD DATA IN S80PG"}},
    {25, {"         THERE ARE NO LOAD CASES"}},
    {26, {"MATERIAL TYPE MATGNS WITH $$$$$$$$", "NUMBER OF DEGREES OF FREEDOM"}},
    {27, {"SUPER ELEMENT TYPE: $$$$$$$$, INDEX: $$$$$$$$"}},
    {28, {"ECCENTRICITY NUMBER $$$$$$$$ REFERS", "NON-EXSISTING ELEMENT"}},
    {29, {"ECCENTRICITY NUMBER $$$$$$$$ REFERS", "NON-EXSISTING TRANSFORMATION"}},
    {30, {"ILLEGAL DISTRIBUTED LOAD DATA", "DISTANCE TOO LARGE COMPARED TO ELEMENT LENGTH",
          "LOADCASE: $$$$$$, ELEMENT: $$$$$$, INDEX: $$$$$$"}},
    {31, {"ILLEGAL POINT LOAD DATA", "DISTANCE TOO LARGE COMPARED TO ELEMENT LENGTH",
          "LOADCASE: $$$$$$, ELEMENT: $$$$$$, INDEX: $$$$$$"}},
    {32, {"$$$$$$ BEAM ELEMENTS GIVEN DEFAULT", "       LOCAL COORDINATE SYSTEM"}},
    {33, {"SUPER ELEMENT CAN NOT BE ROTATED OR MIRRORED DUE",
          "TO SUPER NODES WITH RARE SUPER DEGREE OF FREEDOM"}},
    {34, {"ELEMENT $$$$$$$$ HAS NO CORRESPONDING 2D TYPE"}},
    {35, {"$$$$$$ ELEMENTS HAVE NO CORRESPONDING 2D TYPE"}},
    {36, {"MATERIAL TYPE TWO NODE $$$$$$$$$$$$$$$$", "WITH TOTALLY $$$$$$$$ DEGREES OF FREEDOM"}},
    {37, {"SET $$$$$$$$ IS WRITTEN $$$$$$$$$$$$$$$$$$$$$$"}},
    {38, {"ELEMENT $$$$$$$$ HAS NO THICKNESS"}},
    {39, {"$$$$$$ ELEMENTS HAVE NO THICKNESS"}},
    {40, {"NON-POSITIVE THICKNESS DEFINED", "SOME ELEMENTS MAY BE WITHOUT THICKNESS"}},
    {99, {"FAILED TO EXPAND INTERFACE FILE"}},
};

// A record's values go out in pieces of whole cards when they do not fit
// the value buffer.
constexpr std::size_t kPiece = 596;

// What a record is about, for naming it when it cannot be written: the
// item whose number stands in value FIELD (from 1), and for a load the
// load case in value 1.
enum class Numbered : std::uint8_t { Own, InternalNode, InternalElement, LocalAxis };

struct RecordItem {
  std::string_view prefix;  // a record name, or the start of a family's names
  std::string_view label;
  std::int32_t field;
  Numbered numbered;
  bool load = false;
};

// The first matching prefix wins, so "BN" and "BE" must stay below the longer names that begin the
// same way. "BNMASS" stops at its own row and takes the node from value 1, while "BNLOAD" falls
// through to "BN" and takes the load case from value 1 and the node from value 5.
constexpr RecordItem kRecordItems[] = {
    {"GNODE", "NODE", 2, Numbered::InternalNode},
    {"GCOORD", "NODE", 1, Numbered::InternalNode},
    {"BNMASS", "NODE", 1, Numbered::InternalNode},
    {"BNBCD", "NODE", 1, Numbered::InternalNode},
    {"BNDOF", "NODE", 1, Numbered::InternalNode},
    {"BLDEP", "NODE", 1, Numbered::InternalNode},
    {"BNIEQ", "NODE", 1, Numbered::InternalNode},
    {"BNINCO", "NODE", 5, Numbered::InternalNode},
    {"BNTRCOS", "TRANSFORMATION", 1, Numbered::Own},
    {"GELMNT1", "ELEMENT", 2, Numbered::InternalElement},
    {"GELREF1", "ELEMENT", 1, Numbered::InternalElement},
    {"GUNIVEC", "ELEMENT", 1, Numbered::LocalAxis},
    {"GECC", "ECCENTRICITY", 1, Numbered::Own},
    {"BELFIX", "HINGE", 1, Numbered::Own},
    {"BN", "NODE", 5, Numbered::InternalNode, true},
    {"BE", "ELEMENT", 5, Numbered::InternalElement, true},
    {"BGRAV", "LOAD CASE", 1, Numbered::Own},
    {"BRIG", "LOAD CASE", 1, Numbered::Own},
    {"GBEAMG", "SECTION", 1, Numbered::Own},
    {"GPIPE", "SECTION", 1, Numbered::Own},
    {"GIORH", "SECTION", 1, Numbered::Own},
    {"GUSYI", "SECTION", 1, Numbered::Own},
    {"GCHAN", "SECTION", 1, Numbered::Own},
    {"GBOX", "SECTION", 1, Numbered::Own},
    {"GBARM", "SECTION", 1, Numbered::Own},
    {"GELTH", "SECTION", 1, Numbered::Own},
    {"GTONP", "SECTION", 1, Numbered::Own},
    {"GLSEC", "SECTION", 1, Numbered::Own},
    {"GDOBO", "SECTION", 1, Numbered::Own},
    {"M", "MATERIAL", 1, Numbered::Own},
};

const RecordItem* item_of(std::string_view name) {
  for (const RecordItem& r : kRecordItems)
    if (name.substr(0, r.prefix.size()) == r.prefix) return &r;
  // "IDENT", "IEND" and "BSELL" end here; their failure is reported without an item.
  return nullptr;
}

// Converting a float outside the integer's range is undefined in C++, so such a value becomes 0:
// 2.5e9 gives 0, 12.0 gives 12. A NaN fails both comparisons and gives 0 too.
std::int32_t whole(float v) {
  return v >= -2.0e9f && v <= 2.0e9f ? static_cast<std::int32_t>(v) : 0;
}

// The user's number of the item that value FIELD of a record names.
std::int32_t user_number(const RecordItem& item, std::span<const float> values) {
  const std::int32_t n = whole(values[static_cast<std::size_t>(item.field - 1)]);
  switch (item.numbered) {
    case Numbered::Own: return n;
    case Numbered::InternalNode: {
      std::int32_t node = NONEPT();
      if (n >= 1) GSQNOD(n, node);
      if (node == NONEPT()) return n;
      std::array<std::int32_t, 3> key{};
      GNODKY(node, key);
      // key[2] holds the user's number: the fourth node, numbered 40 by the user, is reported as
      // 40 and not 4.
      return key[2];
    }
    case Numbered::InternalElement:
    case Numbered::LocalAxis: {
      std::int32_t elements = 0;
      NUMEL(elements);
      std::int32_t internal = n;
      // Numbers above the element count wrap round to the elements again: with 2 elements, 3
      // becomes (3 - 1) % 2 + 1 = 1 and 4 becomes 2. The test on elements keeps the remainder from
      // dividing by zero.
      if (item.numbered == Numbered::LocalAxis && elements > 0 && n >= 1)
        internal = (n - 1) % elements + 1;
      // own starts as the internal number, so a failed lookup still leaves a number to print.
      std::int32_t element = NONEPT(), own = internal;
      if (internal >= 1) GSQEL(internal, element);
      if (element != NONEPT()) GELIDT(element, 206, own);
      return own;
    }
  }
  return n;
}

// Names what record NAME is about and that its value K (from 1) is no
// number the file can hold.
void report_not_a_number(std::string_view name, std::span<const float> values, std::size_t k) {
  const std::string record(pad::trimmed(name));
  const RecordItem* item = record.empty() ? nullptr : item_of(record);
  // A record that ends before the item's field gets the general wording, which keeps user_number
  // inside the values.
  if (item != nullptr && static_cast<std::size_t>(item->field) <= values.size()) {
    if (item->load) {
      MSGPUT("LOAD CASE $$$$$$$$, " + std::string(item->label) + " $$$$$$$$ CAN NOT BE WRITTEN");
      // The load case fills the first field, so it must be given before the item's number below;
      // if value 1 is the bad one, it shows as 0.
      MSGINT(whole(values[0]));
    } else {
      MSGPUT(std::string(item->label) + " $$$$$$$$ CAN NOT BE WRITTEN");
    }
    MSGINT(user_number(*item, values));
  } else {
    MSGPUT("A RECORD CAN NOT BE WRITTEN");
  }
  const float v = values[k - 1];
  MSGPUT("VALUE $$$ OF " + (record.empty() ? std::string("A CONTINUATION RECORD") : "\"" + record + "\"") +
         " IS " + (std::isnan(v) ? "NOT A NUMBER" : "INFINITE") + ": IT OVERFLOWS THE 32-BIT REAL");
  MSGINT(static_cast<std::int32_t>(k));
  MSGUSE(4);
}

}  // namespace

// Looks up row -i, so -5 lays down the line of message 5. Nothing is sent yet: the caller fills
// the fields and calls MSGUSE.
void WRIMSG(std::int32_t i) {
  if (i >= 0) {
    MSGILL("WRIMSG", "\"I\" MUST BE NEGATIVE, I=", i);
    return;  // only after a "NO ABORT" call
  }
  const auto* m = std::find_if(std::begin(kMessages), std::end(kMessages),
                               [i](const Message& row) { return row.number == -i; });
  if (m == std::end(kMessages)) {
    MSGILL("WRIMSG", "NO ERRROR MESSAGE CORRESPONDING TO I=", i);
    return;
  }
  for (const char* line : m->lines)
    if (line != nullptr) MSGPUT(line);
}

void element_axes_message(std::int32_t element) {
  std::int32_t own = 0;
  GELIDT(element, 206, own);
  WRIMSG(-23);
  MSGINT(own);
}

// MSGOPR adds the input/output status to the fixed line, for instance "609:FILE TOO LARGE".
void report_write_failure(std::int32_t status) {
  WRIMSG(-99);
  MSGOPR(status);
  MSGUSE(3);
}

// Checks at most count values and at most what the span holds; a negative count checks none and
// passes. The first infinity or NaN sets status to -1; if all are finite, status is left alone.
bool values_are_numbers(std::string_view name, std::span<const float> values, std::int32_t count,
                        std::int32_t& status) {
  const auto n = std::min(static_cast<std::size_t>(std::max(count, 0)), values.size());
  for (std::size_t k = 0; k < n; ++k) {
    if (std::isfinite(values[k])) continue;
    report_not_a_number(name, values.first(n), k + 1);
    status = -1;
    return false;
  }
  return true;
}

// Returns true only with status 0. Failures are reported here, so callers just return. The check
// runs before the first card goes out, so a record with a bad value leaves no part of itself in
// the file.
bool write_record(std::string_view name, std::span<float> values, std::int32_t count,
                  std::span<const std::string> texts, std::int32_t unit, std::int32_t form,
                  std::int32_t& cards, std::int32_t& status) {
  if (!values_are_numbers(name, values, count, status)) return false;
  const auto n = static_cast<std::size_t>(std::max(count, 0));
  if (n <= values.size() && n <= 599) {
    WRICRD(unit, form, name, values, count, texts, cards, status);
  } else {
    // Further pieces go under a blank name, so they read as continuation
    // cards of the first.
    std::array<float, kPiece> piece{};
    std::size_t done = 0;
    // 1300 values go out as pieces of 596, 596 and 108. The texts go with the first piece only,
    // and a failed piece ends the loop.
    do {
      const std::size_t k = std::min(kPiece, n - done);
      std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(done), k, piece.begin());
      WRICRD(unit, form, done == 0 ? name : std::string_view("        "), piece,
             static_cast<std::int32_t>(k), done == 0 ? texts : std::span<const std::string>(),
             cards, status);
      done += k;
    } while (status == 0 && done < n);
  }
  if (status != 0) report_write_failure(status);
  return status == 0;
}

// Takes the record name up to its first blank, at most 8 characters, so text_ needs room for 8 + 8
// = 16. No terminating zero is copied; length_ carries the length.
WriterProgress::WriterProgress(std::string_view record, std::int32_t total) : total_(total) {
  static constexpr std::string_view kPrefix = "Writing ";
  std::string text(kPrefix);
  text.append(record.substr(0, std::min<std::size_t>(record.find(' '), 8)));
  length_ = static_cast<std::int32_t>(text.size());
  std::memcpy(text_, text.data(), text.size());
  if (shown()) exchange_upper_seam().PRGBAR(text_view(), length_, counter_, total_, kThreshold, state_);
}

// Makes the closing call with state 3 when the object goes out of scope, so a writer that returns
// early still makes it.
WriterProgress::~WriterProgress() {
  if (!shown()) return;
  state_ = 3;
  exchange_upper_seam().PRGBAR(text_view(), length_, counter_, total_, kThreshold, state_);
}

void WriterProgress::step() {
  if (!shown()) return;
  state_ = 2;
  exchange_upper_seam().PRGBAR(text_view(), length_, counter_, total_, kThreshold, state_);
}

void WIDENT(std::span<float> values, std::int32_t length, std::int32_t unit, std::int32_t level,
            std::int32_t dimension, std::int32_t type, std::int32_t form, std::int32_t& cards,
            std::int32_t& status) {
  (void)length;
  // Level 1, type 7 and dimension 3 give the values 1, 7, 3, 0.
  values[0] = static_cast<float>(level);
  values[1] = static_cast<float>(type);
  values[2] = static_cast<float>(dimension);
  values[3] = 0.0f;
  write_record("IDENT", values, 4, {}, unit, form, cards, status);
}

void WIEND(std::span<float> values, std::int32_t length, std::int32_t unit, std::int32_t form,
           std::int32_t& cards, std::int32_t& status) {
  (void)length;
  // The shared buffer may still hold the infinity that stopped an earlier record; without this
  // reset the check in write_record would refuse the end record too.
  values[0] = 0.0f;
  write_record("IEND", values, 1, {}, unit, form, cards, status);
}

// Writes one record per load head of each load case: case number, internal element number, two
// zeros, then an integer and a real for each load in the head's chain. Three loads make 4 + 3 * 2
// = 10 values. The record is gathered in a vector of its own because the chain has no fixed
// length; write_record splits a long one.
void WBSELL(std::span<float> values, std::int32_t length, std::int32_t unit, std::int32_t form,
            std::int32_t& cards, std::int32_t& status) {
  (void)length;
  std::int32_t cases = 0;
  CNTLOD(213, cases);
  std::vector<float> record;
  for (std::int32_t c = 1; c <= cases; ++c) {
    std::int32_t lc = NONEPT();
    GSQLCA(c, lc);
    if (lc == NONEPT()) continue;
    std::int32_t number = 0;
    GLCADT(lc, 218, number);
    std::int32_t head = NONEPT();
    GLCAIP(lc, 59, head);
    for (; head != NONEPT(); GLHDIP(head, 16, head)) {
      // An abort returns with status unchanged; the driver makes its own abort test after the
      // family and stops there.
      if (TRMNAT() != 0) return;
      std::int32_t element = NONEPT(), internal = 0;
      GLHDIP(head, 20, element);
      if (element != NONEPT()) GELIDT(element, 208, internal);
      record.assign({static_cast<float>(number), static_cast<float>(internal), 0.0f, 0.0f});
      std::int32_t load = NONEPT();
      for (GIPLDF(head, load); load != NONEPT(); GLODNX(load, load)) {
        std::array<std::int32_t, 10> ints{};
        std::array<float, 10> reals{};
        std::int32_t ni = static_cast<std::int32_t>(ints.size());
        std::int32_t nr = static_cast<std::int32_t>(reals.size());
        GLODAR(load, ni, ints.data(), nr, reals.data());
        // GLODAR is offered room for ten integers and ten reals, but only the first of each goes
        // into the record.
        record.push_back(static_cast<float>(ints[0]));
        record.push_back(reals[0]);
      }
      if (!write_record("BSELL", record, static_cast<std::int32_t>(record.size()), {}, unit, form,
                        cards, status))
        return;
    }
  }
}

}  // namespace blm
