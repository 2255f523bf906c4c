// Alignment of beam elements that continue each other through a node.
//
// Every end (1, 2) of every element record carries a link: partner element
// (null, or 0 while a re-alignment runs, when none), kind (0 none, 1
// aligned with) and line (1 or 2: which of the node's two alignment lines the
// pair forms; 0 when none). Invariants:
// - both elements of a pair point at each other with the same kind and line;
// - a node carries at most two lines, each one pair; only two-node BEAS (15)
//   and TESS (10) elements take part.
// When nodes move, the re-alignment keeps aligned pieces straight: it moves
// the shared node back onto the line through the far ends, or (eccentricity
// mode, integer control parameter 166 = 1) gives the ends eccentricities
// that carry them onto it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace blm {

// --- re-alignment ---------------------------------------------------------------

// Re-aligns the lines at the far ends of every element at NODE, and those
// their movement affects in turn. XN: NODE's position before the change (its
// current one when nothing moved it). NODE stays fixed for the elements
// through which the re-alignment starts.
void ALINOD(std::int32_t node, std::span<const float, 3> xn);
// One element E at node N (see ALINOD); a two-node element with neither node
// at N is a system error ("CHKALI").
void CHKALI(std::int32_t e, std::int32_t n, std::span<const float, 3> xn, float tol);
// Re-aligns node C onto its line(s); inconsistent links are a system error
// ("CLCALI").
void CLCALI(std::int32_t c, float tol);
// CLCALI on every node of the re-check list until it is empty.
void ALIRUN(float tol);
// For E (null: every element) aligned at exactly one end, ALINOD at the node
// of its unlinked end. FLAG non-zero: eccentricity mode while it runs;
// integer control parameter 166 is 0 afterwards in any case.
void UPDALI(std::int32_t e, std::int32_t flag);

// --- removing links -------------------------------------------------------------

// Removes both links of E and the partners' links back to E (null: nothing).
void CLRALI(std::int32_t e);
// After the pair E, P was unaligned at N: the other pair at N moves from
// line 2 to line 1.
void ELMNOD(std::int32_t n, std::int32_t e, std::int32_t p);

// --- the alignment table (work area of one ALINOD, never saved) ------------------

struct AlignmentTable {
  static constexpr std::int32_t kSize = 100;
  std::int32_t pending = 0;                   // re-check list, last in first out
  std::array<std::int32_t, kSize> stack{};
  std::int32_t recorded = 0;                  // first recorded positions
  std::array<std::int32_t, kSize> nodes{};
  std::array<std::array<float, 3>, kSize> positions{};
};
AlignmentTable& alignment_table();

// Empties both lists.
void ALICLR();
// Adds NODE to the re-check list unless it is there or the list is full.
void ALIPSH(std::int32_t node);
// Takes the last node off the list (null pointer when empty).
void ALIPOP(std::int32_t& node);
// Records NODE's position unless NODE is recorded or the list is full.
void ALIREC(std::int32_t node, std::span<const float, 3> xyz);
// NODE's recorded position, STATUS 0; STATUS 1 (XYZ untouched) when none.
void ALIGET(std::int32_t node, std::span<float, 3> xyz, std::int32_t& status);

// --- ALIGN and DELETE ALIGNMENT --------------------------------------------------

// MODE >= 1: links E1 and E2 at their common node without a dialogue (no
// node moves); MODE <= 0: the ALIGN command (E1, E2 not used).
void CMDALI(std::int32_t e1, std::int32_t e2, std::int32_t mode);
// Orders the N elements of the element list ARR (a virtual pointer array)
// into a chain starting at NODE1 and touching NODE2. POS: ELEM's place in
// the ordered list (0 when absent or null). IERR 0; -1 no such chain; a
// virtual-array status otherwise.
void ELCHAI(std::int32_t& arr, std::int32_t n, std::int32_t node1, std::int32_t node2,
            std::int32_t elem, std::int32_t& pos, std::int32_t& ierr);
// DELETE ALIGNMENT: clears the links of the selected elements.
void DALIGN();

}  // namespace blm
