// Super elements and the tree of actual super elements.
//
// Super-element records (type 1000, key: the type ISUTP) name the
// directory of each super element. Actual-super-element records (type
// 1010, key: ISUTP) form a link-field tree through three fields: back link
// (the parent for a first child, the previous sibling otherwise), first
// child and next sibling. Instance 1 of a type is its prototype; later
// instances are copies of the prototype's subtree, numbered in order of
// creation. Invariant: a record's height is 1 + the largest height among
// its children (1 for a leaf); UPDASU restores it along a path.
#include <algorithm>

#include "modeldb/putget/internal.h"
#include "modeldb/putget/modelfile.h"

namespace blm {

namespace {

using pg::kNone;

constexpr std::int32_t kSe = kTypeSuperElement;
constexpr std::int32_t kAsu = kTypeActualSuperElement;

// The numbers of the record fields come from this layout in the put/get state, so the code below
// names fields through it and holds no literal field numbers.
const AdminLayout& L() { return putget_state().admin; }

// These small accessors neither enter nor leave the main directory. The caller must have it
// current, since a record number means nothing in another super element's directory.
std::int32_t asu(std::int32_t record, std::int32_t field) { return pg::get_i(kAsu, record, field); }
void set_asu(std::int32_t record, std::int32_t field, std::int32_t value) {
  pg::put_i(kAsu, record, field, value);
}
std::int32_t back_of(std::int32_t r) { return asu(r, L().asu_back); }
std::int32_t first_of(std::int32_t r) { return asu(r, L().asu_first); }
std::int32_t next_of(std::int32_t r) { return asu(r, L().asu_next); }
std::int32_t height_of(std::int32_t r) { return asu(r, L().asu_height); }

// The record of TYPE with INSTANCE (field INSTANCE_FIELD) among the records
// of key 1 = ISUTP, walking back from the last one in key order.
std::int32_t find_keyed(std::int32_t type, std::int32_t instance_field, std::int32_t isutp,
                        std::int32_t isuin) {
  // GPTKEY gives the last record of the key and its position POS. With the key at positions 4 to
  // 6, the loop tries 6, 5 and 4, then stops at 3 because the key value there differs. A pair that
  // is not found gives -1.
  std::int32_t pos = 0;
  std::int32_t p = GPTKEY(type, 1, isutp, pos);
  while (p != kNone) {
    if (pg::get_i(type, p, instance_field) == isuin) return p;
    if (--pos < 1) break;
    std::int32_t value = 0;
    p = GPTSEQ(type, 1, pos, value);
    if (value != isutp) break;
  }
  return kNone;
}

// The parent of R in the sense of the general tree (-1 for the root).
std::int32_t parent_of(std::int32_t r) {
  std::int32_t c = r;
  // The back link alone does not tell a parent from a previous sibling; the test is whether B's
  // next link leads to C. For children A, B, C of P, starting at C: B and A each point on to the
  // record just left, P does not, so P is the answer.
  std::int32_t b = back_of(c);
  // Back links that run in a circle would loop for good; the limit turns that into a damage
  // report.
  pg::StepLimit limit(kAsu);
  while (b != kNone && next_of(b) == c) {
    if (!limit.step()) pg::damaged(-108, "ASUPAR", {b});
    c = b;
    b = back_of(c);
  }
  return b;
}

// A record counts as part of its own subtree. The walk goes up from R through its parents, so its
// cost depends on depth and sibling counts, not on the size of the subtree under TOP.
bool in_subtree(std::int32_t r, std::int32_t top) {
  pg::StepLimit limit(kAsu);
  for (std::int32_t x = r; x != kNone; x = parent_of(x)) {
    if (!limit.step()) pg::damaged(-108, "ASUPAR", {x});
    if (x == top) return true;
  }
  return false;
}

// Next record in pre-order: first child, else next sibling, else the next sibling of the nearest
// ancestor that has one; -1 at the end of the tree.
std::int32_t next_pre(std::int32_t r) {
  std::int32_t n = kNone;
  NXTPRE(kAsu, L().asu_back, L().asu_first, L().asu_next, r, n);
  return n;
}

// Like next_pre, but passes over everything below R. The result marks where a walk of R's subtree
// must stop, and is -1 when nothing follows that subtree.
std::int32_t next_skip(std::int32_t r) {
  std::int32_t n = kNone;
  NXTSKP(kAsu, L().asu_back, L().asu_first, L().asu_next, r, n);
  return n;
}

// Takes R out of its sibling list; the siblings after it move up one place.
void unhang(std::int32_t r) {
  // R must not be the root, as its back link is followed without a test. R keeps its first-child
  // link, so its whole subtree goes with it. Heights are left alone; the caller has to run UPDASU
  // once R hangs in its new place.
  const AdminLayout& a = L();
  const std::int32_t prev = back_of(r);
  const std::int32_t next = next_of(r);
  // PREV is the previous sibling if its next link names R, otherwise the parent, whose first-child
  // link must then change.
  if (next_of(prev) == r)
    set_asu(prev, a.asu_next, next);
  else
    set_asu(prev, a.asu_first, next);
  // When R was the first child, PREV is the parent, and NEXT as the new first child correctly gets
  // the parent as its back link.
  if (next != kNone) set_asu(next, a.asu_back, prev);
  pg::StepLimit limit(kAsu);
  for (std::int32_t x = next; x != kNone; x = next_of(x)) {
    if (!limit.step()) pg::damaged(-108, "ASUUNH", {x});
    // Positions stay gapless: taking the second of 1, 2, 3 out turns 3 into 2.
    set_asu(x, a.asu_position, asu(x, a.asu_position) - 1);
  }
  set_asu(r, a.asu_back, kNone);
  set_asu(r, a.asu_next, kNone);
}

}  // namespace

// ===========================================================================
// Super elements
// ===========================================================================

void FNDSEL(std::int32_t isutp, std::int32_t isuin, std::int32_t& record, std::int32_t& status) {
  // Searches whichever directory is current, so callers enter the main one first. A pair that does
  // not exist gives RECORD -1 with STATUS 0; it is not an error here.
  status = 0;
  record = find_keyed(kSe, L().se_instance, isutp, isuin);
}

void EXSSEL(std::int32_t isutp, std::int32_t isuin, std::int32_t& exists, std::int32_t& status) {
  exists = 0;
  if ((status = pg::enter_main("EXSSEL")) != 0) return;
  std::int32_t record = kNone;
  FNDSEL(isutp, isuin, record, status);
  exists = record != kNone ? 1 : 0;
  status = pg::leave_main("EXSSEL");
}

// Builds the directory first and its record in the main directory last, so a failure on the way
// leaves no record that names an unfinished directory. An existing pair is fatal. Success ends
// with leave_main and does not select the new super element; that is CURSEL's work.
void NEWSEL(std::int32_t isutp, std::int32_t isuin, std::int32_t& status) {
  PutGetState& s = putget_state();
  const AdminLayout& a = L();
  std::int32_t exists = 0;
  EXSSEL(isutp, isuin, exists, status);
  if (status != 0) return;
  if (exists != 0) pg::fatal(-102, "NEWSEL", {isutp, isuin});
  const std::int32_t dir = NEWDIR(s.unit, s.backup, 2, status);
  if (status != 0) return PGSTAT(status, "NEWSEL");
  if (dir == 1) pg::fatal(-105, "NEWSEL", {dir});
  pg::forget_caches();

  // Removes the new directory again after any later failure. STATUS keeps the first error unless
  // the deletion fails too, in which case the deletion's status replaces it.
  auto undo = [&]() {
    std::int32_t st = 0;
    DELDIR(s.unit, s.backup, dir, st);
    if (st != 0) status = st;
    pg::forget_caches();
    if (st == 0) pg::leave_main("NEWSEL");
    PGSTAT(status, "NEWSEL");
  };
  // DEFTYP takes no directory argument, so the new directory has to be current before the types
  // are defined.
  if ((status = pg::make_current(dir, "NEWSEL")) != 0) return undo();
  DEFTYP(status);
  if (status != 0) return undo();
  if ((status = pg::enter_main("NEWSEL")) != 0) return undo();
  const std::int32_t rec = pg::create(kSe, a.se_length, status, "NEWSEL");
  if (status != 0) return undo();
  {
    const pg::Rec r(kSe, rec);
    r.set(a.se_type, isutp);
    r.set(a.se_instance, isuin);
    r.set(a.se_directory, dir);
    r.set(a.se_int, 0);
  }
  // FNDSEL looks records up by key 1, not by the type field; both must hold ISUTP, and GSELNO
  // reports a difference as damage.
  CNGKEY(kSe, rec, 1, isutp);
  status = pg::leave_main("NEWSEL");
}

namespace {

// Every data type this layer keeps in a super element's directory carries a
// length word and a self-pointer; the engine's words of a damaged type
// entry that say otherwise would be taken for a wrong call later on.
void check_layout_types(std::string_view routine) {
  static constexpr std::int32_t kTypes[] = {
      kTypeBsplinePoints, kTypeBsplineCurve1, kTypeBsplineCurve2, kTypeNode, kTypeNodeIndex,
      kTypeNodeCompanion, kTypeNodeLink, kTypeCoordTree, kTypeElement, kTypeElementAttr,
      kTypeSection, kTypeMaterial, kTypeBoundary, kTypeDependency, kTypeIeq, kTypeTransformation,
      kTypeEccentricity, kTypeHinge, kTypeLoadCase, kTypeLoadHead, kTypeLoadIndex, kTypeLoad,
      kTypeSet, kTypeSetMembers, kTypeName, kTypeNameTree, kTypeDescription, kTypeSeq, kTypeArray,
      kTypeInitialCondition, kTypeSandwich, kTypeSandwichTree, kTypeConcept, kTypeSca};
  // A type the directory does not define is passed over; one that is defined must have both of the
  // first two flags set.
  for (const std::int32_t type : kTypes) {
    std::int32_t absent = 1, keys = 0, split = 0;
    bool f0 = false, f1 = false, f2 = false, f3 = false;
    ATTTYP(type, absent, f0, f1, f2, f3, keys, split);
    if (absent == 0 && (!f0 || !f1)) {
      FILMSG(-13);
      MSGINT(type);
      damaged_file(routine, -13);
    }
  }
}

}  // namespace

// Selects a super element, or none when ISUTP is -1, which leaves the main directory current. The
// selection in the state is written after every check, so an early return with a status leaves the
// previous selection recorded there.
void CURSEL(std::int32_t isutp, std::int32_t isuin, std::int32_t& status) {
  PutGetState& s = putget_state();
  if (isutp == -1) {
    s.se_directory = s.se_record = s.se_third = -1;
    s.se_type = s.se_instance = -1;
    s.aux_directory = s.aux_admin = -1;
    status = pg::enter_main("CURSEL");
    return;
  }
  // There is no matching leave_main on this path: make_current below moves on to the selected
  // directory.
  if ((status = pg::enter_main("CURSEL")) != 0) return;
  std::int32_t record = kNone;
  FNDSEL(isutp, isuin, record, status);
  if (record == kNone) pg::fatal(-101, "CURSEL", {isutp, isuin});
  const std::int32_t dir = pg::get_i(kSe, record, L().se_directory);
  if ((status = pg::make_current(dir, "CURSEL")) != 0) return;
  check_layout_types("CURSEL");
  // The first selection of a super element in an opening checks what the
  // engine walks in its directory, before anything of it is used.
  std::vector<std::int32_t>& checked = s.checked_dirs;
  if (std::find(checked.begin(), checked.end(), dir) == checked.end()) {
    check_directory_types("CURSEL");
    // Recorded after the check has returned, so later selections of this directory skip it.
    // check_layout_types above is not covered by the list and runs at each selection.
    checked.push_back(dir);
  }
  s.se_directory = dir;
  s.se_record = record;
  s.se_third = -1;
  s.se_type = isutp;
  s.se_instance = isuin;
  s.aux_directory = s.aux_admin = -1;
}

// ISELSQ counts super elements in order of their type key, from 1. With three records, 1 to 3 are
// accepted and 0 or 4 is illegal.
void GSELNO(std::int32_t iselsq, std::int32_t& isutp, std::int32_t& isuin, std::int32_t& status) {
  if ((status = pg::enter_main("GSELNO")) != 0) return;
  std::int32_t count = 0;
  ANTDAT(kSe, count);
  // Every model file holds a super element.
  if (count < 1) pg::damaged_value("NSUP", count, "GSELNO");
  if (iselsq < 1 || iselsq > count) pg::illegal("ISELSQ", iselsq, "GSELNO");
  std::int32_t value = 0;
  const std::int32_t record = GPTSEQ(kSe, 1, iselsq, value);
  const pg::Rec r(kSe, record);
  isutp = r.i(L().se_type);
  isuin = r.i(L().se_instance);
  // The record is found by its type: the two must agree.
  if (isutp != value) pg::damaged_mismatch("ISUTP", isutp, "KEY", value, "GSELNO");
  // Callers select what they are given here (CURSEL): the index must find
  // the same record, or selecting it would be taken for a wrong call.
  std::int32_t found = kNone, st = 0;
  FNDSEL(isutp, isuin, found, st);
  if (found != record) pg::damaged_mismatch("ISUIN", isuin, "RECORD", found, "GSELNO");
  status = pg::leave_main("GSELNO");
}

// Answers from the state without touching the file; both values are -1 after CURSEL with ISUTP -1.
void WHCSEL(std::int32_t& isutp, std::int32_t& isuin, std::int32_t& status) {
  const PutGetState& s = putget_state();
  isutp = s.se_type;
  isuin = s.se_instance;
  status = 0;
}

// ===========================================================================
// Actual super elements
// ===========================================================================

void FNDASU(std::int32_t isutp, std::int32_t isuin, std::int32_t& record) {
  // Expects the main directory to be current; GIPASU is the form that enters and leaves it by
  // itself.
  record = find_keyed(kAsu, L().asu_instance, isutp, isuin);
}

void GIPASU(std::int32_t isutp, std::int32_t isuin, std::int32_t& record, std::int32_t& status) {
  record = kNone;
  if ((status = pg::enter_main("GIPASU")) != 0) return;
  FNDASU(isutp, isuin, record);
  status = pg::leave_main("GIPASU");
}

// Copies one record, not its subtree, and hangs it on field LINKFIELD of BACK. The copy gets no
// children, no next sibling and tag 0. The main directory must be current.
void CPYASU(std::int32_t back, std::int32_t linkfield, std::int32_t source, std::int32_t& newrec,
            std::int32_t& status) {
  const AdminLayout& a = L();
  std::int32_t type = 0, position = 0, height = 0, value = 0;
  {
    const pg::Rec r(kAsu, source);
    type = r.i(a.asu_type);
    position = r.i(a.asu_position);
    height = r.i(a.asu_height);
    value = r.i(a.asu_value);
  }
  std::int32_t pos = 0;
  const std::int32_t last = GPTKEY(kAsu, 1, type, pos);
  // The last record of the key carries the highest instance, as instances are numbered in order of
  // creation: if it is 3, the copy becomes 4. SOURCE itself has this type, so a last record
  // exists.
  const std::int32_t instance = asu(last, a.asu_instance) + 1;
  newrec = pg::create(kAsu, a.asu_length, status, "CPYASU");
  if (status != 0) return;
  {
    const pg::Rec r(kAsu, newrec);
    r.set(a.asu_back, back);
    r.set(a.asu_first, kNone);
    r.set(a.asu_next, kNone);
    r.set(a.asu_type, type);
    r.set(a.asu_instance, instance);
    r.set(a.asu_position, position);
    // The height is right as soon as the caller has copied the children too, since the finished
    // copy has the shape of its source.
    r.set(a.asu_height, height);
    r.set(a.asu_value, value);
    r.set(a.asu_tag, 0);
  }
  CNGKEY(kAsu, newrec, 1, type);
  // Linked last: if the record cannot be made, the tree has not been changed.
  set_asu(back, linkfield, newrec);
}

// Recomputes RECORD's height from its children, then climbs. DIRECTION 1 says heights may only
// rise on the way up, 0 that they may only fall; a change the other way is reported as damage.
void UPDASU(std::int32_t direction, std::int32_t record) {
  const AdminLayout& a = L();
  std::int32_t h = 0;
  // Every walk here is bounded by the number of records: links that go
  // round are damage.
  pg::StepLimit limit(kAsu);
  auto step = [&limit](std::int32_t x) {
    if (!limit.step()) pg::damaged(-108, "UPDASU", {x});
  };
  for (std::int32_t c = first_of(record); c != kNone; c = next_of(c)) {
    step(c);
    h = std::max(h, height_of(c));
  }
  set_asu(record, a.asu_height, h + 1);
  std::int32_t p = record;
  while (true) {
    // M becomes the largest height among P and all its siblings, those after it first and those
    // before it next. The second walk ends at the parent B, so the parent is found at no extra
    // cost.
    std::int32_t m = height_of(p);
    for (std::int32_t x = next_of(p); x != kNone; x = next_of(x)) {
      step(x);
      m = std::max(m, height_of(x));
    }
    std::int32_t c = p;
    std::int32_t b = back_of(c);
    while (b != kNone && next_of(b) == c) {
      step(b);
      m = std::max(m, height_of(b));
      c = b;
      b = back_of(c);
    }
    if (b == kNone) return;
    const std::int32_t stored = height_of(b);
    const std::int32_t fresh = m + 1;
    // Ancestors depend on B's height alone, so an unchanged one ends the climb. A leaf hung under
    // a parent of height 1 gives 1 + 1 = 2 and the climb goes on; under a parent already at 2 it
    // stops.
    if (fresh == stored) return;
    if ((direction == 1 && fresh < stored) || (direction == 0 && fresh > stored))
      pg::damaged(-108, "UPDASU", {b});
    set_asu(b, a.asu_height, fresh);
    p = b;
  }
}

// Hangs an actual super element of ISUTP as last child of PISUTP. Parent type 0 makes a new
// prototype; otherwise the prototype is moved on its first inclusion and copied on later ones.
// ISUIN returns the instance that now hangs there.
void NEWASU(std::int32_t pisutp, std::int32_t isutp, std::int32_t& isuin, std::int32_t& status) {
  const AdminLayout& a = L();
  if ((status = pg::enter_main("NEWASU")) != 0) return;
  std::int32_t pos = 0;
  const std::int32_t parent = GPTKEY(kAsu, 1, pisutp, pos);
  if (parent == kNone) pg::fatal(-101, "NEWASU", {pisutp, 0});
  // GPTKEY gave the last record of the parent type. If the one before it has the same key, the
  // parent has several instances, and a child added to one would make it differ from the others.
  if (pos > 1) {
    std::int32_t value = 0;
    GPTSEQ(kAsu, 1, pos - 1, value);
    if (value == pisutp) pg::fatal(-106, "NEWASU", {pisutp});
  }
  std::int32_t n = 0, last = kNone;
  for (std::int32_t c = first_of(parent); c != kNone; c = next_of(c)) {
    ++n;
    last = c;
  }
  // With no children the new record hangs on the parent's first-child link, otherwise on the last
  // child's next link. After two children it gets position 3.
  const std::int32_t back = last == kNone ? parent : last;
  const std::int32_t linkfield = last == kNone ? a.asu_first : a.asu_next;
  std::int32_t proto = kNone;
  FNDASU(isutp, 1, proto);
  std::int32_t node = kNone;

  if (pisutp == 0) {
    if (proto != kNone) pg::fatal(-102, "NEWASU", {isutp, 1});
    node = pg::create(kAsu, a.asu_length, status, "NEWASU");
    if (status != 0) {
      pg::leave_main("NEWASU");
      return;
    }
    {
      const pg::Rec r(kAsu, node);
      r.set(a.asu_back, back);
      r.set(a.asu_first, kNone);
      r.set(a.asu_next, kNone);
      r.set(a.asu_type, isutp);
      r.set(a.asu_instance, 1);
      r.set(a.asu_position, n + 1);
      r.set(a.asu_height, 1);
      r.set(a.asu_value, 0);
      r.set(a.asu_tag, 0);
    }
    CNGKEY(kAsu, node, 1, isutp);
    set_asu(back, linkfield, node);
    isuin = 1;
  } else {
    if (proto == kNone) pg::fatal(-101, "NEWASU", {isutp, 1});
    // A subtree cannot be hung under itself.
    if (in_subtree(parent, proto)) pg::fatal(-111, "NEWASU", {pisutp, isutp});
    const std::int32_t old_parent = parent_of(proto);
    // A parent without a back link is the root.
    if (back_of(old_parent) == kNone) {
      // Never included yet: move it from under the root.
      unhang(proto);
      set_asu(proto, a.asu_back, back);
      set_asu(proto, a.asu_position, n + 1);
      // BACK was found before unhang and still holds: it is the parent or its last child, and
      // neither lies in PROTO's subtree.
      set_asu(back, linkfield, proto);
      isuin = asu(proto, a.asu_instance);
      node = proto;
    } else {
      CPYASU(back, linkfield, proto, node, status);
      if (status != 0) {
        pg::leave_main("NEWASU");
        return;
      }
      // CPYASU copied the prototype's place among its own siblings, which means nothing here.
      set_asu(node, a.asu_position, n + 1);
      isuin = asu(node, a.asu_instance);
      // Must be taken after the copy is linked. If PROTO was the last child of this same parent,
      // the record after its subtree is now the copy itself; with an earlier value the walk would
      // run into the copy and go on copying it.
      const std::int32_t end = next_skip(proto);
      std::int32_t src = proto, dst = node;
      // SRC and DST walk both subtrees in step. Each pass makes the copies of SRC's first child
      // and next sibling, so the record DST moves to next already exists. For PROTO with children
      // A and B, the first pass makes A, and the pass at A makes A's first child, if any, and B.
      while (true) {
        std::int32_t made = kNone;
        const std::int32_t f = first_of(src);
        if (f != kNone) CPYASU(dst, a.asu_first, f, made, status);
        // PROTO's own next sibling lies outside the subtree and is not copied.
        if (status == 0 && src != proto) {
          const std::int32_t ns = next_of(src);
          if (ns != kNone) CPYASU(dst, a.asu_next, ns, made, status);
        }
        if (status != 0) {
          // Drops the partial copy. BACK's link was -1 before, because it was the end of the child
          // list, so -1 restores it; UPDASU has not run yet, so no ancestor's height needs repair.
          DELSUB(kAsu, a.asu_back, a.asu_first, a.asu_next, node);
          set_asu(back, linkfield, kNone);
          pg::leave_main("NEWASU");
          return;
        }
        const std::int32_t src2 = next_pre(src);
        if (src2 == kNone || src2 == end) break;
        dst = next_pre(dst);
        src = src2;
      }
    }
  }
  // Direction 1 also fits a moved prototype: the root loses a child of height h, but that subtree
  // now hangs deeper under another child, so no ancestor's height falls.
  UPDASU(1, node);
  status = pg::leave_main("NEWASU");
}

void GASUDT(std::int32_t record, std::int32_t code, std::int32_t& value, std::int32_t& status) {
  const AdminLayout& a = L();
  std::int32_t field = -1;
  switch (code) {
    case 204: field = a.asu_type; break;
    case 205: field = a.asu_instance; break;
    case 311: field = a.asu_position; break;
    case 312: field = a.asu_height; break;
    case 313: field = a.asu_value; break;
    case 314: field = a.asu_tag; break;
    default: pg::illegal("LIDATA", code, "GASUDT");
  }
  if ((status = pg::enter_main("GASUDT")) != 0) return;
  value = asu(record, field);
  status = pg::leave_main("GASUDT");
}

// Accepts the value and tag fields only. Type, instance, position and height follow from the tree
// and are kept by the routines that change it.
void PASUDT(std::int32_t record, std::int32_t code, std::int32_t value, std::int32_t& status) {
  const AdminLayout& a = L();
  std::int32_t field = -1;
  if (code == 313)
    field = a.asu_value;
  else if (code == 314)
    field = a.asu_tag;
  else
    pg::illegal("LIDATA", code, "PASUDT");
  if ((status = pg::enter_main("PASUDT")) != 0) return;
  set_asu(record, field, value);
  status = pg::leave_main("PASUDT");
}

void GASUIP(std::int32_t record, std::int32_t code, std::int32_t& pointer, std::int32_t& status) {
  const AdminLayout& a = L();
  std::int32_t field = -1;
  switch (code) {
    case 301: field = a.asu_back; break;
    case 302: field = a.asu_first; break;
    case 303: field = a.asu_next; break;
    default: pg::illegal("LIP", code, "GASUIP");
  }
  if ((status = pg::enter_main("GASUIP")) != 0) return;
  pointer = asu(record, field);
  status = pg::leave_main("GASUIP");
}

void PASUTG(std::int32_t record, std::int32_t itagno, std::int32_t itaga, std::int32_t& status) {
  if (itaga < 0 || itaga > 9) pg::illegal21("ITAGA", itaga, "PASUTG");
  if (itagno < 1 || itagno > 4) pg::illegal21("ITAGNO", itagno, "PASUTG");
  std::int32_t tag = 0;
  // Reads the whole tag, replaces one digit and writes it back, so the other digits survive.
  GASUDT(record, 314, tag, status);
  if (status != 0) return;
  PASUDT(record, 314, pg::with_tag_digit(tag, itagno, itaga), status);
}

void SPRASU(std::int32_t record, std::int32_t& next, std::int32_t& status) {
  if ((status = pg::enter_main("SPRASU")) != 0) return;
  next = next_skip(record);
  status = pg::leave_main("SPRASU");
}

void PREASU(std::int32_t record, std::int32_t& next, std::int32_t& status) {
  if ((status = pg::enter_main("PREASU")) != 0) return;
  next = next_pre(record);
  status = pg::leave_main("PREASU");
}

// Translates between instances inside the prototype of ISUTP and inside its copy ISUIN: DIRECTION
// 1 takes ISUINF and sets ISUIN2, 0 the reverse. If the prototype holds (7,1), (8,1) and the copy
// (7,2), (8,3), then type 8 with ISUINF 1 gives ISUIN2 3.
void REFASU(std::int32_t direction, std::int32_t isutp, std::int32_t isuin, std::int32_t isutpf,
            std::int32_t& isuinf, std::int32_t& isuin2, std::int32_t& status) {
  const AdminLayout& a = L();
  if ((status = pg::enter_main("REFASU")) != 0) return;
  std::int32_t proto = kNone, copy = kNone;
  FNDASU(isutp, 1, proto);
  if (proto == kNone) pg::fatal(-110, "REFASU", {isutp, 1});
  FNDASU(isutp, isuin, copy);
  if (copy == kNone) pg::fatal(-110, "REFASU", {isutp, isuin});
  const std::int32_t given = direction == 1 ? isuinf : isuin2;
  // The super element itself is not met by the walk below, which starts at the first child. Here
  // the prototype's instance is 1 and the copy's is ISUIN; any other number is refused.
  if (isutpf == isutp) {
    if (direction == 1 && isuinf == 1)
      isuin2 = isuin;
    else if (direction == 0 && isuin2 == isuin)
      isuinf = 1;
    else
      pg::fatal(-111, "REFASU", {isutpf, given});
    status = pg::leave_main("REFASU");
    return;
  }
  const std::int32_t source = direction == 1 ? proto : copy;
  const std::int32_t other = direction == 1 ? copy : proto;
  const std::int32_t end = next_skip(source);
  std::int32_t s = first_of(source), o = first_of(other);
  pg::StepLimit limit(kAsu);
  // Both subtrees have the same shape, so equal numbers of pre-order steps reach matching records.
  // Running out of SOURCE means the wanted pair is not in it; running out of OTHER, or meeting
  // another type there, means the shapes differ, which is damage.
  while (true) {
    if (!limit.step()) pg::damaged(-108, "REFASU", {s});
    if (s == kNone || s == end) pg::fatal(-110, "REFASU", {isutpf, given});
    if (o == kNone) pg::damaged(-108, "REFASU", {s});
    if (asu(s, a.asu_type) == isutpf && asu(s, a.asu_instance) == given) {
      if (asu(o, a.asu_type) != isutpf) pg::damaged(-108, "REFASU", {o});
      const std::int32_t answer = asu(o, a.asu_instance);
      if (direction == 1)
        isuin2 = answer;
      else
        isuinf = answer;
      break;
    }
    s = next_pre(s);
    o = next_pre(o);
  }
  status = pg::leave_main("REFASU");
}

}  // namespace blm
