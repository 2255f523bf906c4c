// Format texts: parsing into a token list and driving the items of one
// formatted transfer through it, record by record. Internal to the run time.
//
// Control moves through the tokens as the standard describes it: a group
// repeats by jumping back to its opening token; when items remain at the
// final parenthesis the record ends and control reverts to the last
// top-level group (or the first token); a transfer ends at the first data
// descriptor, colon or final parenthesis met with no item left.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fio/edit.h"
#include "platform/fio/fio.h"

namespace blm::fio::detail {

enum class Op : std::uint8_t {
  Open,      // "(" with a repeat count; `match` is its ")"
  Close,     // ")"; `match` is its "("
  Data,      // I F E D G A with a repeat count
  Literal,   // quoted text: literals[n .. n + len)
  Skip,      // nX
  Slash,     // n times "/"
  Colon,     // ":"
  Scale,     // kP
  SignPlus,  // SP
  SignNone,  // SS or S
  BlankNull, // BN
  BlankZero, // BZ
};

struct Token {
  Op op = Op::Open;
  std::int32_t repeat = 1;
  std::int32_t n = 0;
  std::int32_t len = 0;
  std::int32_t match = -1;
  Desc desc;
};

struct Format {
  std::vector<Token> tokens;
  std::string literals;
  bool has_data = false;
  std::int32_t reversion = 1;
};

// Parses TEXT; returns 0 or kFormatSyntax.
std::int32_t parse_format(std::string_view text, Format& format);

// Receives each finished output record.
class RecordSink {
 public:
  virtual std::int32_t put(std::string_view record) = 0;

 protected:
  ~RecordSink() {}
};

// Hands out the next input record (status -1 at the end).
class RecordSource {
 public:
  virtual std::int32_t get(std::string& record) = 0;

 protected:
  ~RecordSource() {}
};

std::int32_t write_items(const Format& format, std::span<const Item> items, RecordSink& sink);
std::int32_t read_items(const Format& format, std::span<const OutItem> items, RecordSource& source);

}  // namespace blm::fio::detail
