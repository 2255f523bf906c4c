// Node records of the interface file. Every writer walks the nodes in
// internal order (1..N, the solver's numbering), so the records of one
// family come in the order of the "GNODE" records.
#include "exchange/writer/node_records.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "exchange/writer/writer_frame.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using Codes = std::array<std::int32_t, 6>;

// The second result, the number of entries, is dropped. Callers use the count as the upper limit
// of the sequence numbers they pass to GSQNOD.
std::int32_t node_count() {
  std::int32_t nodes = 0, entries = 0;
  NUMNOD(nodes, entries);
  return nodes;
}

std::int32_t internal_number(std::int32_t node) {
  std::int32_t n = 0;
  GNODID(node, 201, n);
  return n;
}

// The node's degrees of freedom as WNDDOF gives them.
struct NodeDofs {
  // Both pointers start as NONEPT(), so a caller can test them for null. DEPENDENCY stays null for
  // a node without a boundary record.
  std::int32_t boundary = NONEPT();
  std::int32_t dependency = NONEPT();
  Codes codes{};
  std::int32_t count = 0;
  // K counts from 0, while the file numbers degrees of freedom from 1: exists(2) answers for
  // degree of freedom 3.
  bool exists(std::size_t k) const { return codes[k] != -1; }
};

NodeDofs dofs_of(std::int32_t node, std::int32_t dimension) {
  NodeDofs d;
  WNDDOF(node, dimension, d.boundary, d.codes, d.dependency, d.count);
  return d;
}

// Appends to V, from position AT, the entries of the six SOURCE values of
// the node's existing degrees of freedom; the new end.
template <class T>
std::size_t put_existing(std::span<float> v, std::size_t at, const NodeDofs& d,
                         const std::array<T, 6>& source) {
  // The values are packed without gaps, so their place in the record no longer tells the degree of
  // freedom; a reader needs the digits of "GNODE" for that. With AT 2 in a plane model, sources 0,
  // 2 and 4 land at words 2, 3 and 4, and 5 is returned. Callers pass the new end on as the
  // record's length.
  for (std::size_t k = 0; k < 6; ++k)
    if (d.exists(k)) v[at++] = static_cast<float>(source[k]);
  return at;
}

// The walk shared by the per-node writers: for internal numbers 1..N, with
// the progress bar of RECORD when asked, an abort test per node and EACH
// called with the node's pointer and internal number; EACH returns false
// to stop (after a write failure).
template <class Each>
void for_each_node(std::string_view record, bool progress, Each each) {
  // Nothing is returned to tell a full walk from one that was stopped. A caller that does more
  // work afterwards has to test its status and TRMNAT itself, as WBNBCD does.
  const std::int32_t nodes = node_count();
  WriterProgress bar(record, progress ? nodes : 0);
  for (std::int32_t i = 1; i <= nodes; ++i) {
    if (TRMNAT() != 0) return;
    std::int32_t node = NONEPT();
    GSQNOD(i, node);
    // A null node is passed over but still steps the bar. EACH must return true for a node it
    // merely skips, since false ends the walk for all later nodes.
    if (node != NONEPT() && !each(node, i)) return;
    bar.step();
  }
}

// All words of a record are floats, numbers and counts included. Integers are exact up to 16777216
// (2 to the 24th); above that neighbouring numbers can become equal.
float as_real(std::int32_t value) { return static_cast<float>(value); }

}  // namespace

void WNDDOF(std::int32_t node, std::int32_t dimension, std::int32_t& boundary,
            std::span<std::int32_t, 6> codes, std::int32_t& dependency, std::int32_t& ndof) {
  GNODIP(node, 0, 2, boundary);
  dependency = NONEPT();
  // CODES and DEPENDENCY are filled by GBNDP only when there is a boundary record. Otherwise the
  // null set above stands and each code becomes 0, so the node counts as entirely free.
  if (boundary != NONEPT()) {
    std::int32_t number = 0;
    GBNDP(boundary, number, codes, dependency);
    // Stored codes of 100 and above are folded into the single value 4, which WBNBCD then counts
    // as super degrees of freedom.
    for (std::int32_t& c : codes)
      if (c >= 100) c = 4;
  } else {
    std::fill(codes.begin(), codes.end(), 0);
  }
  // This comes after the codes are read, so it overrides whatever was stored, and before the
  // count. A free node in a plane model gives 0, -1, 0, -1, 0, -1 and NDOF 3.
  if (dimension == 2) codes[1] = codes[3] = codes[5] = -1;
  ndof = static_cast<std::int32_t>(std::count_if(codes.begin(), codes.end(), [](std::int32_t c) { return c != -1; }));
}

void WGNODE(std::span<float> values, std::int32_t length, std::int32_t option,
            std::int32_t dimension, std::int32_t unit, std::int32_t form, std::int32_t& cards,
            std::int32_t& status) {
  (void)length;
  // Does not use for_each_node because the closing message needs to know whether the walk ran to
  // its end.
  bool aborted = true;
  const std::int32_t nodes = node_count();
  {
    // The inner block ends the bar's lifetime before the closing message is written.
    WriterProgress bar("GNODE", nodes);
    std::int32_t i = 1;
    for (; i <= nodes; ++i) {
      if (TRMNAT() != 0) break;
      std::int32_t node = NONEPT();
      GSQNOD(i, node);
      if (node == NONEPT()) continue;
      const NodeDofs d = dofs_of(node, dimension);
      std::int32_t digits = 0;
      // Builds one decimal number from the existing degrees of freedom, in rising order: 123456
      // when all six exist, 135 for a plane node.
      for (std::size_t k = 0; k < 6; ++k)
        if (d.exists(k)) digits = 10 * digits + static_cast<std::int32_t>(k + 1);
      std::int32_t first = internal_number(node);
      // Only the first word depends on OPTION; the second is the internal number in either case,
      // which is what the other node records refer to.
      if (option == 2) {
        std::array<std::int32_t, 3> key{};
        GNODKY(node, key);
        first = key[2];
      }
      values[0] = as_real(first);
      values[1] = as_real(internal_number(node));
      values[2] = as_real(d.count);
      values[3] = as_real(digits);
      if (!write_record("GNODE", values, 4, {}, unit, form, cards, status)) return;
      bar.step();
    }
    aborted = i <= nodes;
  }
  if (aborted) return;
  WRIMSG(-5);
  MSGINT(nodes);
  MSGUSE(0);
}

void WGCOOR(std::span<float> values, std::int32_t length, std::int32_t dimension,
            std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status) {
  (void)length;
  (void)dimension;
  // All three coordinates are written in a plane model too, so DIMENSION has no effect here.
  for_each_node("GCOORD", true, [&](std::int32_t node, std::int32_t) {
    std::array<float, 3> xyz{};
    GNODXZ(node, xyz);
    values[0] = as_real(internal_number(node));
    std::copy(xyz.begin(), xyz.end(), values.begin() + 1);
    return write_record("GCOORD", values, 4, {}, unit, form, cards, status);
  });
}

void WBNMAS(std::span<float> values, std::int32_t length, std::int32_t dimension,
            std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status) {
  (void)length;
  for_each_node("BNMASS", false, [&](std::int32_t node, std::int32_t) {
    const NodeDofs d = dofs_of(node, dimension);
    std::array<float, 6> masses{};
    GNODXR(node, masses);
    // Packed before the zero test, so a mass stored on a degree of freedom the node lacks neither
    // reaches the file nor causes a record.
    const std::size_t end = put_existing(values, 2, d, masses);
    // Also true for an empty range: a node without degrees of freedom gets no record, just like
    // one whose masses are all zero.
    if (std::all_of(values.begin() + 2, values.begin() + static_cast<std::ptrdiff_t>(end),
                    [](float m) { return m == 0.0f; }))
      return true;
    values[0] = as_real(internal_number(node));
    values[1] = as_real(d.count);
    return write_record("BNMASS", values, static_cast<std::int32_t>(end), {}, unit, form, cards,
                        status);
  });
}

void WBNINC(std::span<float> values, std::int32_t length, std::int32_t dimension,
            std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status) {
  (void)length;
  for_each_node("BNINCO", false, [&](std::int32_t node, std::int32_t) {
    const NodeDofs d = dofs_of(node, dimension);
    if (d.count == 0) return true;
    // A node can hold a condition under each of the two codes and then gets two records, 135
    // first. A missing one is skipped without ending the node.
    for (std::int32_t code : {135, 136}) {
      std::int32_t condition = NONEPT();
      GNODIP(node, 0, code, condition);
      if (condition == NONEPT()) continue;
      std::int32_t first = 0, second = 0;
      std::array<float, 6> reals{};
      GICOP(condition, first, second, reals);
      values[0] = as_real(first);
      values[1] = as_real(second);
      values[2] = values[3] = 0.0f;
      values[4] = as_real(internal_number(node));
      values[5] = as_real(d.count);
      // The values follow six leading words, so a node with all six degrees of freedom gives a
      // record of 12 words.
      const std::size_t end = put_existing(values, 6, d, reals);
      if (!write_record("BNINCO", values, static_cast<std::int32_t>(end), {}, unit, form, cards,
                        status))
        return false;
    }
    return true;
  });
}

void WBNBCD(std::span<float> values, std::int32_t length, std::int32_t dimension,
            std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status) {
  (void)length;
  // Super degrees of freedom on some but not all of a node's translations
  // (or rotations) keep the super element from being rotated or mirrored.
  bool rare = false;
  for_each_node("BNBCD", true, [&](std::int32_t node, std::int32_t) {
    const NodeDofs d = dofs_of(node, dimension);
    // A node gets a record only if some existing degree of freedom has a code other than 0. Once
    // it does, its zeros are written too, so the number of codes matches the count in word 2.
    if (d.boundary == NONEPT() ||
        std::all_of(d.codes.begin(), d.codes.end(), [](std::int32_t c) { return c == -1 || c == 0; }))
      return true;
    // Looks at codes 0 to 2 and then 3 to 5. Codes 4, 4, 0 give a count of 2 and set the flag; 4,
    // 4, 4 and 0, 0, 0 do not.
    for (std::size_t first : {0u, 3u}) {
      const auto supers = std::count(d.codes.begin() + first, d.codes.begin() + first + 3, 4);
      if (supers == 1 || supers == 2) rare = true;
    }
    values[0] = as_real(internal_number(node));
    values[1] = as_real(d.count);
    const std::size_t end = put_existing(values, 2, d, d.codes);
    return write_record("BNBCD", values, static_cast<std::int32_t>(end), {}, unit, form, cards,
                        status);
  });
  // Given once for the whole super element, and not after a write failure or an abort, when the
  // walk may have been cut short.
  if (status == 0 && rare && TRMNAT() == 0) {
    WRIMSG(-33);
    MSGUSE(1);
  }
}

void WBNTRC(std::span<float> values, std::int32_t length, std::int32_t dimension,
            std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status) {
  (void)length;
  (void)dimension;
  std::int32_t count = 0;
  NUMTRN(count);
  WriterProgress bar("BNTRCOS", count);
  for (std::int32_t t = 1; t <= count; ++t) {
    if (TRMNAT() != 0) return;
    std::int32_t pointer = NONEPT(), number = 0;
    GSQTRN(t, pointer);
    if (pointer == NONEPT()) continue;
    std::array<float, 12> m{};
    GTRNP(pointer, number, m);
    values[0] = as_real(number);
    // The stored 3 by 3 matrix transposed.
    constexpr std::size_t kOrder[9] = {0, 3, 6, 1, 4, 7, 2, 5, 8};
    // Words 1 to 3 take elements 0, 3 and 6, so word 2 holds m[3]. The last three of the twelve
    // stored values are not written.
    for (std::size_t k = 0; k < 9; ++k) values[1 + k] = m[kOrder[k]];
    if (!write_record("BNTRCOS", values, 10, {}, unit, form, cards, status)) return;
    bar.step();
  }
}

void WBNDOF(std::span<float> values, std::int32_t length, std::int32_t dimension,
            std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status) {
  (void)length;
  for_each_node("BNDOF", true, [&](std::int32_t node, std::int32_t) {
    std::int32_t transformation = NONEPT();
    GNODIP(node, 0, 3, transformation);
    // Nodes without a transformation get no record.
    if (transformation == NONEPT()) return true;
    std::int32_t number = 0;
    std::array<float, 12> m{};
    GTRNP(transformation, number, m);
    const NodeDofs d = dofs_of(node, dimension);
    const bool translations = d.exists(0) || d.exists(1) || d.exists(2);
    const bool rotations = d.exists(3) || d.exists(4) || d.exists(5);
    // The same transformation number serves both groups; 0 marks a group in which the node has no
    // degree of freedom.
    values[0] = as_real(internal_number(node));
    values[1] = translations ? as_real(number) : 0.0f;
    values[2] = rotations ? as_real(number) : 0.0f;
    return write_record("BNDOF", values, 3, {}, unit, form, cards, status);
  });
}

void WBLDEP(std::span<float> values, std::int32_t length, std::int32_t dimension,
            std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status) {
  (void)length;
  for_each_node("BLDEP", true, [&](std::int32_t node, std::int32_t) {
    const NodeDofs d = dofs_of(node, dimension);
    if (d.boundary == NONEPT() || d.dependency == NONEPT()) return true;
    // Counted over the node's own codes, so each record of its chain carries the same value,
    // whichever master it belongs to.
    const auto dependent_count = static_cast<std::int32_t>(std::count(d.codes.begin(), d.codes.end(), 3));
    // One record is written per chain entry, that is, per master. GNXDEP replaces ENTRY with its
    // successor until it is null.
    for (std::int32_t entry = d.dependency; entry != NONEPT(); GNXDEP(entry, entry)) {
      std::int32_t dependent = NONEPT(), id1 = 0, id2 = 0, master = NONEPT(), ten = 0;
      std::int32_t count = 1, tally = 0;
      std::array<float, 36> c{};
      GDEPP(entry, dependent, id2, &master, &ten, id1, c, count, tally);
      if (master == node) break;  // the rest of this node's chain is not for the file
      const NodeDofs m = dofs_of(master, dimension);
      std::size_t at = 4;
      // J is the dependent degree of freedom and K the master's; the 6 by 6 matrix is stored by
      // columns. For J = 0 and K = 2 the coefficient is c[12] and the term reads 1, 3,
      // coefficient, 0. At most 36 terms of 4 words follow the 4 leading words, 148 in all.
      for (std::size_t j = 0; j < 6; ++j) {
        if (d.codes[j] != 3) continue;
        for (std::size_t k = 0; k < 6; ++k) {
          const float coefficient = c[j + 6 * k];
          if (!m.exists(k) || coefficient == 0.0f) continue;
          values[at] = as_real(static_cast<std::int32_t>(j + 1));
          values[at + 1] = as_real(static_cast<std::int32_t>(k + 1));
          values[at + 2] = coefficient;
          values[at + 3] = 0.0f;
          at += 4;
        }
      }
      const auto terms = static_cast<std::int32_t>((at - 4) / 4);
      // An entry has to yield at least one term: a non-zero coefficient between a code 3 degree of
      // freedom and one its master has. Otherwise it is reported as a system error.
      if (terms == 0) {
        WRIMSG(-4);
        MSGSYS("WBLDEP");
      }
      values[0] = as_real(internal_number(node));
      values[1] = as_real(internal_number(master));
      values[2] = as_real(dependent_count);
      values[3] = as_real(terms);
      if (!write_record("BLDEP", values, static_cast<std::int32_t>(at), {}, unit, form, cards,
                        status))
        return false;
    }
    return true;
  });
}

void WBNIEQ(std::span<float> values, std::int32_t length, std::int32_t dimension,
            std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status) {
  (void)length;
  (void)dimension;
  std::int32_t count = 0;
  NUMIEQ(count);
  WriterProgress bar("BNIEQ", count);
  std::int32_t record = NONEPT();
  for (GFSIEQ(record); record != NONEPT(); GNXIEQ(record, record)) {
    if (TRMNAT() != 0) return;
    std::int32_t first = NONEPT(), second = NONEPT(), read = 0;
    std::array<float, 42> reals{};
    std::array<std::int32_t, 42> ints{};
    GIEQP(record, first, second, reals, ints, read);
    // A null node pointer becomes 0 in the record, so internal_number is not called for it.
    values[0] = first != NONEPT() ? as_real(internal_number(first)) : 0.0f;
    values[1] = second != NONEPT() ? as_real(internal_number(second)) : 0.0f;
    values[2] = 0.0f;
    std::size_t at = 4;
    for (std::size_t row = 0; row < 6; ++row) {
      // Six rows by seven columns, stored by columns. The seventh column belongs to no degree of
      // freedom and is written with 0 in its place: row 1, column 6 is element 37 and gives 2, 0,
      // value, code.
      for (std::size_t column = 0; column < 7; ++column) {
        const std::size_t e = row + 6 * column;
        // The integer decides whether a term exists, not the real, so a term with value 0.0 is
        // still written. In WBLDEP a zero coefficient drops the term.
        if (ints[e] == 0) continue;
        values[at] = as_real(static_cast<std::int32_t>(row + 1));
        values[at + 1] = column == 6 ? 0.0f : as_real(static_cast<std::int32_t>(column + 1));
        values[at + 2] = reals[e];
        values[at + 3] = as_real(ints[e]);
        at += 4;
      }
    }
    // The number of terms is known only after the scan, so this leading word is filled last.
    values[3] = as_real(static_cast<std::int32_t>((at - 4) / 4));
    if (!write_record("BNIEQ", values, static_cast<std::int32_t>(at), {}, unit, form, cards,
                      status))
      return;
    bar.step();
  }
}

}  // namespace blm
