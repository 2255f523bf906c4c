// Sets (type 170): a member-type table in a virtual pointer array (nine
// entries per member type) and, per member type, a B-tree of member
// pointers (type 171, one key word, no data).
//
// Member-type table entries of type t at 9 (t - 1) + 1 .. 9 t: data type,
// super-element type, super-element instance, count, mode (-1 explicit,
// 0 complete), serial, tree root, a position array (always -1), unused.
// Invariant: the count is the number of pointers in the type's tree (the
// members when explicit, the excluded instances when complete).
//
// An open set occupies one of three slots and keeps its table open in a
// virtual-array slot; the table root and type count go back into the set
// record when it is closed. TYPSET, ADDSET, REMSET, ALLTYP and EMPTYP open a
// closed set for the one call.
#include <algorithm>
#include <array>
#include <vector>

#include "modeldb/putget/internal.h"
#include "modeldb/putget/modelfile.h"
#include "modeldb/putget/sets.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

using pg::kNone;

constexpr std::int32_t kSet = kTypeSet;
constexpr std::int32_t kTree = kTypeSetMembers;
constexpr std::int32_t kName = 0, kTable = 1, kTypes = 2, kLinkField = 3;
enum Entry : std::int32_t { kDtype = 1, kIsutp, kIsuin, kCount, kMode, kSerial, kRoot, kArray };
constexpr std::int32_t kExplicit = -1, kComplete = 0;

void notice(std::string_view text) {
  MSGPUT(text);
  MSGUSE(-1);
}

SetSlot& slot_at(std::int32_t k) { return putget_state().sets[static_cast<std::size_t>(k)]; }

// The slot (0..2) holding SET, -1 when it is not open.
std::int32_t find_slot(std::int32_t set) {
  if (set == kNone) return -1;
  for (std::int32_t k = 0; k < 3; ++k)
    if (slot_at(k).set == set) return k;
  return -1;
}

std::int32_t free_slot() {
  for (std::int32_t k = 0; k < 3; ++k)
    if (slot_at(k).set == kNone) return k;
  return -1;
}

// --- the member-type table --------------------------------------------------------

std::int32_t entry(const SetSlot& s, std::int32_t t, std::int32_t e) {
  std::int32_t v = kNone;
  GEPARR(s.array_slot, 9 * (t - 1) + e, v);
  return v;
}

void set_entry(const SetSlot& s, std::int32_t t, std::int32_t e, std::int32_t v) {
  std::int32_t status = 0;
  PUPARR(s.array_slot, 9 * (t - 1) + e, v, status);
  if (status != 0) {
    // The table cannot grow (directory full or the file unwritable).
    PGSTAT(status, "PUPARR");
    MSGSYS("PUPARR");
  }
}

// --- a set as read -----------------------------------------------------------------
//
// A set's words hold what the routines here give them: its kind word 0
// (what WRITE writes of it: its elements and nodes), a name that names it
// back, as many member types as its table holds (nine entries a type, the
// entries after them none), and for each type a node or element type of
// the current super element, its count (the pointers its tree holds, in
// rising order), its mode, its place as its serial and no position array.
// Anything else is damage. The first road that opens a set in a directory
// checks it whole, its trees walked; the routines keep it so afterwards.

std::int32_t tree_next(std::int32_t tree, std::int32_t key);

// Once a directory, with its first set: every name of a set is the name
// that set holds. A set whose name word lost its name would be left out of
// what is written, members and all, without a word.
void check_set_names(std::string_view routine) {
  PutGetState& st = putget_state();
  // No set record has pointer 0: it keys the directory's names.
  const std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(st.current_dir)) << 32;
  if (st.sets_checked.contains(key)) return;
  std::int32_t absent = 1, keys = 0, split = 0;
  bool f0 = false, f1 = false, f2 = false, f3 = false;
  ATTTYP(kTypeName, absent, f0, f1, f2, f3, keys, split);
  const std::int32_t first = absent == 0 ? GPTNXT(kTypeName, 1) : kNone;
  for (std::int32_t n = first; n != kNone; n = GPTNXT(kTypeName, n)) {
    std::int32_t kind = 0, owner = kNone;
    GNAMP(n, kind, owner);
    if (kind != kSet) continue;
    const std::int32_t held = pg::sized(kSet, owner, routine).i(kName);
    if (held != n) pg::damaged_mismatch("IPNAME", n, "ISNAME", held, routine);
  }
  st.sets_checked.insert(key);
}

void check_set(std::int32_t set, std::string_view routine) {
  PutGetState& st = putget_state();
  const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(st.current_dir)) << 32) |
                            static_cast<std::uint32_t>(set);
  if (st.sets_checked.contains(key)) return;
  std::int32_t name = kNone, table = kNone, types = 0, kind = 0;
  {
    const pg::Rec r = pg::sized(kSet, set, routine);
    name = r.i(kName);
    table = r.i(kTable);
    types = r.i(kTypes);
    kind = r.i(kLinkField);
  }
  if (kind != 0) pg::damaged_value("ISKIND", kind, routine);
  if (types < 0) pg::damaged_value("NTYPES", types, routine);
  if ((table != kNone) != (types > 0)) pg::damaged_mismatch("NTYPES", types, "IPTAB", table, routine);
  if (name != kNone) {
    std::int32_t name_kind = 0, object = kNone;
    GNAMP(name, name_kind, object);
    if (name_kind != kSet || object != set) pg::damaged_mismatch("ISET", set, "IPOBJ", object, routine);
  }
  if (types > 0) {
    SetSlot s;
    s.types = types;
    std::int32_t status = 0, capacity = 0;
    FIXARR(kTypeArray, table, s.array_slot, status);
    if (status != 0) PGSTAT(status, routine);
    CAPARR(s.array_slot, capacity);
    if (capacity / 9 < types) pg::damaged_mismatch("NTYPES", types, "NENTRY", capacity, routine);
    if (capacity > 9 * types && entry(s, types + 1, kDtype) != kNone)
      pg::damaged_mismatch("NTYPES", types, "DTYPE", entry(s, types + 1, kDtype), routine);
    for (std::int32_t t = 1; t <= types; ++t) {
      const std::int32_t dtype = entry(s, t, kDtype), isutp = entry(s, t, kIsutp),
                         isuin = entry(s, t, kIsuin), count = entry(s, t, kCount),
                         mode = entry(s, t, kMode), serial = entry(s, t, kSerial),
                         root = entry(s, t, kRoot);
      if (dtype != kTypeNode && dtype != kTypeElement) pg::damaged_value("DTYPE", dtype, routine);
      // Every road names the member types of the current super element
      // as it is (the model has no other): a type under other words is
      // one no road finds again, and a change would add a second.
      if (isutp != st.se_type || isuin != st.se_instance)
        pg::damaged_mismatch("ISUTP", isutp, "ISUIN", isuin, routine);
      if (count < 0) pg::damaged_value("NMEMB", count, routine);
      if (mode != kExplicit && mode != kComplete) pg::damaged_value("MODE", mode, routine);
      if (serial != t) pg::damaged_mismatch("SERIAL", serial, "ITYPE", t, routine);
      if (entry(s, t, kArray) != kNone) pg::damaged_value("IPARR", entry(s, t, kArray), routine);
      if (entry(s, t, kArray + 1) != kNone) pg::damaged_value("ISPARE", entry(s, t, kArray + 1), routine);
      if (count > 0 && root == kNone) pg::damaged_mismatch("NMEMB", count, "IPROOT", root, routine);
      // The count is what the tree holds.
      std::int32_t found = 0;
      for (std::int32_t m = tree_next(root, MINKEY()); m != kNone; m = tree_next(root, m))
        if (++found > count) break;
      if (found != count) pg::damaged_mismatch("NMEMB", count, "FOUND", found, routine);
    }
    std::int32_t root = kNone;
    RELARR(root, s.array_slot, status);
  }
  check_set_names(routine);
  st.sets_checked.insert(key);
}

// OPNSLT / LODSLT: SET into slot K with its table opened.
void open_slot(std::int32_t k, std::int32_t set) {
  check_set(set, "OPNSET");
  SetSlot& s = slot_at(k);
  s = SetSlot{};
  s.set = set;
  {
    const pg::Rec r = pg::sized(kSet, set, "OPNSET");
    s.table = r.i(kTable);
    s.types = r.i(kTypes);
  }
  std::int32_t status = 0;
  FIXARR(kTypeArray, s.table, s.array_slot, status);
}

// CLSSLT: the table closed and its root and count stored in the set.
void close_slot(std::int32_t k) {
  SetSlot& s = slot_at(k);
  std::int32_t root = kNone, status = 0;
  RELARR(root, s.array_slot, status);
  const pg::Rec r = pg::sized(kSet, s.set, "CLSSET");
  r.set(kTable, root);
  r.set(kTypes, s.types);
  s = SetSlot{};
}

// SELTYP: type T becomes the slot's selected type, with a fresh reading
// state.
void select_type(SetSlot& s, std::int32_t t) {
  s.selected = t;
  s.dtype = entry(s, t, kDtype);
  s.isutp = entry(s, t, kIsutp);
  s.isuin = entry(s, t, kIsuin);
  s.count = entry(s, t, kCount);
  s.mode = entry(s, t, kMode);
  s.serial = entry(s, t, kSerial);
  s.tree = entry(s, t, kRoot);
  s.current = 1;
  s.last_key = MINKEY();
  s.position = 1;
}

void store_selected(SetSlot& s) {
  set_entry(s, s.selected, kCount, s.count);
  set_entry(s, s.selected, kMode, s.mode);
  set_entry(s, s.selected, kRoot, s.tree);
}

bool matches(const SetSlot& s, std::int32_t t, std::int32_t dtype, std::int32_t isutp,
             std::int32_t isuin) {
  if (entry(s, t, kDtype) != dtype) return false;
  return isutp == -1 || (entry(s, t, kIsutp) == isutp && entry(s, t, kIsuin) == isuin);
}

// The first member type matching (DTYPE, ISUTP, ISUIN), 0 when none.
std::int32_t find_type(const SetSlot& s, std::int32_t dtype, std::int32_t isutp,
                       std::int32_t isuin) {
  for (std::int32_t t = 1; t <= s.types; ++t)
    if (matches(s, t, dtype, isutp, isuin)) return t;
  return 0;
}

// Selects the member type for (DTYPE, ISUTP, ISUIN): the selected one when it
// matches. False when there is none.
bool select_matching(SetSlot& s, std::int32_t dtype, std::int32_t isutp, std::int32_t isuin) {
  if (s.selected != 0 && s.dtype == dtype &&
      (isutp == -1 || (s.isutp == isutp && s.isuin == isuin)))
    return true;
  const std::int32_t t = find_type(s, dtype, isutp, isuin);
  if (t == 0) return false;
  select_type(s, t);
  return true;
}

void add_type(SetSlot& s, std::int32_t isutp, std::int32_t isuin, std::int32_t dtype) {
  if (find_type(s, dtype, isutp, isuin) != 0) return notice("TYPES TWICE IN ITYPS");
  std::int32_t serial = 0;
  for (std::int32_t t = 1; t <= s.types; ++t) serial = std::max(serial, entry(s, t, kSerial));
  const std::int32_t t = ++s.types;
  set_entry(s, t, kDtype, dtype);
  set_entry(s, t, kIsutp, isutp);
  set_entry(s, t, kIsuin, isuin);
  set_entry(s, t, kCount, 0);
  set_entry(s, t, kMode, kExplicit);
  set_entry(s, t, kSerial, serial + 1);
  set_entry(s, t, kRoot, kNone);
  set_entry(s, t, kArray, kNone);
  if (s.selected == t) select_type(s, t);
}

// --- member trees --------------------------------------------------------------------

// NEWMBT: the selected type gets a new, empty tree.
void new_tree(SetSlot& s) {
  if (s.tree != kNone) DELBTR(kTree, s.tree);
  s.tree = kNone;
  NEWBTR(kTree, s.tree, 1, 0, 0);
  if (s.tree == kNone) MSGSYS("NEWMBT");
  s.count = 0;
}

// CLRMBT: no tree, count 0.
void clear_tree(SetSlot& s) {
  if (s.tree != kNone) DELBTR(kTree, s.tree);
  s.tree = kNone;
  s.count = 0;
}

std::int32_t insert(SetSlot& s, std::int32_t member) {
  if (s.count == 0) new_tree(s);
  std::int32_t inserted = 0;
  PNWBTR(kTree, s.tree, &member, nullptr, nullptr, inserted);
  return inserted == 1 ? 1 : 0;
}

std::int32_t remove(SetSlot& s, std::int32_t member) {
  if (s.count <= 0 || s.tree == kNone) return 0;
  std::int32_t serial = 0, change = 0;
  REMBTR(kTree, s.tree, &member, serial, change);
  return change;
}

bool in_tree(std::int32_t tree, std::int32_t member) {
  if (tree == kNone) return false;
  std::int32_t serial = 0, found = 0;
  SRCBTR(kTree, tree, &member, serial, nullptr, nullptr, found);
  return found != 0;
}

// Next pointer after KEY in TREE, or -1.
std::int32_t tree_next(std::int32_t tree, std::int32_t key) {
  if (tree == kNone) return kNone;
  std::int32_t serial = 0, next = kNone, found = 0;
  NXTBTR(kTree, tree, &key, serial, &next, found);
  if (found == 0) return kNone;
  // Members come in rising order, so walks over them end.
  if (next <= key) pg::damaged_mismatch("NEXT", next, "KEY", key, "NXTBTR");
  return next;
}

// --- reading ---------------------------------------------------------------------------

// The member type's super element is made current for a step of the
// instance walk, and what was current before comes back after it. A type of
// the current super element (instance 0 standing for the current one) or of
// super element 0 is read where it is.
class MemberDirectory {
 public:
  MemberDirectory(std::int32_t isutp, std::int32_t isuin) {
    const PutGetState& st = putget_state();
    if (isutp == 0 || (isutp == st.se_type && (isuin == 0 || isuin == st.se_instance))) return;
    se_type_ = st.se_type;
    se_instance_ = st.se_instance;
    aux_admin_ = st.aux_admin;
    aux_directory_ = st.aux_directory;
    switched_ = true;
    std::int32_t status = 0;
    CURSEL(isutp, isuin, status);
    ok_ = status == 0;
  }
  ~MemberDirectory() {
    if (!switched_) return;
    std::int32_t status = 0;
    CURSEL(se_type_, se_instance_, status);
    if (aux_directory_ != -1) {
      PutGetState& st = putget_state();
      pg::make_current(aux_directory_, "GNXSEL");
      st.aux_directory = aux_directory_;
      st.aux_admin = aux_admin_;
    }
  }
  bool ok() const { return ok_; }

 private:
  bool switched_ = false, ok_ = true;
  std::int32_t se_type_ = -1, se_instance_ = -1, aux_admin_ = -1, aux_directory_ = -1;
};

std::int32_t next_instance(const SetSlot& s, std::int32_t after) {
  MemberDirectory dir(s.isutp, s.isuin);
  if (!dir.ok()) return kNone;
  return GPTNXT(s.dtype, after);
}

// The next member of the selected type (GNXSEL without the checks).
std::int32_t next_member(SetSlot& s) {
  if (s.mode == kExplicit) {
    if (s.position > s.count) return kNone;
    const std::int32_t m = tree_next(s.tree, s.last_key);
    // The count says how many members the tree holds: a walk that runs out
    // before it has passed over a member (a key moved out of order).
    if (m == kNone) pg::damaged_mismatch("NMEMB", s.count, "FOUND", s.position - 1, "GNXSEL");
    s.last_key = m;
    ++s.position;
    return m;
  }
  while (true) {
    const std::int32_t m = next_instance(s, s.current);
    if (m == kNone) return kNone;
    s.current = m;
    if (s.count == 0 || !in_tree(s.tree, m)) return m;
  }
}

// Every member of type T of slot K, without disturbing its selection.
std::vector<std::int32_t> members_of(std::int32_t k, std::int32_t t) {
  SetSlot copy = slot_at(k);
  select_type(copy, t);
  std::vector<std::int32_t> out;
  for (std::int32_t m = next_member(copy); m != kNone; m = next_member(copy)) out.push_back(m);
  return out;
}

// FN(member) for every member of type T of slot K, in the order of
// members_of, while FN changes slot CHANGED. The members are read a block
// at a time: a list of all of a set of 100,000 members is memory the system
// has to hand out and clear again on every call. A slot changed by FN while
// its own members are read gets the whole list first, as its walk would see
// its own changes.
template <class Fn>
void each_member(std::int32_t k, std::int32_t t, std::int32_t changed, Fn fn) {
  if (k == changed) {
    for (std::int32_t m : members_of(k, t)) fn(m);
    return;
  }
  SetSlot copy = slot_at(k);
  select_type(copy, t);
  std::array<std::int32_t, 1024> block{};
  std::size_t n = block.size();
  while (n == block.size()) {
    n = 0;
    for (std::int32_t m = kNone; n < block.size() && (m = next_member(copy)) != kNone;) block[n++] = m;
    for (std::size_t i = 0; i < n; ++i) fn(block[i]);
  }
}

// --- implicit opening -------------------------------------------------------------------

// Runs FN(slot index) on SET, opening it for the call when it is closed.
template <class Fn>
void with_open(std::int32_t set, Fn fn) {
  std::int32_t k = find_slot(set);
  if (k >= 0) return fn(k);
  k = free_slot();
  if (k < 0) return notice("TOO MANY OPEN SETS");
  open_slot(k, set);
  fn(k);
  close_slot(k);
}

// Runs FN(a slot, b slot) with both sets open, closing afterwards what it
// opened.
template <class Fn>
void with_both(std::int32_t a, std::int32_t b, Fn fn) {
  std::int32_t ka = find_slot(a);
  const bool opened_a = ka < 0;
  if (opened_a) {
    ka = free_slot();
    if (ka < 0) return notice("TOO MANY OPENED SETS");
    open_slot(ka, a);
  }
  std::int32_t kb = find_slot(b);
  const bool opened_b = kb < 0;
  if (opened_b) {
    kb = free_slot();
    if (kb < 0) {
      if (opened_a) close_slot(ka);
      return notice("TOO MANY OPENED SETS");
    }
    open_slot(kb, b);
  }
  fn(ka, kb);
  if (opened_b) close_slot(kb);
  if (opened_a) close_slot(ka);
}

// Distinct data types of a slot's table, in order of first occurrence.
std::vector<std::int32_t> distinct_types(const SetSlot& s) {
  std::vector<std::int32_t> out;
  for (std::int32_t t = 1; t <= s.types; ++t) {
    bool seen = false;
    for (std::int32_t u = 1; u < t && !seen; ++u)
      seen = entry(s, u, kDtype) == entry(s, t, kDtype);
    if (!seen) out.push_back(t);
  }
  return out;
}

// FULTYP: the member type of this triple is complete with count 0.
bool full(const SetSlot& s, std::int32_t dtype, std::int32_t isutp, std::int32_t isuin) {
  const std::int32_t t = find_type(s, dtype, isutp, isuin);
  return t != 0 && entry(s, t, kMode) == kComplete && entry(s, t, kCount) == 0;
}

// ALLTYP / EMPTYP on an open slot.
void make_mode(SetSlot& s, std::int32_t isutp, std::int32_t isuin, std::int32_t dtype,
               std::int32_t mode) {
  for (std::int32_t t = 1; t <= s.types; ++t) {
    if (!matches(s, t, dtype, isutp, isuin)) continue;
    select_type(s, t);
    if (s.count != 0) clear_tree(s);
    s.mode = mode;
    s.count = 0;
    store_selected(s);
  }
}

// ADDSET / REMSET on an open slot (ADD true: add).
void change_member(SetSlot& s, std::int32_t isutp, std::int32_t isuin, std::int32_t dtype,
                   std::int32_t member, bool add) {
  if (!select_matching(s, dtype, isutp, isuin)) {
    // A member of a type the set does not hold yet is not lost: the type
    // is declared first (unless any super element was asked for).
    if (!add || isutp == -1) return;
    add_type(s, isutp, isuin, dtype);
    if (!select_matching(s, dtype, isutp, isuin)) return;
  }
  const bool into_tree = (s.mode == kExplicit) == add;
  s.count += into_tree ? insert(s, member) : remove(s, member);
  store_selected(s);
}

}  // namespace

// ===========================================================================
// Set records
// ===========================================================================

void NEWSET(std::int32_t& set) {
  std::int32_t status = 0;
  set = NEWDAT(kSet, 4, status);
  if (status != 0) return PGSTAT(status, "NEWSET");
  const pg::Rec r = pg::sized(kSet, set, "NEWSET");
  r.set(kName, kNone);
  r.set(kTable, kNone);
  r.set(kTypes, 0);
  r.set(kLinkField, 0);
}

void GSETNX(std::int32_t& set) { set = GPTNXT(kSet, set == kNone ? 1 : set); }

void GSETLK(std::int32_t set, std::int32_t& pointer) {
  check_set(set, "GSETLK");
  pointer = pg::sized(kSet, set, "GSETLK").i(kLinkField);
}

// ===========================================================================
// Opening and member types
// ===========================================================================

void OPNSET(std::int32_t set) {
  if (set == kNone) return notice("CANNOT OPEN NONE-SET");
  if (find_slot(set) >= 0) return notice("SET ALREADY OPENED");
  const std::int32_t k = free_slot();
  if (k < 0) return notice("TOO MANY OPENED SETS");
  open_slot(k, set);
}

void CLSSET(std::int32_t set) {
  const std::int32_t k = find_slot(set);
  if (k < 0) return notice("SET NOT OPEN");
  close_slot(k);
}

void TYPSET(std::int32_t set, std::int32_t isutp, std::int32_t isuin, std::int32_t dtype) {
  with_open(set, [&](std::int32_t k) { add_type(slot_at(k), isutp, isuin, dtype); });
}

void SELSET(std::int32_t set, std::int32_t dtype) {
  const std::int32_t k = find_slot(set);
  if (k < 0) return notice("SET NOT OPEN");
  SetSlot& s = slot_at(k);
  const std::int32_t t = find_type(s, dtype, -1, 0);
  if (t == 0)
    s.selected = 0;
  else
    select_type(s, t);
}

void GNXSEL(std::int32_t set, std::int32_t& isutp, std::int32_t& isuin, std::int32_t& dtype,
            std::int32_t& member) {
  isutp = isuin = -1;
  dtype = 0;
  member = kNone;
  const std::int32_t k = find_slot(set);
  if (k < 0) return notice("SET NOT OPEN");
  SetSlot& s = slot_at(k);
  if (s.selected == 0) return;
  isutp = s.isutp;
  isuin = s.isuin;
  dtype = s.dtype;
  member = next_member(s);
}

void ADDSET(std::int32_t set, std::int32_t isutp, std::int32_t isuin, std::int32_t dtype,
            std::int32_t member) {
  with_open(set, [&](std::int32_t k) {
    change_member(slot_at(k), isutp, isuin, dtype, member, true);
  });
}

void REMSET(std::int32_t set, std::int32_t isutp, std::int32_t isuin, std::int32_t dtype,
            std::int32_t member) {
  with_open(set, [&](std::int32_t k) {
    change_member(slot_at(k), isutp, isuin, dtype, member, false);
  });
}

void ALLTYP(std::int32_t set, std::int32_t isutp, std::int32_t isuin, std::int32_t dtype) {
  with_open(set, [&](std::int32_t k) { make_mode(slot_at(k), isutp, isuin, dtype, kComplete); });
}

void EMPTYP(std::int32_t set, std::int32_t isutp, std::int32_t isuin, std::int32_t dtype) {
  with_open(set, [&](std::int32_t k) { make_mode(slot_at(k), isutp, isuin, dtype, kExplicit); });
}

// ===========================================================================
// Set algebra
// ===========================================================================

void UNISET(std::int32_t a, std::int32_t b) {
  with_both(a, b, [](std::int32_t ka, std::int32_t kb) {
    SetSlot& sa = slot_at(ka);
    const SetSlot& sb = slot_at(kb);
    // Every member type of B: A gets the same triple (also for data types
    // that only B has) and B's members, or becomes complete where B is.
    for (std::int32_t tb = 1; tb <= sb.types; ++tb) {
      const std::int32_t dtype = entry(sb, tb, kDtype);
      const std::int32_t isutp = entry(sb, tb, kIsutp), isuin = entry(sb, tb, kIsuin);
      if (find_type(sa, dtype, isutp, isuin) == 0) add_type(sa, isutp, isuin, dtype);
      if (full(sb, dtype, isutp, isuin)) {
        make_mode(sa, isutp, isuin, dtype, kComplete);
        continue;
      }
      if (full(sa, dtype, isutp, isuin)) continue;
      each_member(kb, tb, ka, [&](std::int32_t m) { change_member(sa, isutp, isuin, dtype, m, true); });
    }
  });
}

void DIFSET(std::int32_t a, std::int32_t b) {
  with_both(a, b, [](std::int32_t ka, std::int32_t kb) {
    SetSlot& sa = slot_at(ka);
    const SetSlot& sb = slot_at(kb);
    for (std::int32_t ta : distinct_types(sa)) {
      const std::int32_t dtype = entry(sa, ta, kDtype);
      const std::int32_t isutp = entry(sa, ta, kIsutp), isuin = entry(sa, ta, kIsuin);
      if (full(sb, dtype, isutp, isuin)) {
        make_mode(sa, isutp, isuin, dtype, kExplicit);
        continue;
      }
      for (std::int32_t tb = 1; tb <= sb.types; ++tb) {
        if (entry(sb, tb, kDtype) != dtype) continue;
        const std::int32_t bt = entry(sb, tb, kIsutp), bi = entry(sb, tb, kIsuin);
        if (find_type(sa, dtype, bt, bi) == 0) continue;
        each_member(kb, tb, ka, [&](std::int32_t m) { change_member(sa, bt, bi, dtype, m, false); });
      }
    }
  });
}

void INTSET(std::int32_t a, std::int32_t b, std::int32_t keep) {
  with_both(a, b, [keep](std::int32_t ka, std::int32_t kb) {
    SetSlot& sa = slot_at(ka);
    const SetSlot& sb = slot_at(kb);
    for (std::int32_t ta : distinct_types(sa)) {
      const std::int32_t dtype = entry(sa, ta, kDtype);
      const std::int32_t isutp = entry(sa, ta, kIsutp), isuin = entry(sa, ta, kIsuin);
      if (full(sb, dtype, isutp, isuin)) continue;
      const std::int32_t tb = find_type(sb, dtype, isutp, isuin);
      const bool a_full = full(sa, dtype, isutp, isuin);
      if (a_full && keep != 0) continue;
      std::vector<std::int32_t> common;
      if (a_full) {
        // A holds everything: the common members are B's.
        if (tb != 0) common = members_of(kb, tb);
      } else if (entry(sa, ta, kMode) == kExplicit && (tb == 0 || entry(sb, tb, kMode) == kExplicit)) {
        // Both explicit: one merge over the two trees in pointer order.
        const std::int32_t ra = entry(sa, ta, kRoot);
        const std::int32_t rb = tb == 0 ? kNone : entry(sb, tb, kRoot);
        std::int32_t x = entry(sa, ta, kCount) > 0 ? tree_next(ra, MINKEY()) : kNone;
        std::int32_t y = tb != 0 && entry(sb, tb, kCount) > 0 ? tree_next(rb, MINKEY()) : kNone;
        while (x != kNone && y != kNone) {
          if (x == y) {
            common.push_back(x);
            x = tree_next(ra, x);
            y = tree_next(rb, y);
          } else if (x < y) {
            x = tree_next(ra, x);
          } else {
            y = tree_next(rb, y);
          }
        }
      } else {
        // A complete type with exclusions on either side: A's members that
        // are B's.
        std::vector<std::int32_t> in_b = tb == 0 ? std::vector<std::int32_t>{} : members_of(kb, tb);
        std::sort(in_b.begin(), in_b.end());
        for (std::int32_t m : members_of(ka, ta))
          if (std::binary_search(in_b.begin(), in_b.end(), m)) common.push_back(m);
      }
      select_type(sa, ta);
      clear_tree(sa);
      sa.mode = kExplicit;
      for (std::int32_t m : common) sa.count += insert(sa, m);
      store_selected(sa);
    }
  });
}

// ===========================================================================
// Deleting a set
// ===========================================================================

void DMDEL(std::int32_t& set) {
  if (set == kNone) return;
  // A set deleted while open would leave its slot pointing at nothing.
  if (const std::int32_t k = find_slot(set); k >= 0) close_slot(k);
  check_set(set, "DMDEL");
  std::int32_t name = kNone, table = kNone, types = 0;
  {
    const pg::Rec r = pg::sized(kSet, set, "DMDEL");
    name = r.i(kName);
    table = r.i(kTable);
    types = r.i(kTypes);
  }
  if (types > 0) {
    SetSlot s;
    std::int32_t status = 0;
    FIXARR(kTypeArray, table, s.array_slot, status);
    for (std::int32_t t = 1; t <= types; ++t) {
      const std::int32_t tree = entry(s, t, kRoot);
      if (tree != kNone) DELBTR(kTree, tree);
      const std::int32_t array = entry(s, t, kArray);
      if (array != kNone) DELVAR(kTypeArray, array);
    }
    std::int32_t root = kNone;
    RELARR(root, s.array_slot, status);
  }
  if (name != kNone) DELNAM(name);
  if (table != kNone) DELVAR(kTypeArray, table);
  DELDAT(kSet, set);
  set = kNone;
}

}  // namespace blm
