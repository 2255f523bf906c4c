// Put/get: nodes and elements of the current super element, and the
// node-element links between them.
//
// A node has a dense internal number 1..N (key 1, its place in the solver's
// node order) and one or more external identifications of three integers,
// (0, 0, n) for the user's node number n, kept as entries of the node index
// (an AVL tree). An element has a dense internal number 1..E (key 1) and an
// external number 0..L-1 (key 2 = number - L, L the element-number limit).
//
// Invariants kept here:
//  - Deleting a node or an element gives its internal number to the one with
//    the highest number, so the numbers stay dense.
//  - With switch S2 every node carries a circular list of link records, one
//    per (element, node position), and its link count equals their number.
//  - A deleted node or element leaves nothing pointing at it from the loads:
//    DELNOD and DELEL first delete every load hung on the item (with the
//    heads and load cases that become empty).
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// --- nodes: creation and deletion -------------------------------------------------

// Creates a node with identification KEY. STATUS kPgDuplicateNode (-1020)
// and NODE -1 when the node index holds the key already.
void NEWNOD(std::span<const std::int32_t, 3> key, std::span<const float, 3> xyz,
            std::int32_t& node, std::int32_t& status);
// NEWNOD with the key (0, 0, N).
void NEWNDN(std::int32_t n, std::span<const float, 3> xyz, std::int32_t& node,
            std::int32_t& status);
// Deletes a node with its index entries, companion, link list and every load
// hung on it. STATUS kPgNodeInUse (-1000) and nothing changed while elements
// use it; else 0.
void DELNOD(std::int32_t node, std::int32_t& status);

// --- nodes: values -----------------------------------------------------------------

void GNODXZ(std::int32_t node, std::span<float, 3> xyz);
void PNODXZ(std::int32_t node, std::span<const float, 3> xyz);
// The six reals of the companion record.
void GNODXR(std::int32_t node, std::span<float, 6> values);
void PNODXR(std::int32_t node, std::span<const float, 6> values);
// One of the two 2-real groups of the S3 layout (WHICH 1 or 2).
void GNODXD(std::int32_t node, std::int32_t which, std::span<float, 2> values);
// The S7 pointer pair (both -1 in layouts without it).
void GNDXTR(std::int32_t node, std::int32_t& pointer1, std::int32_t& pointer2);
// Attribute pointers: K = 0 the node's field of CODE (1, 2, 3, 4, 52, 53, 55,
// 56, 120..124, 135, 136); K >= 1 only code 22, the element of the K-th link.
void GNODIP(std::int32_t node, std::int32_t k, std::int32_t code, std::int32_t& pointer);
// Writes a node field (codes 2, 3, 4, 120..124, 135, 136); K ignored.
void PNODIP(std::int32_t node, std::int32_t k, std::int32_t code, std::int32_t pointer);
// Writes with the codes of GNODIP except 1 and 124 (the load routines' way).
void SNODIP(std::int32_t node, std::int32_t k, std::int32_t code, std::int32_t pointer);
// Data codes: 200 tag, 201 internal number, 202 link count, 220 S4 value;
// PNODID 200 and 220.
void GNODID(std::int32_t node, std::int32_t code, std::int32_t& value);
void PNODID(std::int32_t node, std::int32_t code, std::int32_t value);
// Decimal digit DIGIT (1..5, 1 the units) of the tag.
void GNODTG(std::int32_t node, std::int32_t digit, std::int32_t& value);
void PNODTG(std::int32_t node, std::int32_t digit, std::int32_t value);
// Gives the node internal number N (renumbering for the solver's order; the
// caller keeps the numbers a permutation of 1..N).
void PNODEN(std::int32_t node, std::int32_t n);

// --- nodes: finding ------------------------------------------------------------------

// With a node index the node of (0, 0, N); without one GSQNOD(N).
void GIPNOD(std::int32_t n, std::int32_t& node);
// The node of internal number N, or -1.
void GSQNOD(std::int32_t n, std::int32_t& node);
void GIPNDX(std::span<const std::int32_t, 3> key, std::int32_t& node);
void GNPKIX(std::span<const std::int32_t, 3> key, std::int32_t& entry);
void GNPTOP(std::int32_t n, std::int32_t& entry);
void GNPEXT(std::int32_t entry, std::int32_t& n);
void GNPKEY(std::int32_t entry, std::span<std::int32_t, 3> key);
// The identification of the node's first index entry, or (0, 0, internal).
void GNODKY(std::int32_t node, std::span<std::int32_t, 3> key);
// Index-entry data: 23 next entry of the node, 24 second pointer, 5 the node.
void GNPTIP(std::int32_t entry, std::int32_t code, std::int32_t& pointer);
// Index entries in key order.
void GIPNDF(std::int32_t& entry);
void GIPNPN(std::int32_t& entry);
// The last index entry in key order (-1 when none), found in one descent.
void GIPNDL(std::int32_t& entry);
// Re-key an entry to (0, 0, N) / to KEY; an existing key is a system error.
void PNPTOP(std::int32_t entry, std::int32_t n);
void PNPTNT(std::int32_t entry, std::span<const std::int32_t, 3> key);
// Nodes in storage order.
void GNDFST(std::int32_t& node);
void GNDNXT(std::int32_t node, std::int32_t& next);
// Number of nodes and (with a node index) of index entries.
void NUMNOD(std::int32_t& nodes, std::int32_t& entries);
// The node index's header record (system error when there is none).
void GNPTR(std::int32_t& head);

// --- coordinate tree ------------------------------------------------------------------

// Root of the coordinate tree (type 14), -1 without switch S0.
void GCTROT(std::int32_t& root);
// Distance shells of a point for tolerance TOL.
void XYZKEY(std::span<const float, 3> xyz, float tol, std::int32_t& low, std::int32_t& key,
            std::int32_t& high);
// First node within the coordinate tolerance of XYZ (-1 when none). KEY,
// LOW, HIGH and SERIAL hold the search state for NXTXYZ: KEY the shell and
// SERIAL the entry (0: the last of the shell) to look at next.
void FNDXYZ(std::span<const float, 3> xyz, std::int32_t& node, float& distance,
            std::int32_t& key, std::int32_t& low, std::int32_t& high, std::int32_t& serial);
void NXTXYZ(std::span<const float, 3> xyz, std::int32_t& node, float& distance,
            std::int32_t& key, std::int32_t& low, std::int32_t& serial);
// Distance of two points and whether it is at most TOL.
void DISTOL(std::span<const float, 3> a, std::span<const float, 3> b, float tol,
            float& distance, bool& within);

// --- elements ---------------------------------------------------------------------------

// Creates a kind-2 element of type ELTYPE and external number EXTNO (0..L-1,
// else a system error); GIVEN non-zero stores the NNOD pointers of NODES and
// links them to the element. STATUS kPgDuplicateElement (-1001) and ELEMENT
// -1 when the number exists.
void NEWELB(std::int32_t eltype, std::int32_t extno, std::int32_t given,
            const std::int32_t* nodes, std::int32_t nnod, std::int32_t& element,
            std::int32_t& status);
// Deletes an element (-1: nothing) with its links, attribute records and
// every load hung on it. STATUS 0.
void DELEL(std::int32_t element, std::int32_t& status);

// Pointer attributes (see the element code table): K = 0 the element's own
// fields; K >= 1 code 5 (node K) and 8..12 (node K's entry in the attribute
// record of that code). PELIP refuses the load-head codes 54, 57, 58, 59, 76.
void GELIP(std::int32_t element, std::int32_t k, std::int32_t code, std::int32_t& pointer);
void PELIP(std::int32_t element, std::int32_t k, std::int32_t code, std::int32_t pointer);
void SELIP(std::int32_t element, std::int32_t k, std::int32_t code, std::int32_t pointer);
// What GELIP gives for codes FIRST_CODE..LAST_CODE (within 8..12) at every
// node of a kind-2 element, read in one walk of its attribute records (for
// callers that want them all): with C codes, POINTERS[C * (k - 1) + code -
// FIRST_CODE] for k = 1..min(NNOD, MAXIMUM). With Z_VECTORS (FIRST_CODE 8)
// also what GELZVC gives, 3 reals per node.
void element_node_pointers(std::int32_t element, std::int32_t first_code, std::int32_t last_code,
                           std::int32_t maximum, std::int32_t* pointers, std::int32_t& nnod,
                           float* z_vectors = nullptr);
// Node pointers of a kind-2 element (at most MAXIMUM copied) and the count.
void GELBIP(std::int32_t element, std::int32_t maximum, std::int32_t* nodes, std::int32_t& nnod);
// Replaces them (same count); links move only where a pointer changes.
void PELBIP(std::int32_t element, std::int32_t ignored, const std::int32_t* nodes,
            std::int32_t nnod);
// Data codes: 203 kind, 208 internal, 209 node count, 210 tag; kind 2: 206
// external number, 207 element type, 211 value; kind 1: 204, 205.
void GELIDT(std::int32_t element, std::int32_t code, std::int32_t& value);
// The element's kind (1 or 2) and, from the same read of its record, the
// GELIDT value of each of CODES in VALUES (0 where that kind has none).
std::int32_t element_data(std::int32_t element, std::span<const std::int32_t> codes,
                          std::span<std::int32_t> values);
// The same, and also GELIP (K = 0) of each of POINTER_CODES in POINTERS.
std::int32_t element_data(std::int32_t element, std::span<const std::int32_t> codes,
                          std::span<std::int32_t> values,
                          std::span<const std::int32_t> pointer_codes,
                          std::span<std::int32_t> pointers);
void PELIDT(std::int32_t element, std::int32_t code, std::int32_t value);
void GELTG(std::int32_t element, std::int32_t digit, std::int32_t& value);
void PELTG(std::int32_t element, std::int32_t digit, std::int32_t value);
// S7 fields of element end END (1 or 2; other values do nothing).
void GELXTR(std::int32_t element, std::int32_t end, std::int32_t& pointer, std::int32_t& a,
            std::int32_t& b);
void PELXTR(std::int32_t element, std::int32_t end, std::int32_t pointer, std::int32_t a,
            std::int32_t b);
// Local z-axis vector at node K (zeros without a code-8 record).
void GELZVC(std::int32_t element, std::int32_t k, std::span<float, 3> vector);
void PELZVC(std::int32_t element, std::int32_t k, std::span<const float, 3> vector);
// Transformation of a kind-1 element.
void GELTMT(std::int32_t element, std::span<float, 12> values);
void GELFST(std::int32_t& element);
void GELNXT(std::int32_t element, std::int32_t& next);
void NUMEL(std::int32_t& count);
// The element with external number EXTNO, or -1.
void GIPELB(std::int32_t extno, std::int32_t& element);
// The element of internal number N, or -1.
void GSQEL(std::int32_t n, std::int32_t& element);
// The element at POSITION of key 2 and what its key means.
void GIPEL2(std::int32_t position, std::int32_t& a, std::int32_t& b, std::int32_t& extno,
            std::int32_t& element);
// Attribute records (type 21).
void GELXRC(std::int32_t first, std::int32_t code, std::int32_t& found, std::int32_t& record);
void GELXRP(std::int32_t record, std::int32_t k, std::int32_t& pointer);
void PELXRP(std::int32_t record, std::int32_t k, std::int32_t pointer);
void NEWELX(std::int32_t& previous, std::int32_t code, std::int32_t nnod, std::int32_t& record);

// --- node-element links ------------------------------------------------------------------

void NEWNEL(std::int32_t node, std::int32_t element);
void DELNEL(std::int32_t node, std::int32_t element);

}  // namespace blm
