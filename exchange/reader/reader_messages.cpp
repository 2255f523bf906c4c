// The reader's numbered message catalogue and the small helpers every
// record handler shares: rounding of interface-file values, reading the
// rest of a record that runs past the data area, and the table of records
// looked up by number.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "exchange/reader/reader_cache.h"
#include "exchange/reader/reader_frame.h"
#include "exchange/reader/reader_support.h"
#include "exchange/reader/record_lengths.h"
#include "modeldb/putget/putget.h"
#include "runtime/messages/messages.h"
#include "runtime/records/records.h"
#include "runtime/util/padtext.h"

namespace blm {

namespace {

// REAMSG stops at the first empty line, so a text placed after an empty one would not be put out.
struct Message {
  std::int32_t code;  // absolute value of the message number
  std::array<std::string_view, 4> lines;  // unused lines are empty
};

// Entries stand in strictly rising order of code, and a new one goes in at its place. Codes 17,
// 28, 32, 47 and 48 have no entry, so asking for one of them ends in MSGILL.
constexpr std::array kMessages = std::to_array<Message>({
    {1, {"READING PASS $$."}},
    {2, {"UNEXPECTED END-OF-FILE"}},
    {3, {"FIRST CARD IS NOT \"IDENT\" CARD"}},
    {4, {"NOT FIRST LEVEL SUPER ELEMENT"}},
    {5, {"NOT CORRESONDING SUPER ELEMENT TYPE"}},
    {6, {"UNKNOWN IDENTIFIER:    $$$$$$$$$", "INTERFACE FILE  LINE NUMBER = $$$$$$$$$$"}},
    {7, {"                 CARDS READ =$$$$$$$$"}},
    {8, {"MORE THAN ONE \"IDENT\" CARD"}},
    {9, {"CARD NOT INTERPRETED: $$$$$$$$"}},
    {10, {"NEAR LINE $$$$$$$$, CARD : $$$$$$$$"}},
    {11, {"$$$$$$$$$ NODES READ"}},
    {12, {"$$$$$$$$$ BASIC ELEMENTS READ"}},
    {13, {"$$$$$$$$$ LOAD CASES READ"}},
    {14, {"NOT ENOUGH DATA ON CARD"}},
    {15, {"NODE WITH NODENO=$$$$$$$$ DOES NOT EXIST"}},
    {16, {"BOUNDARY AND DEPENDENCY DOES NOT CORRESPOND"}},
    {18, {"ILLEGAL VALUE OF: $$$$$$$ = $$$$$$$$$$$$$$$"}},
    {19, {"NODE DOES NOT HAVE A BOUNDARY"}},
    {20,
     {"NOT CORRESPONDING NUMBERS OF DEPENDENT",
      "DEGREES OF FREEDOM ON CARD \"BNBCD\" AND \"BLDP\"", "Dependent Node:   $$$$$$$ (Internal)",
      "Independent Node: $$$$$$$ (Internal)"}},
    {21, {"UNEXPECTED END OF RECORD"}},
    {22, {"ILLEGAL COMBINATION OF TRANSNOD AND TRANSNOR", " ON \"BNDOF\" CARD,   NODENO=$$$$$$$$"}},
    {23, {"NODE ALLREADY GOT A TRANSFORMATION"}},
    {24, {"TRANSFORMATION $$$$$$$$$ DO NOT EXIST"}},
    {25, {"TRANSFORMATION $$$$$$$$$ ALLREADY EXISTS"}},
    {26, {"TRANSFORMATION MATRIX IS NOT ORTHONORMAL"}},
    {27, {"FIXATION NUMBER $$$$$$$ ALREADY EXSISTS."}},
    {29, {"ELEMENT $$$$$$$$$ INTERNAL ALREADY EXISTS"}},
    {30, {"ELEMENT $$$$$$$$$ EXTERNAL ALREADY EXISTS"}},
    {31, {"TOO MANY NODES ON A ELEMENT"}},
    {33, {"$$$$$$$$$$$$$$$ NUMBER $$$$$$$ DOES NOT EXSIST"}},
    {34, {"More than one transformations per element", "not implemented"}},
    {35, {"EXTERNAL NODE NUMBER ALLREADY EXIST"}},
    {36, {"MORE THAN ONE GRAVITY LOAD ON LOAD CASE $$$$$$$"}},
    {37, {"SECTON NUMBER $$$$$$ IS REFERED TO BY TWO GBEAMG", "OR TWO OTHER SECTION CARDS."}},
    {38, {"ILLEGAL NUMBER, $$$$$$$,OF DEGREES OF FREEDOM"}},
    {39, {"ECCENTRICITY NUMBER $$$$$$$$ REFERED TO ON TWO", "GECCEN CARDS."}},
    {40,
     {"READING OF SUPER ELEMENT ABORTED.", "SUPER ELEMENT IS NOT COMPLETE.",
      "TOO MANY ERRORS DETECTED."}},
    {41, {"NODE $$$$$$$$ INITIAL DISPLACEMENT ALREADY DEFINED"}},
    {42, {"POINT/DISTRIBUTED LOAD NOT IDENTIFIED ON LOCAL", "LOAD CASE NUMBER $$$$$$$$"}},
    {43, {"ILLEGAL POINT DISTRIBUTED LOAD DATA IN", "LOAD CASE NUMBER $$$$$$$$"}},
    {44, {"ELEMENT TYPE $$ IS NOT IMPLEMENTED."}},
    {45, {"ILLEGAL NUMBER OF NODES, $$$ ON ELEMENT TYPE $$$"}},
    {46, {"NODE $$$$$$$$ INITIAL VELOCITY ALREADY DEFINED"}},
    {49, {"ELEMENT DOES NOT REQUIRE LOCAL COORDINATE SYSTEM"}},
    {50, {"MATERIAL NUMBER $$$$$$$ ALREADY EXSIST"}},
    {51, {"ERROR READING FROM INPUT INTERFACE FILE"}},
});

// The comparison is strict, so a code entered twice stops the build just as one out of order does.
constexpr bool sorted_by_code() {
  for (std::size_t i = 1; i < kMessages.size(); ++i)
    if (!(kMessages[i - 1].code < kMessages[i].code)) return false;
  return true;
}
static_assert(sorted_by_code(), "the catalogue is searched by code");

}  // namespace

void REAMSG(std::int32_t i) {
  if (i >= 0) {
    MSGILL("REAMSG", "\"I\" MUST BE NEGATIVE, I=", i);
    return;  // only after a "NO ABORT" call
  }
  // Negated in 64 bits because the lowest 32-bit integer has no positive counterpart: -2147483648
  // becomes 2147483648, matches no entry and is refused below.
  const std::int64_t code = -static_cast<std::int64_t>(i);
  const auto it = std::lower_bound(kMessages.begin(), kMessages.end(), code,
                                   [](const Message& m, std::int64_t c) { return m.code < c; });
  // The search gives the first entry whose code is not below the one asked for, not necessarily
  // the same one: for I = -17 it stops at 18, which this test turns down.
  if (it == kMessages.end() || it->code != code) {
    MSGILL("REAMSG", "NO ERRROR MESSAGE CORRESPONDING TO I=", i);
    return;
  }
  for (std::string_view line : it->lines) {
    if (line.empty()) break;
    MSGPUT(line);
  }
}

namespace {

// V as the file holds it: as an integer stands, or in E format when it is
// none; at least WIDTH characters, right-justified.
void as_given(float v, char* text, std::size_t size, int width = 0) {
  // A value that is infinite or no number fails the first test and is printed by the E format as
  // text. A negative value in E format, such as -1.23456789E+10, takes exactly 15 characters, the
  // width of the value's field in message -18.
  if (std::isfinite(v) && v == std::nearbyint(v) && std::fabs(v) <= reader::kLargestNumber)
    std::snprintf(text, size, "%*.0f", width, static_cast<double>(v));
  else
    std::snprintf(text, size, "%*.8E", width, static_cast<double>(v));
}

// "N VALUES IN L LINES".
std::string amount(std::int64_t n, std::int64_t l) {
  char text[64];
  std::snprintf(text, sizeof text, "%lld VALUES IN %lld LINE%s", static_cast<long long>(n),
                static_cast<long long>(l), l == 1 ? "" : "S");
  return text;
}

// Message -18 naming WHAT and V, with V right-justified in the message's
// field of 15 as an integer stands, or in E format when it is none.
void illegal_as_given(std::string_view what, float v) {
  // The name goes into the first field of message -18 and the value into the second, so the two
  // MSGTXT calls must keep this order. The message is left open: each caller adds a line saying
  // where the value stood, then issues it.
  char text[32];
  as_given(v, text, sizeof text, 15);
  REAMSG(-18);
  MSGTXT(what);
  MSGTXT(text);
}

// The last line of a wrong length's message: what calls for how many
// values; then the message is issued.
void called_for(const reader::RecordLength& length, float given) {
  // The length has one of three sources: a value of the record itself (FIELD above 0), something
  // else named by WHAT, or the record's name alone. GIVEN is used in the first case only.
  const std::string called = amount(length.values, reader::lines_for(length.values));
  if (length.field > 0) {
    char shown[32];
    as_given(given, shown, sizeof shown);
    char text[96];
    // WHAT is a view that need not end in a null character, so its length is passed along. A long
    // WHAT is cut to fit the buffer, while the amount, appended afterwards, stays whole.
    std::snprintf(text, sizeof text, "VALUE %zu (%.*s = %s) CALLS FOR ", length.field,
                  static_cast<int>(length.what.size()), length.what.data(), shown);
    MSGPUT(text + called);
  } else if (!length.what.empty()) {
    MSGPUT(std::string(length.what) + " CALL FOR " + called);
  } else {
    MSGPUT("ITS NAME CALLS FOR " + called);
  }
  // This also issues the line that report_length or report_padding has put before it, so those two
  // must not issue the message themselves.
  MSGUSE(-1);
}

}  // namespace

void reader::illegal_selector(std::string_view what, float v, std::size_t k,
                              std::int32_t severity) {
  illegal_as_given(what, v);
  MSGPUT("IN VALUE $$$ OF THE RECORD, WHICH SELECTS WHAT THE RECORD IS");
  MSGINT(static_cast<std::int32_t>(k));
  MSGUSE(severity);
}

void reader::illegal_number(std::string_view what, float v, std::size_t k,
                            std::int32_t severity) {
  illegal_as_given(what, v);
  MSGPUT("IN VALUE $$$ OF THE RECORD");
  MSGINT(static_cast<std::int32_t>(k));
  MSGUSE(severity);
}

// Meant for a record already found to be of the wrong length: whatever is not shorter than called
// for is reported as too much.
void reader::report_length(const RecordLength& length, float given, std::int64_t values,
                           std::int64_t lines) {
  // Here the count that should fix the length is itself illegal, so there is no length to compare
  // with and only the count is reported.
  if (length.rule == RecordLength::Rule::Illegal) {
    illegal_as_given(length.what, given);
    MSGPUT("IN VALUE $$$ OF THE RECORD, A COUNT THAT FIXES ITS LENGTH");
    MSGINT(static_cast<std::int32_t>(length.field));
    MSGUSE(-1);
    return;
  }
  MSGPUT(std::string(values < length.values ? "NOT ENOUGH DATA ON CARD: " : "TOO MUCH DATA ON CARD: ") +
         amount(values, lines));
  called_for(length, given);
}

// Two different values are shown: V, found at place K past the end, and then GIVEN, the value by
// which the record's length was fixed.
void reader::report_padding(const RecordLength& length, float given, std::size_t k, float v) {
  char shown[32];
  as_given(v, shown, sizeof shown);
  char text[96];
  std::snprintf(text, sizeof text, "TOO MUCH DATA ON CARD: VALUE %zu (%s) LIES BEYOND ITS END", k,
                shown);
  MSGPUT(text);
  called_for(length, given);
}

void reader::illegal_integer(float v, std::size_t k, std::int32_t severity) {
  illegal_as_given("INTEGER", v);
  // The value number has six places here, against three in the messages above, so a number over
  // 999 in a long record fits.
  MSGPUT("IN VALUE $$$$$$ OF THE RECORD, AN INTEGER OUTSIDE THE 32-BIT RANGE");
  MSGINT(static_cast<std::int32_t>(k));
  MSGUSE(severity);
}

// False when NUMBER may be only the limit an overflowing value was clamped to. If a field holding
// 3E9 was noted as overflow, 2147483647 is not what the file says. With no overflow noted, the
// same number counts as the file's own.
bool reader::shown(std::int32_t number) {
  return reader_cache().overflow.field == 0 ||
         (number != std::numeric_limits<std::int32_t>::max() &&
          number != std::numeric_limits<std::int32_t>::min());
}

// True means that the caller reports the missing reference itself. If material 7 was refused,
// asking for "MATERIAL" and 7 gives false and marks the record in hand as untold, so the caller's
// silence is still on record.
bool reader::reference_told(std::string_view what, std::int32_t number) {
  static constexpr std::pair<std::string_view, Made> kWords[] = {
      {"MATERIAL", Made::Material},         {"SECTION", Made::Section},
      {"PLATE", Made::Sandwich},            {"FIXATION", Made::Hinge},
      {"ECCENTRICITY", Made::Eccentricity}, {"TRANSFORMATION", Made::Transformation},
      {"CONCEPT", Made::Concept},
  };
  ReaderCache& cache = reader_cache();
  for (const auto& [word, made] : kWords) {
    if (word != what) continue;
    if (!cache.refused.contains({made, number})) return true;
    cache.untold = true;
    return false;
  }
  // A word that is not in the table has no refused records to blame, so the caller reports it.
  return true;
}

// Works as reference_told does, but for the node numbers as a whole: once a node record is lost,
// each call gives false until the cache is reset.
bool reader::numbering_told() {
  ReaderCache& cache = reader_cache();
  if (!cache.nodes_lost) return true;
  cache.untold = true;
  return false;
}

std::int32_t reader::integer_field_beyond(float v, std::size_t k) {
  ReaderCache::IntegerOverflow& o = reader_cache().overflow;
  // Only the first overflow is kept, so a later one in the same record does not hide it. Field 0
  // means none, so K must count from 1.
  if (o.field == 0) o = {k, v};
  return nearest_int(v);
}

bool read_record_rest(std::int32_t unit, std::int32_t form, std::span<float> data,
                      std::int32_t& count, std::int32_t& end, std::int32_t& next_header,
                      std::int32_t& line, std::int32_t& status) {
  // Neither this case nor the next one touches STATUS: a caller must go by the returned false, as
  // only a failed read is sure to leave STATUS non-zero.
  if (end != 0) {
    REAMSG(-2);
    MSGUSE(-1);
    return false;
  }
  if (next_header != 0) {
    REAMSG(-21);
    MSGUSE(-1);
    return false;
  }
  std::string name(8, ' ');
  std::array<std::string, kReaderTextLines> texts;
  texts.fill(std::string(72, ' '));
  // The new portion overwrites DATA from its start, so the caller must be done with the old
  // values. The name and text lines are needed for the call only and are dropped.
  REACRD(unit, form, name, data, static_cast<std::int32_t>(data.size()), count, texts,
         kReaderTextLines, end, next_header, line, status);
  if (status != 0) {
    report_read_failure(status, line + 1);
    return false;
  }
  return true;
}

void report_read_failure(std::int32_t status, std::int32_t line) {
  std::string name;
  std::int32_t field = 0;
  // The name and field come from the failure that the record layer noted last, so they are fetched
  // before anything else is read.
  read_failure(name, field);
  REAMSG(-51);
  MSGOPR(status);
  MSGPUT("INTERFACE FILE  LINE NUMBER = $$$$$$$$$$");
  MSGINT(line);
  // The rest of a long record has no name of its own: the record is named
  // when it is refused.
  if (!pad::is_blank(name)) {
    MSGPUT(field > 0 ? "CARD : $$$$$$$$, VALUE $$$$$$" : "CARD : $$$$$$$$");
    // A damaged or foreign file can hold control characters in the name, which must not reach the
    // output as they are.
    MSGTXT(reader::printable(name));
    if (field > 0) MSGINT(field);
  }
  MSGUSE(-1);
}

namespace reader {

// The length stays the same, one question mark for each byte outside the printable ASCII range: a
// tab within a name becomes "?".
std::string printable(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '?';
  return out;
}

bool RecordCursor::next(float& v) {
  if (position_ >= count_) {
    // Saved because the read replaces count_ with the size of the new portion. After a first
    // portion of 4 values, before_ grows by 4 and position_ restarts, so the next value handed out
    // is data_[0], the fifth of the record.
    const std::int32_t before = count_;
    if (!read_record_rest(unit_, form_, data_, count_, end_, next_header_, line_, status_))
      return false;
    before_ += before;
    position_ = 0;
    // The read can succeed and still bring no values. Without this test the code below would hand
    // out a stale one.
    if (count_ < 1) {
      REAMSG(-21);
      MSGUSE(-1);
      return false;
    }
  }
  ++position_;
  v = data_[static_cast<std::size_t>(position_ - 1)];
  return true;
}

bool RecordCursor::next(std::int32_t& v) {
  float f = 0.0f;
  if (!next(f)) return false;
  // place() is asked after next(f) has moved on, so it belongs to the value just taken. When that
  // call fails, V keeps what it had.
  v = integer_field(f, place());
  return true;
}

void UnitVectorTable::remember(std::int32_t number, const std::array<float, 3>& vector) {
  std::array<float, 3> old{};
  if (find(number, old)) return;
  // Compared bit by bit and with the latest run only: 0.0 and -0.0 count as different, and a
  // direction that returns after another one gets a new entry.
  if (vectors_.empty() || std::memcmp(vectors_.back().data(), vector.data(), sizeof vector) != 0)
    vectors_.push_back(vector);
  const auto run = static_cast<std::int32_t>(vectors_.size());
  // Up to twice the count remembered (and a start) the table is dense.
  const std::int64_t dense_limit = 2 * count_++ + 4096;
  if (number >= 1 && number <= dense_limit) {
    const auto n = static_cast<std::size_t>(number);
    // Growing to at least double the size keeps rising numbers from causing a resize each time.
    // The new slots hold 0, meaning none.
    if (by_number_.size() < n) by_number_.resize(std::max(n, 2 * by_number_.size()), 0);
    by_number_[n - 1] = run;
  } else {
    // Zero and negative numbers end up here too, as they cannot index the table.
    far_.emplace(number, run);
  }
}

bool UnitVectorTable::find(std::int32_t number, std::array<float, 3>& vector) const {
  std::int32_t run = 0;
  if (number >= 1 && static_cast<std::size_t>(number) <= by_number_.size())
    run = by_number_[static_cast<std::size_t>(number) - 1];
  // An empty slot does not settle it: a number put in the map early stays there even when the
  // table later grows past it.
  if (run == 0) {
    const auto it = far_.find(number);
    if (it == far_.end()) return false;
    run = it->second;
  }
  vector = vectors_[static_cast<std::size_t>(run) - 1];
  return true;
}

// One cache serves the whole program. A reset assigns into the same object, so a reference to the
// cache stays good, but iterators into its tables do not.
ReaderCache& reader_cache() {
  static ReaderCache cache;
  return cache;
}

void reset_reader_cache() { reader_cache() = ReaderCache{}; }

std::int32_t concept_numbered(std::int32_t number) {
  auto& cache = reader_cache().concepts;
  if (const auto it = cache.find(number); it != cache.end()) return it->second;
  std::int32_t found = -1;
  FNDSCP(number, found);
  // A miss is not remembered, so a concept made later under this number is still found by the next
  // call.
  if (found != -1) remember(cache, number, found);
  return found;
}

std::int32_t attribute_numbered(std::int32_t kind, std::int32_t number) {
  auto& cache = reader_cache().attributes;
  if (const auto it = cache.find({kind, number}); it != cache.end()) return it->second;
  std::int32_t found = -1;
  // FNDSCA takes the number first and the kind second, the reverse of the key used in the table.
  FNDSCA(number, kind, found);
  if (found != -1) remember(cache, std::pair{kind, number}, found);
  return found;
}

}  // namespace reader

}  // namespace blm
