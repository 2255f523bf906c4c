// What the node-condition handlers share: their questions (alternative
// lists and prompts of the program's tables, with "$" fields filled), their
// reports (one message per refused node for the first five, then a count),
// the node selection on tag digit 1 and the boundary record of a node.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace blm::bnd {

constexpr std::int32_t kNone = -1;

// --- questions ------------------------------------------------------------------

// Alternative list CODE of the program's tables, alternatives 40 wide.
struct Alternatives {
  std::string title;
  std::vector<std::string> alts;
  std::int32_t count = 0;
  std::int32_t deflt = 0;  // position of the default, 0 for none
};
Alternatives alternatives(std::int32_t code);

// Prompt text CODE, WIDTH characters.
std::string prompt_text(std::int32_t code, std::size_t width = 40);

// TEXT with its first "$" field filled by WORD (by VALUE), WIDTH characters.
std::string with_field(std::string_view text, std::string_view word, std::size_t width = 40);
std::string with_field(std::string_view text, std::int32_t value, std::size_t width = 40);

// One read and its abort test: false when the command was aborted. The
// setters (ALTINT, DEFOFF, PUTINT) go just before the call.
bool choose(const Alternatives& list, std::int32_t deflt, std::int32_t& ialt);
bool choose(const Alternatives& list, std::string_view title, std::int32_t deflt,
            std::int32_t& ialt);
bool read_real(float& value, float deflt, std::string_view prompt);
bool read_int(std::int32_t& value, std::int32_t deflt, std::string_view prompt);

// NODE pick item of the picture window on or off.
void pick_nodes(bool on);

// --- reports ----------------------------------------------------------------------

// Message CODE (negative), its field filled with VALUE, at SEVERITY.
void report(std::int32_t code, std::int32_t severity);
void report(std::int32_t code, std::int32_t value, std::int32_t severity);

// Refusals of one kind in a walk over a selection: the first five are named
// one by one (message SINGLE with the node number), and when there were more
// the close gives message SUMMARY with their count. Severity -1.
class Refusals {
 public:
  Refusals(std::int32_t single, std::int32_t summary) : single_(single), summary_(summary) {}
  void add(std::int32_t number);
  void close() const;
  std::int32_t count() const { return count_; }

 private:
  std::int32_t single_;
  std::int32_t summary_;
  std::int32_t count_ = 0;
};

// --- nodes ------------------------------------------------------------------------

// The user's node selection on tag digit 1: the number of hits and the
// selection status (1 ended normally, 2 aborted or no nodes). True when the
// command goes on with nodes to treat: status 1, no abort, hits above 0.
bool select_nodes(std::int32_t& count, std::int32_t& status);
// The same with the user's element selection.
bool select_elements(std::int32_t& count, std::int32_t& status);
// Whether the node carries the mark of the selection.
bool selected(std::int32_t node);
// The node's external number.
std::int32_t external_number(std::int32_t node);
// Nodes in database order (the null pointer after the last).
std::int32_t first_node();
std::int32_t next_node(std::int32_t node);

// --- boundary records -------------------------------------------------------------

// A node's boundary record as the handlers change it. A node without one
// reads as number 0, six free codes and no dependency chain.
struct Boundary {
  std::int32_t pointer = kNone;  // the record, kNone while the node has none
  std::int32_t number = 0;
  std::array<std::int32_t, 6> codes{};
  std::int32_t link = kNone;     // first linear-dependency record of the node
};
Boundary read_boundary(std::int32_t node);
// Rewrites the record, or creates it (number 0) and hangs it on the node.
// The creation's status (0 when written).
std::int32_t write_boundary(std::int32_t node, Boundary& b);
// Deletes the node's record and clears its boundary and transformation
// links.
void drop_boundary(std::int32_t node, Boundary& b);

}  // namespace blm::bnd
