// Making members, piles and soil-profile concepts (MEMBCO), their segments
// (NEWSEG), and the repair of a member after ASSIGN split one of its
// elements (CONLST).
//
// A member absorbs an old one only whole: every element of the old member
// must lie in the new chain, one after the other, so that no segment is
// left pointing at a deleted member.
#include <array>
#include <vector>

#include "jacket/concepts/concept_support.h"
#include "jacket/concepts/concepts.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/alignment.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using namespace concepts;

void refuse_split(std::string_view old_name) {
  say("Cannot merge members/elements between given nodes", 0);
  say_text("Not allowed to split member $$$$$$$$", old_name, 0);
}

// Step 1 of MEMBCO: every member met along the chain is announced (when
// REPORT) and must lie wholly in the chain from the position where it is met.
bool merge_allowed(const std::vector<std::int32_t>& chain, bool report = true) {
  const std::int32_t n = static_cast<std::int32_t>(chain.size());
  std::int32_t mark = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    if (i < mark) continue;
    const std::int32_t element = chain[static_cast<std::size_t>(i - 1)];
    const Holder o = holder_of(element);
    if (o.segment == NONEPT() || o.owner == NONEPT()) continue;
    const Concept old = read_concept(o.owner);
    const std::string old_name = concept_name(o.owner);
    if (report) say_text("Member $$$$$$$$ will be deleted", old_name, 1);
    const std::int32_t k = old.elements_count;
    const std::int32_t first = array_entry(old.elements, 1);
    const std::int32_t last = array_entry(old.elements, k);
    bool whole = (element == first || element == last) && i + k <= n + 1;
    for (std::int32_t j = i + 1; whole && j < i + k; ++j)
      whole = holder_of(chain[static_cast<std::size_t>(j - 1)]).owner == o.owner;
    if (!whole) {
      if (report) refuse_split(old_name);
      return false;
    }
    mark = i + k;
  }
  return true;
}

// A segment or joint concept: no name, KIND, ROLE, PARENT, and the one
// element or node it holds.
std::int32_t new_part(std::int32_t kind, std::int32_t role, std::int32_t parent,
                      std::int32_t element, std::int32_t node, std::int32_t& status) {
  std::int32_t list = NONEPT();
  status = make_array({element != NONEPT() ? element : node}, list);
  if (status != 0) return NONEPT();
  const std::int32_t elements = element != NONEPT() ? list : NONEPT();
  const std::int32_t nodes = element != NONEPT() ? NONEPT() : list;
  std::int32_t part = NONEPT();
  NEWSCO(-1, NONEPT(), kind, role, parent, NONEPT(), NONEPT(), element != NONEPT() ? 1 : 0,
         element != NONEPT() ? 0 : 1, elements, nodes, part, status);
  if (status != 0) {
    DELVAR(kVirtualArrayType, list);
    return NONEPT();
  }
  return part;
}

std::int32_t segment_kind(std::int32_t kind) {
  if (kind == kPile) return kPileElement;
  if (kind == kSoilProfile) return 0;
  return kSegment;
}

std::int32_t joint_kind(std::int32_t kind) {
  if (kind == kPile) return kPileJoint;
  if (kind == kSoilProfile) return 0;
  return kJoint;
}

// Step 3 of MEMBCO: the segment list of CREATED, reusing the segments of
// absorbed members and deleting those members as the walk leaves them.
std::int32_t build_segments(const std::vector<std::int32_t>& chain, std::int32_t kind,
                            std::int32_t created, std::int32_t special,
                            std::int32_t special_role, std::int32_t& list) {
  std::int32_t status = 0;
  Array segments(NONEPT());
  if (segments.status() != 0) return segments.status();
  std::int32_t pending = NONEPT();
  const std::size_t n = chain.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t element = chain[i];
    if (n >= 2 && i + 1 < n) CMDALI(element, chain[i + 1], 2);
    const Holder o = holder_of(element);
    if (pending != NONEPT() && o.owner != pending) {
      DELSCO(pending);
      pending = NONEPT();
    }
    std::int32_t segment = o.segment;
    if (segment == NONEPT()) {
      const std::int32_t role = element == special ? special_role : 4;
      segment = new_part(segment_kind(kind), role, created, element, NONEPT(), status);
      if (status != 0) break;
    } else {
      PDSCO7(segment, created);
      pending = o.owner;
    }
    status = segments.put(static_cast<std::int32_t>(i) + 1, segment);
    if (status != 0) break;
  }
  if (pending != NONEPT()) DELSCO(pending);
  list = segments.release();
  return status;
}

// Step 4 of MEMBCO: the joint list, sharing the joints already there.
std::int32_t build_joints(const std::vector<std::int32_t>& ends, std::int32_t kind,
                          std::int32_t& list) {
  std::int32_t status = 0;
  Array joints(NONEPT());
  if (joints.status() != 0) return joints.status();
  for (std::size_t j = 0; j < ends.size(); ++j) {
    std::int32_t joint = NONEPT(), parent = NONEPT();
    std::array<std::int32_t, 3> counts{};
    // Joints of soil-profile concepts are never shared.
    if (kind != kSoilProfile) CONELM(ends[j], 1, joint, parent, counts, status);
    if (joint == NONEPT()) {
      joint = new_part(joint_kind(kind), 0, NONEPT(), NONEPT(), ends[j], status);
      if (status != 0) break;
    }
    status = joints.put(static_cast<std::int32_t>(j) + 1, joint);
    if (status != 0) break;
  }
  list = joints.release();
  return status;
}

}  // namespace

bool chain_merges(const std::vector<std::int32_t>& chain, bool report) {
  return merge_allowed(chain, report);
}

void MEMBCO(std::string_view name, std::int32_t length, std::int32_t kind, std::int32_t role,
            std::int32_t n, std::int32_t m, std::int32_t elements, std::int32_t nodes, bool merge,
            std::int32_t special, std::int32_t special_role, std::int32_t& created,
            std::int32_t& status) {
  created = NONEPT();
  status = 0;
  const std::vector<std::int32_t> chain = array_entries(elements, n);
  const std::vector<std::int32_t> ends = array_entries(nodes, m);
  if (merge && !merge_allowed(chain)) {
    status = 1;
    return;
  }

  std::int32_t existing = NONEPT(), k = 0;
  GPENAM(name, length, existing, k);
  std::int32_t name_record = NONEPT();
  NEWNAM(name, length, name_record, k, status);
  if (status != 0) return;
  NEWSCO(0, name_record, kind, role, NONEPT(), NONEPT(), NONEPT(), n, m, elements, nodes, created,
         status);
  if (status != 0) {
    // A name record made for nothing would keep the name taken.
    if (existing == NONEPT()) DELNAM(name_record);
    created = NONEPT();
    return;
  }
  PNAMP(name_record, kConceptType, created);

  std::int32_t segments = NONEPT(), joints = NONEPT();
  status = build_segments(chain, kind, created, special, special_role, segments);
  if (status == 0) status = build_joints(ends, kind, joints);
  PDSCO1(created, segments, joints);
  if (status != 0) return;

  if (merge) {
    std::array<std::int32_t, 3> counts{};
    std::int32_t found = NONEPT(), related = NONEPT();
    CONELM(NONEPT(), 4, found, related, counts, status);
  }
}

void NEWSEG(std::int32_t element, std::int32_t kind, std::int32_t member, std::int32_t& segment,
            std::int32_t& status) {
  const std::int32_t role = kind >= 1 && kind <= 4 ? kind : 0;
  // A pile's elements are pile elements, also when ASSIGN adds one.
  std::int32_t segkind = kSegment;
  if (member != NONEPT()) {
    std::int32_t member_kind = 0, member_role = 0;
    GSCOTR(member, member_kind, member_role);
    segkind = segment_kind(member_kind);
  }
  segment = new_part(segkind, role, member, element, NONEPT(), status);
}

void CONLST(std::int32_t a, std::int32_t b, std::int32_t segment, std::int32_t kind,
            std::int32_t member, std::int32_t& status) {
  status = 0;
  // Step 1: the old segment holds B from now on.
  const Concept old = read_concept(segment);
  std::int32_t split = NONEPT();
  {
    Array list(old.elements);
    if (list.status() != 0) {
      status = list.status();
      return;
    }
    split = list.get(1);
    status = list.put(1, b);
    const std::int32_t root = list.release();
    if (root != old.elements) PDSCO6(segment, root, old.nodes);
    if (status != 0) return;
  }

  // Steps 2-4: B in the member's element list, A appended, then the chain
  // put in order, which tells A's place.
  const Concept mem = read_concept(member);
  const std::int32_t n = mem.elements_count;
  std::int32_t elements = mem.elements;
  {
    Array list(elements);
    if (list.status() != 0) {
      status = list.status();
      return;
    }
    for (std::int32_t i = 1; i <= n && status == 0; ++i)
      if (list.get(i) == split) status = list.put(i, b);
    if (status == 0) status = list.put(n + 1, a);
    elements = list.release();
  }
  if (elements != mem.elements) PDSCO6(member, elements, mem.nodes);
  if (status != 0) return;
  std::int32_t q = 0;
  ELCHAI(elements, n + 1, array_entry(mem.nodes, 1), array_entry(mem.nodes, 2), a, q, status);
  if (elements != mem.elements) PDSCO6(member, elements, mem.nodes);
  if (status != 0) return;
  if (q < 1) {
    status = -1;
    return;
  }

  // Steps 5-7: A's segment at its place in the segment list.
  std::int32_t added = NONEPT();
  NEWSEG(a, kind, member, added, status);
  if (status != 0) return;
  {
    Array list(mem.segments);
    if (list.status() != 0) {
      status = list.status();
      return;
    }
    for (std::int32_t k = n; k >= q && status == 0; --k) status = list.put(k + 1, list.get(k));
    if (status == 0) status = list.put(q, added);
    const std::int32_t root = list.release();
    if (root != mem.segments) PDSCO1(member, root, mem.joints);
    if (status != 0) return;
  }
  PDSCO3(member, n + 1, mem.nodes_count);

  // Step 8: the chain aligned throughout.
  const std::vector<std::int32_t> chain = array_entries(elements, n + 1);
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) CMDALI(chain[i], chain[i + 1], 2);
}

}  // namespace blm
