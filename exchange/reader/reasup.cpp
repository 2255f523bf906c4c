// The interface-file reader: up to four passes over the records of one
// super element, each record handed to the handler that its name and the
// pass choose. Records refer to each other by number, so what is referred
// to comes in an earlier pass: nodes, properties and whole-structure loads
// in pass 1 (the materials that name a transformation in pass 2), what
// refers to them in pass 3, and what refers to elements and sets in pass 4.
//
// Invariants:
//  - Every pass starts at the file's first line and ends at its first
//    "IEND"; records after it are never read. Each pass reads the file
//    again (it is streamed, never held: memory does not grow with it) and
//    converts the values of the records it acts on only. The first pass
//    checks every other field, so that a field that does not convert stops
//    the reading in the first pass, before anything refers to what was
//    read, wherever it lies.
//  - Values past the data count of the current record read as 0.0: the data
//    area is cleared behind each record, so a handler never sees what an
//    earlier, longer record left in it.
//  - A record that a pass acts on holds the values its name or its values
//    call for (record_lengths.h), checked before its handler runs: no
//    handler sees a record cut short, lengthened or holding another
//    record's lines. One longer than the data area is checked when its
//    handler has read it on.
//  - The set table lives for exactly one call.
//  - A read that did not take in every record says so: any rejected record
//    clears the complete flag, and a handler that stops the reading sets
//    the abort flag as well, so the caller never takes a half-read super
//    element for a whole one. So does an abort (Ctrl+C, a termination
//    request) that the abort test before each record takes.
#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "exchange/reader/element_readers.h"
#include "exchange/reader/node_readers.h"
#include "exchange/reader/property_readers.h"
#include "exchange/reader/reader_cache.h"
#include "exchange/reader/reader_frame.h"
#include "exchange/reader/reader_support.h"
#include "exchange/reader/record_lengths.h"
#include "modeldb/putget/putget.h"
#include "platform/fio/fio.h"
#include "runtime/memory/memory.h"
#include "runtime/messages/messages.h"
#include "runtime/records/records.h"
#include "runtime/util/padtext.h"

namespace blm {

namespace {

// What a pass does with a record it finds in the table.
enum class Act : std::uint8_t {
  Skip,  // counted and passed over
  // pass 1
  Gnode, Bntrcos, Section, Geccen, Gecc, Material, MorssolFlag, Bgrav, Brig, Scon1, Text,
  NotInterpreted,
  // pass 3
  Gcoord, Bnbcd, Bndof, Bnmass, Bninco, Belfix, Gelmnt1, Gunivec, NodeLoad, Sandwich, SetNew,
  Scon3, Spro,
  // pass 4
  Bldep, Gelref1, ElemLoad, TdSet, SetMembers, TdSect, TdMater, TdScon, Sconmesh, Sconplis,
};

enum class Frame : std::uint8_t { None, Ident, Iend };

struct Entry {
  std::string_view name;          // blank-padded to 8 characters
  std::array<Act, 4> act{};       // by pass
  std::int8_t kind = 0;           // the handler's kind or record code
  bool is_concept = false;        // behind the concept gate
  Frame frame = Frame::None;
};

constexpr Act S = Act::Skip;

constexpr Entry pass1(std::string_view name, Act a, std::int8_t kind = 0) {
  return {name, {a, S, S, S}, kind};
}
constexpr Entry pass3(std::string_view name, Act a, std::int8_t kind = 0) {
  return {name, {S, S, a, S}, kind};
}
constexpr Entry pass4(std::string_view name, Act a, std::int8_t kind = 0) {
  return {name, {S, S, S, a}, kind};
}
constexpr Entry none(std::string_view name) { return {name, {S, S, S, S}}; }
constexpr Entry with_concept(Entry e) {
  e.is_concept = true;
  return e;
}
constexpr Entry material(std::string_view name) { return pass1(name, Act::Material); }

// The 117 record names in their fixed order.
constexpr std::array<Entry, 117> kRecords = {{
    none("ADDATA  "), none("AMC     "), none("AML     "), none("AMM     "), none("AMS     "),
    none("BANGV   "), pass4("BEISTE  ", Act::ElemLoad, 5), pass3("BELFIX  ", Act::Belfix),
    pass4("BELLO2  ", Act::ElemLoad, 2), pass4("BELOAD1 ", Act::ElemLoad, 4),
    pass4("BEUSLO  ", Act::ElemLoad, 1), pass4("BEUVLO  ", Act::ElemLoad, 3),
    pass1("BGRAV   ", Act::Bgrav), pass4("BLDEP   ", Act::Bldep),
    pass3("BNACCLO ", Act::NodeLoad, 4), pass3("BNBCD   ", Act::Bnbcd),
    pass3("BNDISPL ", Act::NodeLoad, 1), pass3("BNDOF   ", Act::Bndof),
    pass3("BNINCO  ", Act::Bninco), pass3("BNLOAD  ", Act::NodeLoad, 3),
    pass3("BNMASS  ", Act::Bnmass), pass3("BNTEMP  ", Act::NodeLoad, 5),
    pass1("BNTRCOS ", Act::Bntrcos), none("BQDP    "), none("BSELL   "),
    pass1("GBARM   ", Act::Section, 7), pass1("GBEAMG  ", Act::Section, 1),
    pass1("GBOX    ", Act::Section, 6), pass1("GCHAN   ", Act::Section, 5),
    pass3("GCOORD  ", Act::Gcoord), none("GCROINT "), pass1("GECCEN  ", Act::Geccen),
    none("GELINT  "), pass3("GELMNT1 ", Act::Gelmnt1), none("GELMNT2 "),
    pass4("GELREF1 ", Act::Gelref1), none("GELSTRP "), pass1("GELTH   ", Act::Section, 8),
    pass1("GIORH   ", Act::Section, 3), none("GLMASS  "), pass1("GNODE   ", Act::Gnode),
    pass1("GPIPE   ", Act::Section, 2), pass1("GTONP   ", Act::Section, 9),
    pass3("GUNIVEC ", Act::Gunivec), pass1("GUSYI   ", Act::Section, 4),
    {"IDENT   ", {S, S, S, S}, 0, false, Frame::Ident},
    {"IEND    ", {S, S, S, S}, 0, false, Frame::Iend},
    material("MAXDMP  "), material("MAXSPR  "), material("MGDAMP  "), material("MGSPRNG "),
    material("MISOAL  "), material("MISOEML "), material("MISOHL  "), material("MISOHNL "),
    material("MISOPL  "), material("MISOSEL "), material("MISTEL  "), material("MORSMEL "),
    material("MORSSEL "), {"MORSSOL ", {Act::MorssolFlag, Act::Material, S, S}},
    material("MTEMP   "), material("MTENONL "), none("MTRMEL  "), none("MTRSEL  "),
    none("MTRSOL  "), pass1("GLSEC   ", Act::Section, 10), pass1("GDOBO   ", Act::Section, 11),
    none("GIORHR  "), none("GCHANR  "), none("GLSECR  "), pass3("BNLOAX  ", Act::NodeLoad, 6),
    pass4("BELLAX  ", Act::ElemLoad, 6), pass1("TEXT    ", Act::Text), material("MSHGLSP "),
    none("ACDF    "), pass1("DATE    ", Act::Text), material("MCNT    "), material("MGMASS  "),
    material("MGLDAMP "), material("MGLMASS "), pass4("TDSETNAM", Act::TdSet),
    {"GSETMEMB", {S, S, Act::SetNew, Act::SetMembers}}, none("TSLAYER "),
    pass3("GSLAYER ", Act::Sandwich, 2), pass3("GSLPLATE", Act::Sandwich, 3),
    pass3("GSLSTIFF", Act::Sandwich, 4), pass3("GSEPSPEC", Act::Sandwich, 5),
    pass1("GECC    ", Act::Gecc), none("AMATRIX "), pass1("AMDACCL ", Act::NotInterpreted),
    pass1("AMDDAMP ", Act::NotInterpreted), pass1("AMDDISP ", Act::NotInterpreted),
    pass1("AMDLOAD ", Act::NotInterpreted), pass1("AMDMASS ", Act::NotInterpreted),
    pass1("AMDSTIFF", Act::NotInterpreted), pass1("AMDVELO ", Act::NotInterpreted),
    pass1("BRIGAC  ", Act::Brig, 1), pass1("BRIGVE  ", Act::Brig, 2),
    pass4("TDSECT  ", Act::TdSect), pass4("TDMATER ", Act::TdMater),
    with_concept(pass4("TDSCONC ", Act::TdScon)),
    with_concept({"SCONCEPT", {Act::Scon1, S, Act::Scon3, S}}),
    with_concept(pass4("SCONMESH", Act::Sconmesh)), with_concept(pass4("SCONPLIS", Act::Sconplis)),
    with_concept(pass3("SPROSELE", Act::Spro)), with_concept(pass3("SPROSECT", Act::Spro)),
    with_concept(pass3("SPROMATR", Act::Spro)), with_concept(pass3("SPROSEGM", Act::Spro)),
    with_concept(pass3("SPROHYDR", Act::Spro)), with_concept(pass3("SPROCODE", Act::Spro)),
    with_concept(pass3("SPROORIE", Act::Spro)), with_concept(pass3("SPROECCE", Act::Spro)),
    with_concept(pass3("SPROPILE", Act::Spro)), with_concept(pass3("SPROSOIL", Act::Spro)),
    pass1("TDNODE  ", Act::NotInterpreted), pass1("TDLOAD  ", Act::NotInterpreted),
}};

constexpr bool names_are_cards() {
  for (const Entry& e : kRecords)
    if (e.name.size() != 8) return false;
  return true;
}
static_assert(names_are_cards(), "record names are compared as 8-character cards");

// The table entry of the record named NAME (8 characters, or fewer for a
// short line: blank-padded), or null. The entry found last is tried first,
// since records come in runs of one name.
const Entry* entry_named(std::string_view name) {
  static std::size_t last = 0;
  char padded[8];
  const std::size_t k = std::min<std::size_t>(name.size(), 8);
  std::copy_n(name.begin(), k, padded);
  std::fill(padded + k, padded + 8, ' ');
  const std::string_view key(padded, 8);
  if (kRecords[last].name == key) return &kRecords[last];
  for (std::size_t i = 0; i < kRecords.size(); ++i) {
    if (kRecords[i].name == key) {
      last = i;
      return &kRecords[i];
    }
  }
  return nullptr;
}

// What pass PASS does with the values of a record: converted for the
// records it acts on and those that frame a pass. The first pass checks
// the others, so that a field that does not convert stops the reading
// before anything refers to what was read; the later passes skip them.
template <std::size_t Pass>
CardValues values_in_pass(std::string_view name) {
  const Entry* e = entry_named(name);
  if (e != nullptr && (e->frame != Frame::None || e->act[Pass - 1] != Act::Skip))
    return CardValues::Convert;
  return Pass == 1 ? CardValues::Check : CardValues::Skip;
}

constexpr RecordFilter kPassFilters[4] = {values_in_pass<1>, values_in_pass<2>, values_in_pass<3>,
                                          values_in_pass<4>};

constexpr std::int32_t kMaxErrors = 100;
constexpr std::int32_t kProgressEvery = 400;
constexpr std::int32_t kConceptStopType = 7;
constexpr std::int32_t kLineLength = 72;

// How a pass ended.
enum class Outcome { NextRecord, EndOfPass, Finish, Return };

// Test hook: BLM_SIGNAL_AT_CARD="SIGNAL N" raises the signal numbered SIGNAL
// once in the run, when the first pass has come to its Nth record (IDENT
// is the first), just before that record's abort test, so that a test can
// stop, interrupt or end the program at a point of its choosing inside the
// reading.
void signal_for_test(std::int32_t pass, std::int32_t cards) {
  static const std::pair<int, int> hook = [] {
    std::pair<int, int> h{0, 0};
    if (const char* text = std::getenv("BLM_SIGNAL_AT_CARD"))
      if (std::sscanf(text, "%d %d", &h.first, &h.second) != 2) h = {0, 0};
    return h;
  }();
  static bool raised = false;
  if (raised || pass != 1 || hook.second <= 0 || cards != hook.second) return;
  raised = true;
  std::raise(hook.first);
}

// One call of the reader: its arguments, the record buffers it shares with
// REACRD and the handlers, and the counters of the run.
class Reader {
 public:
  Reader(std::int32_t mode, float tolerance, std::int32_t unit, std::int32_t supno,
         std::int32_t form, std::int32_t& complete, std::int32_t& abort)
      : mode_(mode), tolerance_(tolerance), unit_(unit), supno_(supno), form_(form),
        complete_(complete), abort_(abort), progress_((mode / 10) % 10 == 0) {
    texts_.fill(std::string(kLineLength, ' '));
  }

  void run();

 private:
  std::int32_t units() const { return mode_ % 10; }
  bool reports_progress() const { return progress_; }

  bool start_pass(std::int32_t shown);
  Outcome record_loop();
  Outcome after_action(const Entry& e);
  void act(const Entry& e);
  reader::RecordLength length_of(const Entry& e, Act a) const;
  bool length_holds(const reader::RecordLength& length);
  void long_record_holds();
  bool read_to_end(std::int64_t& values);
  bool passed_over(Act a) const;
  void note_refused(Act a);
  void text_record();
  void finish();

  bool read();
  bool read_failed();
  void follow_run(const Entry* e, std::int32_t line, std::int64_t offset);
  enum class Skip { No, Done, Failed };
  Skip skip_run();
  void unexpected_end();
  void report_record(std::string_view name);
  void unknown_record(std::int32_t first_line);
  std::int32_t last_line() const;
  const Entry* lookup();

  // Arguments.
  std::int32_t mode_;
  float tolerance_;
  std::int32_t unit_;
  std::int32_t supno_;
  std::int32_t form_;
  std::int32_t& complete_;
  std::int32_t& abort_;
  // Progress messages (the tens digit of the mode 0), asked for each record.
  const bool progress_;

  // Record buffers.
  std::string name_ = std::string(8, ' ');
  std::array<float, kReaderDataLength> data_{};
  std::int32_t count_ = 0;
  std::int32_t filled_ = 0;  // values of data_ that may be non-zero
  std::array<std::string, kReaderTextLines> texts_;
  std::int32_t end_ = 0;
  std::int32_t next_header_ = 1;
  // Lines read so far less one: after a record, the number of its last
  // line, since the first card of the next record is read with it; at the
  // end of the file, one less than that (see last_line).
  std::int32_t line_ = -1;
  std::int32_t status_ = 0;  // I/O status and the handlers' stop status

  // State of the run.
  std::array<bool, kRecords.size()> not_interpreted_{};
  std::size_t current_ = 0;
  std::int32_t pass_ = 1;
  std::int32_t cards_ = 0;
  std::int32_t nodes_ = 0;
  std::int32_t elements_ = 0;
  std::int32_t expected_ = 0;
  std::int32_t errors_ = 0;
  std::int32_t ok_ = 1;
  // The first line of the record in hand, and its values 1 and 2 (the
  // numbers of what it makes) as the handler got them.
  std::int32_t first_line_ = 0;
  std::array<float, 2> numbers_{};
  // Messages issued before the handler of the record in hand ran.
  std::int64_t issued_before_ = 0;
  // The length of the record in hand when it runs past the data area and
  // is checked once its handler is done; the value that fixes it.
  reader::RecordLength long_length_;
  float long_given_ = 0.0f;
  bool morssol_ = false;
  bool concept_stop_ = false;
  std::int32_t sets_ = 0;

  // Runs of records of one name, found in the first pass, that a later
  // pass which does nothing with them goes past at once (at most one a
  // sixteenth of the records: memory stays small).
  struct Run {
    const Entry* entry = nullptr;
    std::int32_t line = 0;        // line of the first card of its first record
    std::int32_t records = 0;
    std::int32_t end_line = 0;    // the same of the record after it
    std::int64_t end_offset = 0;  // where that record begins in the file
  };
  std::vector<Run> runs_;
  Run open_;                  // the run the first pass is in
  std::size_t next_run_ = 0;  // the first run a later pass has not reached
};

constexpr std::int32_t kShortestRun = 16;

// Records a later pass may go past in a run: known, no frame, values only
// (no text lines).
bool runs_past(const Entry& e) {
  const char c = e.name[0];
  return e.frame == Frame::None && c != 'T' && !(c == 'D' && e.name == "DATE    ");
}

// One REACRD into the record buffers; the values an earlier record left
// behind the new data count are cleared. False on a read failure (reported).
bool Reader::read() {
  REACRD(unit_, form_, name_, data_, kReaderDataLength, count_, texts_, kReaderTextLines, end_,
         next_header_, line_, status_);
  count_ = std::clamp(count_, 0, kReaderDataLength);
  if (filled_ > count_)
    std::fill(data_.begin() + count_, data_.begin() + filled_, 0.0f);
  filled_ = count_;
  return status_ == 0 || read_failed();
}

// A read error: message -51 with the run time's text of the status, the
// line it happened on, the record and the value. Reading stops at once.
bool Reader::read_failed() {
  report_read_failure(status_, line_ + 1);  // the failed line counts already
  complete_ = 0;
  abort_ = 1;
  return false;
}

// The last line of the record just read.
std::int32_t Reader::last_line() const { return line_ + (end_ != 0 ? 1 : 0); }

// The file ends before "IEND": the line it ends on and the record there.
void Reader::unexpected_end() {
  REAMSG(-2);
  if (pad::is_blank(name_)) {
    MSGPUT("INTERFACE FILE  LINE NUMBER = $$$$$$$$$$");
    MSGINT(last_line());
  } else {
    REAMSG(-10);
    MSGINT(last_line());
    MSGTXT(name_);
  }
  MSGUSE(-1);
  complete_ = 0;
  abort_ = 1;
}

// In the first pass: the record of entry E (null: unknown) whose first card
// is LINE, at OFFSET in the file, continues the open run or ends it.
void Reader::follow_run(const Entry* e, std::int32_t line, std::int64_t offset) {
  if (e != nullptr && e == open_.entry) {
    ++open_.records;
    return;
  }
  if (open_.entry != nullptr && open_.records >= kShortestRun && offset >= 0) {
    open_.end_line = line;
    open_.end_offset = offset;
    runs_.push_back(open_);
  }
  open_ = Run{};
  if (e != nullptr && runs_past(*e) && offset >= 0) {
    open_.entry = e;
    open_.line = line;
    open_.records = 1;
  }
}

// In a later pass, at the start of a run this pass does nothing with: its
// records are counted (with their progress messages) and reading goes on
// after it.
Reader::Skip Reader::skip_run() {
  while (next_run_ < runs_.size() && runs_[next_run_].line < line_) ++next_run_;
  if (next_run_ == runs_.size() || runs_[next_run_].line != line_) return Skip::No;
  const Run& r = runs_[next_run_];
  if (r.entry->act[static_cast<std::size_t>(pass_ - 1)] != Act::Skip) return Skip::No;
  for (std::int32_t k = 0; k < r.records; ++k) {
    ++cards_;
    if (reports_progress() && cards_ % kProgressEvery == 0) {
      REAMSG(-7);
      MSGINT(cards_);
      MSGUSE(0);
    }
  }
  line_ = r.end_line - 1;
  ++next_run_;
  resume_records(unit_, r.end_offset, line_, status_);
  if (status_ != 0) {
    read_failed();
    return Skip::Failed;
  }
  return Skip::Done;
}

// "NEAR LINE <line>, CARD : <name>" for the record just handled: the last
// line of its cards. It belongs to the refusal before it, so standard error
// gets it too.
void Reader::report_record(std::string_view name) {
  REAMSG(-10);
  MSGINT(last_line());
  MSGTXT(name);
  issue_with_copy(0);
}

// Message -6 for a record name not in the table, with the line the name
// stands on.
void Reader::unknown_record(std::int32_t first_line) {
  REAMSG(-6);
  MSGTXT(reader::printable(name_));
  MSGINT(first_line);
  MSGUSE(1);
}

// The table entry of the current record name: the entry of the previous
// record first, since records come in runs of one name.
const Entry* Reader::lookup() {
  if (kRecords[current_].name == name_) return &kRecords[current_];
  for (std::size_t i = 0; i < kRecords.size(); ++i) {
    if (kRecords[i].name == name_) {
      current_ = i;
      return &kRecords[i];
    }
  }
  return nullptr;
}

// Rewind, the pass announcement, and the "IDENT" record that must open the
// file. False when reading must end at once.
bool Reader::start_pass(std::int32_t shown) {
  line_ = -1;
  expected_ = 0;
  next_run_ = 0;
  open_ = Run{};
  set_record_filter(kPassFilters[pass_ - 1]);
  fio::rewind(unit_);
  // What the previous pass read ahead must not be read on from the top of
  // the file (a text record would take the first lines as its text).
  reset_record_reader();
  REAMSG(-1);
  MSGINT(shown);
  MSGUSE(0);

  for (int k = 0; k < 2; ++k) {
    if (!read()) return false;
    if (end_ != 0) {
      unexpected_end();
      return false;
    }
  }
  auto refuse = [&](std::int32_t message) {
    REAMSG(message);
    MSGUSE(-1);
    complete_ = 0;
    abort_ = 1;
    return false;
  };
  if (name_ != "IDENT   ") return refuse(-3);
  if (nearest_int(data_[0]) != 1) return refuse(-4);
  if (nearest_int(data_[1]) != supno_) return refuse(-5);
  cards_ = 1;
  // A continuation line behind it belongs to no record.
  first_line_ = 1;
  if (pass_ == 1 && !length_holds(reader::named_length(4))) {
    if (status_ != 0) return false;
    ++errors_;
    ok_ = 1;
    complete_ = 0;
    report_record(name_);
  }
  return true;
}

// Records of one pass after its "IDENT", up to "IEND".
Outcome Reader::record_loop() {
  for (;;) {
    // The rest of a record longer than the data area was handled with its
    // first values; skip it.
    while (next_header_ == 0) {
      if (!read()) return Outcome::Return;
      if (end_ != 0) {
        unexpected_end();
        return Outcome::Return;
      }
    }
    // The record about to be read begins here: its first card was read
    // ahead.
    const std::int32_t here = line_;
    const std::int64_t offset = next_record_offset();
    if (pass_ > 1) {
      const Skip skipped = skip_run();
      if (skipped == Skip::Failed) return Outcome::Return;
      if (skipped == Skip::Done) continue;
    }
    const std::int32_t first_line = line_ + 1;  // its first card was read ahead
    first_line_ = first_line;
    if (!read()) return Outcome::Return;

    const Entry* e = lookup();
    if (pass_ == 1) follow_run(e, here, offset);
    if (e == nullptr) {
      // Said in the first pass; the later ones pass over it in silence.
      if (pass_ == 1) unknown_record(first_line);
      if (end_ != 0) {
        unexpected_end();
        return Outcome::Return;
      }
      continue;
    }
    ++cards_;
    signal_for_test(pass_, cards_);
    // Ctrl+C or a termination request: the abort test has said so, and
    // the caller, finding the command terminated, abandons the read whole.
    // (Called only when it can find one: its hooks, walked at every
    // record, slowed the reading of a large file by a tenth.)
    if (abort_test_due() && TRMNAT() != 0) {
      complete_ = 0;
      abort_ = 1;
      return Outcome::Finish;
    }
    if (reports_progress() && cards_ % kProgressEvery == 0) {
      REAMSG(-7);
      MSGINT(cards_);
      MSGUSE(0);
    }
    if (e->frame == Frame::Iend) return Outcome::EndOfPass;
    if (e->frame == Frame::Ident) {
      // A second super element in the file: what was read is not the
      // whole of either.
      REAMSG(-8);
      MSGUSE(-1);
      complete_ = 0;
      abort_ = 1;
      return Outcome::Return;
    }
    act(*e);
    const Outcome o = after_action(*e);
    if (o != Outcome::NextRecord) return o;
  }
}

// The checks after a record's action (an integer out of range, stop,
// rejection, end of file).
Outcome Reader::after_action(const Entry& e) {
  // An integer field out of range: the handler went on with a clamped
  // value, but the record is damaged and the read is not whole.
  reader::ReaderCache::IntegerOverflow& overflow = reader::reader_cache().overflow;
  if (overflow.field != 0) {
    reader::illegal_integer(overflow.value, overflow.field, 2);
    overflow = {};
    ok_ = 0;
  }
  if (status_ != 0) {
    report_record(e.name);
    reader::reader_cache().untold = false;
    MSGPUT("Reading of superelement stopped.");
    MSGPUT("Superelement is not complete.");
    MSGUSE(-1);
    complete_ = 0;
    abort_ = 1;
    return Outcome::Finish;
  }
  reader::ReaderCache& cache = reader::reader_cache();
  if (ok_ == 0 && cache.untold && message_state().issued == issued_before_) {
    // Refused for what an earlier refusal took away, and nothing said:
    // the record is not at fault, and the read is refused already.
    ok_ = 1;
    complete_ = 0;
  }
  cache.untold = false;
  if (ok_ == 0) {
    ++errors_;
    ok_ = 1;
    complete_ = 0;
    note_refused(e.act[static_cast<std::size_t>(pass_ - 1)]);
    report_record(e.name);
    if (errors_ > kMaxErrors) {
      REAMSG(-40);
      MSGUSE(3);
      abort_ = 1;
      return Outcome::Finish;
    }
  }
  if (end_ != 0) {
    unexpected_end();
    return Outcome::Return;
  }
  return Outcome::NextRecord;
}

// TEXT and DATE in pass 1: their lines (at most the text area's) as one
// message, then an empty line.
void Reader::text_record() {
  const std::int32_t n = std::clamp(reader::ivalue(data_, 3), 0, kReaderTextLines);
  for (std::int32_t k = 0; k < n; ++k) MSGPUT(std::string_view(texts_[static_cast<std::size_t>(k)]).substr(0, kLineLength));
  if (n > 0) MSGUSE(0);
  MSGPUT(" ");
  MSGUSE(0);
}

// The number of values the record in hand must hold, in the pass that
// takes it (a record taken in two passes is checked in one).
reader::RecordLength Reader::length_of(const Entry& e, Act a) const {
  using namespace reader;
  constexpr auto kAny = static_cast<std::int64_t>(kLargestNumber);
  const std::span<const float> d(data_);
  switch (a) {
    case Act::Gnode:
    case Act::Gcoord:
    case Act::Geccen:
    case Act::Gunivec:
    case Act::Text:
    case Act::TdSet:
    case Act::TdSect:
    case Act::TdMater:
    case Act::TdScon: return named_length(4);
    case Act::Bndof: return named_length(3);
    case Act::Bgrav: return named_length(7);
    case Act::Bntrcos:
    case Act::Belfix: return named_length(10);
    case Act::Section: return section_length(e.kind);
    case Act::Gecc: return gecc_length(d);
    case Act::Material: return material_length(e.name, d);
    case Act::Brig: return rigid_body_length(d);
    case Act::Bnbcd:
    case Act::Bnmass: return counted_length(d, 2, "NDOF", 1, 6, 2, 1);
    case Act::Bninco: return counted_length(d, 6, "NDOF", 1, 6, 6, 1);
    case Act::Gelmnt1: return element_length(d);
    case Act::NodeLoad: return e.kind == 6 ? RecordLength{} : node_load_length(d);
    case Act::ElemLoad: return element_load_length(e.kind, d);
    case Act::Sandwich: return sandwich_length(e.kind, d);
    case Act::Bldep: return counted_length(d, 4, "NDEP", 0, 36, 4, 4);
    // Its node count is that of an element made from the file only while
    // the elements are numbered as the file numbers them.
    case Act::Gelref1: return passed_over(a) ? RecordLength{} : reference_length(d);
    // Value 1 of the set and concept records is their number of values.
    case Act::SetMembers: return length_field(d, 1, "NFIELD", 5, kAny);
    case Act::Scon3:
    case Act::Spro: return length_field(d, 1, "NFIELD", 3, kAny);
    case Act::Sconplis: return length_field(d, 1, "NFIELD", 5, kAny);
    case Act::Sconmesh: return length_field(d, 1, "NFIELD", 6, kAny);
    // Checked in the pass that takes it whole, or of no known layout.
    case Act::Skip:
    case Act::MorssolFlag:
    case Act::Scon1:
    case Act::SetNew:
    case Act::NotInterpreted: return {};
  }
  return {};
}

// Reads the record in hand to its end, adding the values of its rest to
// VALUES. False after a read error (reported; the status stays set).
bool Reader::read_to_end(std::int64_t& values) {
  while (next_header_ == 0 && end_ == 0) {
    if (!read()) return false;
    values += count_;
  }
  return true;
}

// Whether the record in hand holds the values LENGTH calls for. A record
// that holds more or fewer is refused (its message said, the record-OK
// flag cleared) and read to its end; one that runs past the data area
// towards the length it calls for is checked when its handler is done.
bool Reader::length_holds(const reader::RecordLength& length) {
  using Rule = reader::RecordLength::Rule;
  if (length.rule == Rule::Free) return true;
  const float given = reader::value(data_, length.field);
  std::int64_t values = count_;
  if (length.rule == Rule::Fixed) {
    if (next_header_ != 0 && reader::lines_for(values) == reader::lines_for(length.values)) {
      if (!length.padded) return true;
      // Its last line is padded with zeros: anything else there is a value
      // the record was not to hold (a length field made too short).
      for (auto k = static_cast<std::size_t>(std::max<std::int64_t>(length.values, 0));
           k < static_cast<std::size_t>(values); ++k) {
        if (data_[k] == 0.0f) continue;
        reader::report_padding(length, given, k + 1, data_[k]);
        ok_ = 0;
        reader::reader_cache().overflow = {};
        return false;
      }
      return true;
    }
    if (next_header_ == 0 && length.values > values) {
      long_length_ = length;
      long_given_ = given;
      return true;
    }
    if (!read_to_end(values)) return false;
  }
  reader::report_length(length, given, values, reader::lines_for(values));
  ok_ = 0;
  // A count beyond the 32-bit range is named by the message just given.
  reader::reader_cache().overflow = {};
  return false;
}

// The record in hand ran past the data area: read to its end, its lines
// must be those its length calls for.
void Reader::long_record_holds() {
  using Rule = reader::RecordLength::Rule;
  if (long_length_.rule != Rule::Fixed) return;
  const reader::RecordLength length = long_length_;
  long_length_ = {};
  std::int64_t rest = 0;
  if (ok_ == 0 || status_ != 0 || !read_to_end(rest)) return;
  const std::int64_t lines = last_line() - first_line_ + 1;
  if (lines == reader::lines_for(length.values)) return;
  reader::report_length(length, long_given_, 4 * lines, lines);
  ok_ = 0;
}

// Once a node or element record has been refused, the model numbers its
// nodes or elements no longer as the file does: the records that refer to
// them by number are passed over (the read is refused already), so that
// no message blames a record for the loss of another. (The node records
// themselves go on, a number refused being given back for the next one;
// a number out of step is then told no more, see numbering_told.)
bool Reader::passed_over(Act a) const {
  const reader::ReaderCache& cache = reader::reader_cache();
  const bool nodes = cache.nodes_lost, elements = cache.nodes_lost || cache.elements_lost;
  switch (a) {
    case Act::Gcoord:
    case Act::Bnbcd:
    case Act::Bndof:
    case Act::Bnmass:
    case Act::Bninco:
    case Act::Gelmnt1:
    case Act::NodeLoad:
    case Act::Bldep: return nodes;
    case Act::Gelref1:
    case Act::ElemLoad:
    case Act::SetMembers:
    case Act::Sconmesh: return elements;
    default: return false;
  }
}

// What the refused record of action A would have made, for the records
// that refer to it (reference_told, passed_over).
void Reader::note_refused(Act a) {
  using reader::Made;
  Made made = Made::Other;
  float number = numbers_[0];
  switch (a) {
    case Act::Gnode: reader::reader_cache().nodes_lost = true; return;
    case Act::Gelmnt1: reader::reader_cache().elements_lost = true; return;
    case Act::Material: made = Made::Material; break;
    case Act::Section: made = Made::Section; break;
    case Act::Sandwich: made = Made::Sandwich; break;
    case Act::Belfix: made = Made::Hinge; break;
    case Act::Geccen:
    case Act::Gecc: made = Made::Eccentricity; break;
    case Act::Bntrcos: made = Made::Transformation; break;
    case Act::Scon1:
    case Act::Scon3:
      made = Made::Concept;
      number = numbers_[1];
      break;
    default: return;
  }
  reader::reader_cache().refused.insert({made, nearest_int(number)});
}

void Reader::act(const Entry& e) {
  const Act a = e.act[static_cast<std::size_t>(pass_ - 1)];
  if (a == Act::Skip) return;
  if (e.is_concept && units() == 2) {
    if (concept_stop_) return;
    if (a == Act::Scon1 && nearest_int(data_[2]) == kConceptStopType) {
      concept_stop_ = true;
      return;
    }
  }
  if (a == Act::Gnode) ++nodes_;
  if (a == Act::Gelmnt1) ++elements_;
  numbers_ = {data_[0], data_[1]};
  long_length_ = {};
  if (!length_holds(length_of(e, a)) || passed_over(a)) return;
  issued_before_ = message_state().issued;
  const std::int32_t m = units();
  const std::span<float> data(data_);
  const std::int32_t kind = e.kind;
  std::int32_t& ok = ok_;
  std::int32_t& st = status_;
  const std::int32_t length = kReaderDataLength;
  switch (a) {
    case Act::Skip: return;
    case Act::Gnode:
      RGNODE(m, supno_, expected_, data, count_, ok, st);
      if (ok == 1 && st == 0) node_unplaced(expected_, last_line());
      break;
    case Act::Bntrcos: RBNTRC(m, tolerance_, data, count_, ok, st); break;
    case Act::Section: RGSECT(m, kind, data, count_, ok, st); break;
    case Act::Geccen: RGECCE(m, data, count_, ok, st); break;
    case Act::Gecc: RGECC(m, data, count_, ok, st); break;
    case Act::Material:
      RMAT(m, e.name, data, length, unit_, count_, form_, end_, next_header_, line_, ok, st);
      break;
    case Act::MorssolFlag: morssol_ = true; break;
    case Act::Bgrav: RBGRAV(m, data, count_, ok, st); break;
    case Act::Brig: RBRIG(m, data, count_, kind, ok, st); break;
    case Act::Scon1: RSCON1(m, data, count_, line_, ok, st); break;
    case Act::Text: text_record(); break;
    case Act::NotInterpreted:
      if (!not_interpreted_[current_]) {
        not_interpreted_[current_] = true;
        REAMSG(-9);
        MSGTXT(e.name);
        MSGUSE(1);
      }
      break;
    case Act::Gcoord: RGCORD(m, data, count_, ok, st); break;
    case Act::Bnbcd: RBNBCD(m, data, count_, ok, st); break;
    case Act::Bndof: RBNDOF(m, data, count_, ok, st); break;
    case Act::Bnmass: RBNMAS(m, data, count_, ok, st); break;
    case Act::Bninco: RBNINC(m, data, count_, ok, st); break;
    case Act::Belfix: RBELFI(mode_, data, count_, ok, st); break;
    case Act::Gelmnt1: RGELM1(m, data, count_, ok, st); break;
    case Act::Gunivec: RGUNIV(m, data, count_, ok, st); break;
    case Act::NodeLoad: RNLOAD(m, kind, data, count_, ok, st); break;
    case Act::Sandwich: RGSLAY(kind, data, length, ok, st); break;
    case Act::SetNew: RSETNW(m, data, length, sets_); break;
    case Act::Scon3: RSCON3(m, data, count_, line_, ok, st); break;
    case Act::Spro: RSPRO(m, data, count_, line_, ok, st); break;
    case Act::Bldep:
      RBLDEP(m, data, count_, length, unit_, form_, end_, next_header_, line_, ok, st);
      break;
    case Act::Gelref1:
      RGELR1(m, data, length, unit_, count_, form_, end_, next_header_, line_, ok, st);
      break;
    case Act::ElemLoad: RELOAD(m, kind, data, count_, ok, st); break;
    case Act::TdSet:
      RTDSET(m, data, length, texts_, sets_, unit_, count_, form_, end_, next_header_, line_,
             ok, st);
      break;
    case Act::SetMembers:
      RSETMB(m, data, length, sets_, unit_, count_, form_, end_, next_header_, line_, ok, st);
      break;
    case Act::TdSect:
      RTDSCT(m, data, length, texts_, unit_, count_, form_, end_, next_header_, line_, ok, st);
      break;
    case Act::TdMater:
      RTDMAT(m, data, length, texts_, unit_, count_, form_, end_, next_header_, line_, ok, st);
      break;
    case Act::TdScon:
      RTDSCO(m, data, length, texts_, unit_, count_, form_, end_, next_header_, line_, ok, st);
      break;
    case Act::Sconmesh: RSCMSH(m, data, count_, line_, ok, st); break;
    case Act::Sconplis: RSCPLS(m, data, count_, line_, ok, st); break;
  }
  // Handlers that may have read on into the rest of their record.
  filled_ = std::max(filled_, count_);
  long_record_holds();
}

void Reader::finish() {
  fio::rewind(unit_);
  reset_record_reader();
  if (units() == 2) DELSCK(0);
  // Counts only for a super element read whole: of one that READ refuses
  // they would tell of a model that is not kept.
  if (status_ == 0 && complete_ != 0 && abort_ == 0) {
    std::int32_t load_cases = 0;
    CNTLOD(213, load_cases);
    REAMSG(-11);
    REAMSG(-12);
    REAMSG(-13);
    MSGINT(nodes_);
    MSGINT(elements_);
    MSGINT(load_cases);
    MSGUSE(0);
  }
}

void Reader::run() {
  complete_ = 1;
  abort_ = 0;
  // The handlers' look-up table holds records of this read only.
  struct CacheScope {
    CacheScope() { reader::reset_reader_cache(); }
    ~CacheScope() {
      reader::reset_reader_cache();
      set_record_filter(nullptr);
    }
  } cache_scope;
  // Thousands of progress lines: written in pieces, not a write each,
  // unless a person watches them (an error still goes out at once).
  fio::ConsoleBatchScope console_batch;
  MBTNEW(sets_, 1, 1, 1, 0, 0);
  std::int32_t done = 0;
  for (pass_ = 1; pass_ <= 4; ++pass_) {
    if (pass_ == 2 && !morssol_) {
      ++done;
      continue;
    }
    // A file without "MORSSOL" shows its three passes as 1, 2 and 3.
    const std::int32_t shown = morssol_ ? pass_ : std::max(1, done);
    if (!start_pass(pass_ == 1 ? 1 : shown)) {
      MBTDEL(sets_);
      return;
    }
    const Outcome o = record_loop();
    if (o == Outcome::Return) {
      MBTDEL(sets_);
      return;
    }
    if (o == Outcome::Finish) break;
    ++done;
  }
  // Only a read that went through every pass can tell coordinates or a
  // mesh that never came (one refused is named already).
  if (pass_ > 4 && complete_ != 0) {
    const bool placed = nodes_placed();
    if (!concepts_meshed() || !placed) complete_ = 0;
  }
  if (pass_ > 4 && complete_ != 0) sets_without_name(sets_);
  finish();
  MBTDEL(sets_);
}

}  // namespace

void REASUP(std::int32_t mode, float tolerance, std::int32_t unit, std::int32_t supno,
            std::int32_t form, std::int32_t& complete, std::int32_t& abort) {
  Reader reader(mode, tolerance, unit, supno, form, complete, abort);
  reader.run();
}

}  // namespace blm
