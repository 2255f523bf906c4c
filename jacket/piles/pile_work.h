// What the pile routines share inside this folder: the pile data block of
// one pile generation and a few small pieces of dialogue and model access.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace blm::piles {

// The work area of one pile generation, written by GENPIL and SOIPND and
// read by nobody else; it keeps the last generation until the next one.
// Entries are 0-based here: ends[0] is the first pile node, ends[b] the node
// that ends segment b (PILE-FROM-SOIL: ends[1] the tip node); inner holds
// inner_count nodes in order from the head.
struct PileData {
  std::array<float, 100> lengths{};
  std::array<std::int32_t, 101> ends{};
  std::array<std::int32_t, 101> inner{};
  std::int32_t inner_count = 0;
  std::array<std::int32_t, 100> elements{};
  std::array<std::int32_t, 100> element_counts{};
  std::array<std::int32_t, 100> sections{};
  std::array<std::int32_t, 100> materials{};
  std::int32_t segments = 0;
};
PileData& pile_data();

// True when the current command has been aborted.
bool aborted();

// An alternative list of the program's tables; TITLE may be replaced before
// it is asked.
struct Choice {
  std::string title = std::string(40, ' ');
  std::vector<std::string> alts = std::vector<std::string>(10, std::string(40, ' '));
  std::int32_t deflt = 0;
  std::int32_t count = 0;
};
Choice choice(std::int32_t code);
// NXTALT on the list with DEFLT: the alternative, 0 for an allowed integer.
std::int32_t ask(const Choice& list, std::int32_t deflt);

// Message text TEXT, its "$" fields filled by VALUES, at SEVERITY.
void say(std::string_view text, std::int32_t severity);
void say(std::string_view text, std::int32_t value, std::int32_t severity);
void say_name(std::string_view text, std::string_view name, std::int32_t severity);
// Numbered message CODE (negative), its field filled by VALUE, severity -1.
void refuse(std::int32_t code, std::int32_t value);

// TEXT with its "$" field filled by VALUE (through the message buffer).
std::string filled(std::string_view text, std::int32_t value);

// Pick class CLS (10 nodes, 20 elements) on (1) or off (0).
void pick(std::int32_t cls, std::int32_t state);
// Redraws the current picture (keeping the display kind).
void redisplay();
// Highlights NODE with the node-highlight size.
void highlight(std::int32_t node);

// External numbers and coordinates.
std::int32_t node_number(std::int32_t node);
std::int32_t element_number(std::int32_t element);
std::array<float, 3> xyz(std::int32_t node);
// The element of NUMBER, or -1 (also for a number the database would not
// look up).
std::int32_t element_by_number(std::int32_t number);

}  // namespace blm::piles
