// Structure concepts: members, piles and soil-profile concepts with their
// segments and joints, the queries that find them by element or node, the
// commands that make (CREATE), cut (SPLIT) and remove (DELETE
// MEMBER-CONCEPT) them, and the property attributes that ASSIGN gives them.
//
// A concept is a record of data type 700 (fields: name, number,
// description, kind, role, parent, segment list, joint list, number of
// elements, number of nodes, attribute list, number of attributes, node
// list, element list; the lists are virtual pointer arrays). Invariants the
// routines here keep:
//  - a member or pile (kind 3 or 6) has a name, no parent, an element list
//    that chains from node-list entry 1 to entry 2, a segment list parallel
//    to the element list and a joint list parallel to the node list;
//  - a segment holds one element and names its member as parent; an element
//    has at most one segment;
//  - a joint holds one node and is shared by every member or pile ending
//    there.
//
// Kinds: 0 segment or joint of a soil-profile concept, 1 joint, 2 segment,
// 3 member, 4 pile joint, 5 pile element, 6 pile, 7 soil-profile concept.
// Roles: 0 undefined, 1 stub, 2 can, 3 cone, 4 mid-section, 5 brace,
// 6 chord, 7 main, 8 inner, 9 conductor, 10 group.
//
// Dialogue protocol: after a routine that reads, the caller tests TRMNAT().
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace blm {

// ---- concept query and refresh after READ ----------------------------------------

// One query over all concepts in storage order (the first match wins; the
// rest of the walk only counts). ITEM is an element or a node by MODE:
//  0 (and 3) counts only;
//  1 FOUND := the joint (kind 1 or 4) whose node list starts with node
//    ITEM, RELATED := its parent field;
//  2 FOUND := the segment (kind 2 or 5) whose element list starts with
//    element ITEM, RELATED := its member or pile;
//  4 deletes every joint (kind 1 or 4) that no member or pile lists;
//  5 the segment of element ITEM; RELATED (in: a node) := the first or
//    else the last element of its member when the node ends it, else null;
//  6 the member segment (kind 2 only) of element ITEM; RELATED (in: a
//    node) stays the node when it is an end node of the member, else null;
//  7 pile heads: COUNTS[2] piles and distinct fixed-to nodes of pile
//    groups, COUNTS[1] the same less the groups themselves.
// COUNTS (modes 0-3): joints (1, 4), segments (2, 5), members, piles and
// soil-profile concepts (3, 6, 7). STATUS 0, or the status of a failed list
// access in mode 4.
void CONELM(std::int32_t item, std::int32_t mode, std::int32_t& found,
            std::int32_t& related, std::span<std::int32_t, 3> counts, std::int32_t& status);

// After READ: numbers the concepts 1, 2, ... in storage order and aligns
// the consecutive elements of every member and pile. STATUS 0 or the status
// of a failed list access.
void ALICON(std::int32_t& status);

// After READ: numbers the concepts and rebuilds every member's and pile's
// element and node lists from its segments and joints.
void CONUPD(std::int32_t& status);

// ---- making concepts -------------------------------------------------------------

// Creates a member (KIND 3), pile (6) or soil-profile concept (7) named
// NAME(1:LENGTH) with ROLE, from the virtual arrays ELEMENTS (N element
// pointers in chain order) and NODES (M node pointers, the two ends): one
// segment per element (role 4; SPECIAL_ROLE for the element SPECIAL) and
// one joint per node, reusing the joints already there. With MERGE, members
// that own some of the elements are absorbed (their segments kept, their
// records deleted) when each lies wholly inside the chain; otherwise STATUS
// 1 and nothing changed. The caller makes sure the name is free. STATUS 0,
// 1, or a model database status (what was made stays).
void MEMBCO(std::string_view name, std::int32_t length, std::int32_t kind, std::int32_t role,
            std::int32_t n, std::int32_t m, std::int32_t elements, std::int32_t nodes, bool merge,
            std::int32_t special, std::int32_t special_role, std::int32_t& created,
            std::int32_t& status);

// True when MEMBCO with merging would take every member met along CHAIN
// (elements in chain order); with REPORT it says, as MEMBCO does, which
// members it would take and why it cannot.
bool chain_merges(const std::vector<std::int32_t>& chain, bool report);

// The segment of ELEMENT in MEMBER: role KIND for 1 stub, 2 can, 3 cone,
// 4 mid-section, else 0.
void NEWSEG(std::int32_t element, std::int32_t kind, std::int32_t member, std::int32_t& segment,
            std::int32_t& status);

// After ASSIGN split an element of MEMBER into A (the new can, stub, cone
// or segment, role KIND) and B (the part that keeps the old place, held by
// SEGMENT): B replaces the old element, A is put at its chain position with
// a new segment, the count grows by one and the chain is aligned.
void CONLST(std::int32_t a, std::int32_t b, std::int32_t segment, std::int32_t kind,
            std::int32_t member, std::int32_t& status);

// Reads a concept name with alternative list LIST (-309 "Give name", -308
// "More names"; its one alternative NO). MODE 2 allows "*" and "&" (FLAG 1
// when the name holds one). NAME is filled to its size(); LENGTH the length
// as typed, which may exceed NAME's size; 0 after NO or an abort. Illegal
// characters are shown and the name is asked again.
void INPCNM(std::int32_t list, std::int32_t mode, std::string& name, std::int32_t& length,
            std::int32_t& flag);

// ---- CREATE ------------------------------------------------------------------------

// CREATE (FROM_ASSIGN 0: SPECIAL null, NUMBER unused, KIND -1) or the member
// around a part just split off by ASSIGN (FROM_ASSIGN non-zero: SPECIAL the
// new part, NUMBER the split element's number as default name, KIND 1 stub,
// 2 can, 3 cone, 4 mid-section; ENDS the member's end nodes and -1).
// STATUS 0 done or ended by the user, -1 nothing selected or a list failure,
// else the status of MEMBCO (1: merge refused).
void CREACM(std::int32_t from_assign, std::int32_t special, std::int32_t number,
            std::int32_t kind, std::span<std::int32_t, 3> ends, std::int32_t& status);

// The member that ASSIGN makes around an element it splits, in two steps
// so that nothing is split for a member that cannot be made. The first
// asks the name and the line (ENDS offered as its end nodes) and checks
// that the elements on it, ELEMENT among them, chain from end to end and
// may merge; false, with nothing made, when the user ended the dialogue or
// the member cannot be made (said), STATUS then as CREACM gives it. The
// second makes the member once ELEMENT has been split into PARTS, SPECIAL
// (one of them) with role KIND.
struct PlannedMember {
  std::string name;
  std::int32_t length = 0;
  std::array<std::int32_t, 2> ends{};
  std::vector<std::int32_t> elements;  // marked on the line, in storage order
  std::int32_t split = -1;             // position of ELEMENT among them
  bool merge = false;
};
bool plan_assign_member(std::int32_t element, std::int32_t number, std::span<std::int32_t, 3> ends,
                        PlannedMember& plan, std::int32_t& status);
// STATUS as CREACM gives it.
void make_assign_member(const PlannedMember& plan, std::span<const std::int32_t, 2> parts,
                        std::int32_t special, std::int32_t kind, std::int32_t& status);

// The member of one element, named after its number. STATUS 0, 1 when that
// name is taken (reported; no member), or -1 when a list failed.
void MEMELM(std::int32_t element, std::int32_t& member, std::int32_t& status);

// ---- splitting -------------------------------------------------------------------------

// Replaces the two-node beam or truss ELEMENT (TYPE 15 or 10, attribute 211
// NONSTRUCTURAL) by a chain of PARTS (2..500) elements: node k of the PARTS-1
// new nodes (numbers NODE_NUMBERS) lies at the running sum of DISTANCES over
// TOTAL of the way from node 1; element 1 keeps the old number, elements
// 2..PARTS take ELEMENT_NUMBERS. Section (node 1) and material are copied,
// loads dropped, end eccentricities and alignment links handed to the end
// pieces, inner nodes get interpolated eccentricities. The numbers must be
// free: nothing is changed when one is not. ELEMENTS receives the PARTS new
// elements, CHAIN the PARTS+1 nodes. REDISPLAY non-zero redraws at the end.
// STATUS 0, or the status of the failing step.
void ESPLIT(std::int32_t type, std::int32_t nonstructural, std::int32_t element,
            std::int32_t parts, std::span<const float> distances, float total,
            std::span<const std::int32_t> node_numbers,
            std::span<const std::int32_t> element_numbers, std::int32_t redisplay,
            std::span<std::int32_t> elements, std::span<std::int32_t> chain,
            std::int32_t& status);

// Deletes ELEMENT with every load on it (nothing when a node's boundary
// upkeep fails).
void DELELL(std::int32_t element);

// SPLIT: ELEMENT-WISE and NODE-WISE splitting of elements in no concept.
void SPLTCM();

// ---- attributes ------------------------------------------------------------------------

// ASSIGN STABILITY (OPTION 4), HYDRODYNAMIC (5), PILE-DATA (6): reads the
// values, reuses an equal attribute record or makes one, and assigns it.
// STATUS 0 done or ended by the user, else the failing status.
void DEFATT(std::int32_t option, std::int32_t& status);
// The same dialogue under the name the ASSIGN handler uses.
inline void ATTDLG(std::int32_t option, std::int32_t& status) { DEFATT(option, status); }

// Puts attribute RECORD (whose first code is VALUES[0]) into the attribute
// lists of the concepts the user picks; SCOPE 2 members, 4 piles, 5 pile
// elements (CONCEPT turns 5 into 4). STATUS 0, -1 END, -2 aborted or
// nothing selected, or a database status.
void ASGATT(std::int32_t record, std::int32_t& scope, std::span<const float> values,
            std::int32_t& status);

// ---- DELETE MEMBER-CONCEPT ---------------------------------------------------------------

// ITEM -1: the command (members by name, by element or all). Otherwise
// ITEM is an element: the concept holding it (of any kind) is removed with
// a message. STATUS 0, -1 END, -2 aborted, or a list status.
void DMEMCO(std::int32_t item, std::int32_t& status);

}  // namespace blm
