// Interface-file writer: the driver that writes the current super element
// in the fixed record order from "IDENT" to "IEND", the writer's message
// catalogue, and the records that frame the file and describe the
// super-element hierarchy.
//
// Invariants: every value of a record is a 32-bit real (integers exact);
// "IEND" is the last record of every file WRISUP writes, also after an
// output failure or an abort.
//
// Record writers share one argument pattern: VALUES is the writer's value
// buffer (LENGTH words, 599) in which each record is assembled; UNIT and
// FORM (1 card images, 0 unformatted) go to the card writer; CARDS counts
// the cards written; STATUS is non-zero after a write failure, which the
// writer reports itself (message -99, see report_write_failure).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace blm {

// Puts the lines of the writer's message -I into the message buffer; the
// caller fills the "$" fields and issues them. A non-negative I or one
// without a message is an illegal use (the program stops).
void WRIMSG(std::int32_t i);

// Message -23 of element record ELEMENT, named by the user's number, put
// into the message buffer: its local axes cannot be formed. The caller
// adds its lines and issues it.
void element_axes_message(std::int32_t element);

// Writes the current super element. OPTION 2: the first value of "GNODE"
// and "GELMNT1" is the user's number. TOLERANCE: unit-vector tolerance.
// TYPE: super-element type number for "IDENT". LEVEL above 1 adds the
// hierarchy, "GELMNT2" and "BSELL" records. DIMENSION 3 space, 2 plane.
// PROGRAM (10), VERSION (10), DATE (11) go into "DATE"; concept records
// are written only for the program "BELMOKAR". STATUS: that of "IEND".
void WRISUP(std::int32_t option, float tolerance, std::int32_t type, std::int32_t level,
            std::int32_t dimension, std::string_view program, std::string_view version,
            std::string_view date, std::int32_t unit, std::int32_t form, std::int32_t& status);

// "IDENT": level, type number, dimension code, 0.
void WIDENT(std::span<float> values, std::int32_t length, std::int32_t unit, std::int32_t level,
            std::int32_t dimension, std::int32_t type, std::int32_t form, std::int32_t& cards,
            std::int32_t& status);

// Super-element statistics of the current super element: free degrees of
// freedom, bandwidth over the free equations, super and specified degrees
// of freedom.
void SUPSTA(std::span<std::int32_t, 4> statistics);

// "HSUPSTAT", "HSUPTRAN" and "HIERARCH" records of the tree below the
// current super element; nothing when it has super degrees of freedom.
// TYPE (the file's super-element type number) selects nothing. TRANSFORM non-zero writes the
// transformations inverted. The written super element is current again on
// return.
void WHIERA(std::span<float> values, std::int32_t length, std::int32_t unit,
            std::int32_t transform, std::int32_t form, std::int32_t type, std::int32_t level,
            std::int32_t& status);

// One "BSELL" per load head of the loads on contained super elements.
void WBSELL(std::span<float> values, std::int32_t length, std::int32_t unit, std::int32_t form,
            std::int32_t& cards, std::int32_t& status);

// "IEND"; STATUS is the status of this write.
void WIEND(std::span<float> values, std::int32_t length, std::int32_t unit, std::int32_t form,
           std::int32_t& cards, std::int32_t& status);

// Shared by the record writers: reports an output failure STATUS (message
// -99 with the run time's text of the status, severity 3).
void report_write_failure(std::int32_t status);

// Shared by the record writers: true when the first COUNT of VALUES are
// numbers the file can hold. A value that is not (NaN, an infinity: a
// value that overflowed on its way) is never written: the item the record
// is about, the record and the value are named (severity 4), STATUS is set
// to -1 and the result is false.
bool values_are_numbers(std::string_view name, std::span<const float> values, std::int32_t count,
                        std::int32_t& status);

// Shared by the record writers: writes the record NAME with COUNT values of
// VALUES and the text lines TEXTS (card writer WRICRD). A record longer than
// the value buffer goes out in pieces of whole cards, the first under NAME,
// the others under a blank name. A value that is no number, or a write
// failure, is reported (as above); false then, with STATUS set.
bool write_record(std::string_view name, std::span<float> values, std::int32_t count,
                  std::span<const std::string> texts, std::int32_t unit, std::int32_t form,
                  std::int32_t& cards, std::int32_t& status);

// Progress bar "Writing <record>" over TOTAL items in the picture window,
// shown for more than 100 items: started on construction, advanced by
// step() once per item, ended on destruction.
class WriterProgress {
 public:
  WriterProgress(std::string_view record, std::int32_t total);
  ~WriterProgress();
  WriterProgress(const WriterProgress&) = delete;
  WriterProgress& operator=(const WriterProgress&) = delete;
  void step();

 private:
  static constexpr std::int32_t kThreshold = 100;
  bool shown() const { return total_ > kThreshold; }
  std::string_view text_view() const { return {text_, static_cast<std::size_t>(length_)}; }

  char text_[17] = {};
  std::int32_t length_ = 0;
  std::int32_t total_ = 0;
  std::int32_t counter_ = 0;
  std::int32_t state_ = 1;
};

}  // namespace blm
