// The reader's record source: the file, or what its first pass read of it.
#include "exchange/reader/record_source.h"

#include <algorithm>
#include <array>
#include <vector>

#include "runtime/records/records.h"

namespace blm::reader {

namespace {

// One read of the first pass.
struct Read {
  std::array<char, 8> name{};
  std::int32_t count = 0, end = 0, complete = 0, lines = 0, status = 0;
  // Offsets, not pointers, because the stores may reallocate as later reads are appended.
  std::size_t values = 0;   // first value in the value store
  std::size_t texts = 0;    // first line in the text store
  std::int32_t text_count = 0;
};

struct Source {
  SourceMode mode = SourceMode::File;
  std::vector<Read> reads;
  std::vector<float> values;
  std::vector<std::string> texts;
  std::size_t next = 0;
};

// One instance built at first use, so the mode, the kept reads and the position last from one call
// to the next.
Source& source() {
  static Source s;
  return s;
}

// Only the start of the name counts; a name shorter than the prefix simply does not match.
bool is_text_record(const std::string& name) {
  return name.compare(0, 4, "TEXT") == 0 || name.compare(0, 4, "DATE") == 0 ||
         name.compare(0, 2, "TD") == 0;
}

}  // namespace

void set_record_source(SourceMode mode) {
  Source& s = source();
  // Replay must leave the stores alone, since they are what it hands out. Record empties them but
  // keeps their capacity for refilling, while File also asks for the memory back.
  if (mode != SourceMode::Replay) {
    s.reads.clear();
    s.values.clear();
    s.texts.clear();
    if (mode == SourceMode::File) {
      s.reads.shrink_to_fit();
      s.values.shrink_to_fit();
      s.texts.shrink_to_fit();
    }
  }
  s.mode = mode;
  // Setting Replay again before each later pass is what takes it back to the first read.
  s.next = 0;
}

void next_record(std::int32_t unit, std::int32_t form, std::string& name, std::span<float> values,
                 std::int32_t capacity, std::int32_t& count, std::span<std::string> texts,
                 std::int32_t text_capacity, std::int32_t& end, std::int32_t& complete,
                 std::int32_t& lines, std::int32_t& status) {
  Source& s = source();
  if (s.mode != SourceMode::Replay) {
    REACRD(unit, form, name, values, capacity, count, texts, text_capacity, end, complete, lines,
           status);
    if (s.mode == SourceMode::File) return;
    Read r;
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 8), r.name.begin());
    r.count = count, r.end = end, r.complete = complete, r.lines = lines, r.status = status;
    // With 500 values stored and a count of 12, the read gets offset 500 and the store grows to
    // 512. A negative count adds nothing.
    r.values = s.values.size();
    s.values.insert(s.values.end(), values.begin(), values.begin() + std::max(count, 0));
    if (is_text_record(name)) {
      r.texts = s.texts.size();
      // Keeps the text area up to its capacity, whatever number of lines this record filled.
      r.text_count = static_cast<std::int32_t>(std::min<std::size_t>(
          texts.size(), static_cast<std::size_t>(std::max(text_capacity, 0))));
      s.texts.insert(s.texts.end(), texts.begin(), texts.begin() + r.text_count);
    }
    s.reads.push_back(r);
    return;
  }
  if (s.next >= s.reads.size()) {
    // Never reached by a reader that keeps to its first pass's reads.
    name.assign(name.size(), ' ');
    // The line number is left as the caller had it.
    count = 0;
    end = 1;
    complete = 1;
    status = 0;
    return;
  }
  const Read& r = s.reads[s.next++];
  name.assign(name.size(), ' ');
  std::copy_n(r.name.begin(), std::min<std::size_t>(name.size(), 8), name.begin());
  const auto n = static_cast<std::size_t>(std::max(r.count, 0));
  // Elements behind the copied values keep what the caller had in them.
  std::copy_n(s.values.begin() + static_cast<std::ptrdiff_t>(r.values), std::min(n, values.size()),
              values.begin());
  // A read that kept no text has a text_count of 0, so the caller's lines stay untouched.
  for (std::int32_t k = 0; k < r.text_count && static_cast<std::size_t>(k) < texts.size(); ++k)
    texts[static_cast<std::size_t>(k)] = s.texts[r.texts + static_cast<std::size_t>(k)];
  count = r.count, end = r.end, complete = r.complete, lines = r.lines, status = r.status;
}

}  // namespace blm::reader
