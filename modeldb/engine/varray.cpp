// Virtual arrays: sparse arrays indexed from 1, kept as a tree of records of
// one data type and used through 25 slots.
//
// Record fields: 0 unused, 1 L (first index covered), 2 S (indices per
// entry: 1 in a leaf, a power of K above), 3..K+2 the entries (values in a
// leaf, child records above). The root always has L = 1 and covers 1..K*S;
// the tree grows only upward, by a new root above the old one.
//
// Each open slot keeps its current record pinned, so its buffer offset
// stays valid between calls and consecutive accesses to one leaf need no
// walk.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "modeldb/engine/state.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

constexpr std::int32_t kFieldL = 1, kFieldS = 2, kFirstEntry = 3;
constexpr std::int32_t kDefaultK = 50;
// Result codes of the walk.
constexpr std::int32_t kReached = 0, kMade = 1, kAbsent = -1, kNoRecord = -2;

ArraySlot& slot_checked(std::int32_t slot, std::string_view routine) {
  if (slot < 1 || slot > kVirtualArraySlots) {
    MSGPUT("ILLEGAL INDEX. OUTSIDE SCOPE");
    MSGSYS(routine);
  }
  ArraySlot& a = engine().arrays[static_cast<std::size_t>(slot)];
  if (!a.in_use) {
    MSGPUT("ILLEGAL INDEX. NOT USED");
    MSGSYS(routine);
  }
  return a;
}

void release_current(ArraySlot& a) {
  if (a.current == -1) return;
  UNFREC(buffer_of(a.bufoff), 0);
  a.current = -1;
  a.bufoff = -1;
  a.length = -1;
}

void make_current(ArraySlot& a, std::int32_t record) {
  release_current(a);
  std::int32_t off = 0, len = 0;
  BUFDAT(a.type, record, off, len);
  if (len != a.k + 3) {
    MSGPUT("INCONSISTENT VIRTUAL ARRAY RECORD.");
    damaged_file("WLKARR", -15);
  }
  FIXREC(buffer_of(off));
  a.current = record;
  a.bufoff = off;
  a.length = len;
}

std::int32_t field(const ArraySlot& a, std::int32_t i) { return pw(a.bufoff + i); }

void set_field(const ArraySlot& a, std::int32_t i, std::int32_t value) {
  PUINVA(a.bufoff, i, a.length, value);
}

void fill_entries(const ArraySlot& a, std::int32_t value) {
  const std::vector<std::int32_t> values(static_cast<std::size_t>(a.k), value);
  PUINAR(a.bufoff, kFirstEntry, a.length, values.data(), a.k);
}

// A new record of the array's type; -1 when none can be made.
std::int32_t new_record(const ArraySlot& a) {
  std::int32_t status = 0;
  const std::int32_t p = NEWDAT(a.type, a.k + 3, status);
  if (p == -1) engine().array_walk_status = status;
  return p;
}

bool leaf_covers(const ArraySlot& a, std::int32_t index) {
  if (a.current == -1 || field(a, kFieldS) != 1) return false;
  const std::int64_t l = field(a, kFieldL);
  return index >= l && index <= l + a.k - 1;
}

// Walks until the slot's current record is the leaf that covers INDEX; a
// leaf made on the way gets NONE in every entry. kReached, or kAbsent (get
// mode) or kNoRecord (put mode) when it cannot get there.
std::int32_t walk_to_leaf(ArraySlot& a, std::int32_t slot, std::int32_t index, std::int32_t none,
                          std::string_view routine) {
  for (int walks = 0; !leaf_covers(a, index); ++walks) {
    if (walks > 2) {
      MSGPUT("INCONSISTENT VIRTUAL ARRAY RECORD.");
      damaged_file(routine, -15);
    }
    std::int32_t made = 0;
    WLKARR(slot, index, made);
    if (made == kAbsent || made == kNoRecord) return made;
    if (made == kMade) fill_entries(a, none);
  }
  return kReached;
}

void put(std::int32_t slot, std::int32_t index, std::int32_t value, std::int32_t none,
         std::int32_t& status, std::string_view routine) {
  ArraySlot& a = slot_checked(slot, routine);
  status = 0;
  if (index < 1) {
    // The root always starts at index 1: such an index is never reached.
    MSGPUT("ILLEGAL INDEX OF VIRTUAL ARRAY:");
    MSGAPI(1, index);
    MSGUSE(2);
    status = -1;
    return;
  }
  engine().array_put_mode = true;
  if (walk_to_leaf(a, slot, index, none, routine) != kReached) {
    status = engine().array_walk_status;
    return;
  }
  set_field(a, index - field(a, kFieldL) + kFirstEntry, value);
}

std::int32_t get(std::int32_t slot, std::int32_t index, std::int32_t none,
                 std::string_view routine) {
  ArraySlot& a = slot_checked(slot, routine);
  if (a.root == -1) return none;
  engine().array_put_mode = false;
  if (walk_to_leaf(a, slot, index, none, routine) != kReached) return none;
  return field(a, index - field(a, kFieldL) + kFirstEntry);
}

// True when S is 1 or a power of K (at least 2): how many indices an
// entry of a sound record covers.
bool entry_span(std::int32_t s, std::int32_t k) {
  if (s < 1) return false;
  for (; s > 1; s /= k)
    if (s % k != 0) return false;
  return true;
}

}  // namespace

void FIXARR(std::int32_t type, std::int32_t root, std::int32_t& slot, std::int32_t& status) {
  guard();
  EngineState& s = engine();
  slot = 0;
  for (std::int32_t i = 1; i <= kVirtualArraySlots; ++i) {
    if (!s.arrays[static_cast<std::size_t>(i)].in_use) {
      slot = i;
      break;
    }
  }
  if (slot == 0) {
    MSGPUT("MAX NUMBER OF VIRTUAL ARRAYS EXEEDED");
    MSGSYS("FIXARR");
  }
  ArraySlot& a = s.arrays[static_cast<std::size_t>(slot)];
  a = ArraySlot{};
  a.in_use = true;
  a.type = type == -1 ? kVirtualArrayType : type;
  a.root = root;
  status = 0;
  if (root == -1) {
    a.k = kDefaultK;
    return;
  }
  std::int32_t off = 0, len = 0;
  BUFDAT(a.type, root, off, len);
  a.k = len - 3;
  if (a.k < 2) {
    a.in_use = false;
    MSGPUT("INCONSISTENT VIRTUAL ARRAY RECORD.");
    damaged_file("FIXARR", -15);
  }
  make_current(a, root);
  // The root covers from index 1, S indices an entry: 1, or a power of K.
  if (field(a, kFieldL) != 1 || !entry_span(field(a, kFieldS), a.k)) {
    a.in_use = false;
    release_current(a);
    MSGPUT("INCONSISTENT VIRTUAL ARRAY RECORD.");
    damaged_file("FIXARR", -15);
  }
}

void RELARR(std::int32_t& root, std::int32_t slot, std::int32_t& status) {
  ArraySlot& a = slot_checked(slot, "RELARR");
  a.in_use = false;
  status = 0;
  root = a.root;
  release_current(a);
}

void WLKARR(std::int32_t slot, std::int32_t index, std::int32_t& created) {
  ArraySlot& a = slot_checked(slot, "WLKARR");
  const bool put_mode = engine().array_put_mode;
  created = kReached;
  // A record the walk needs: none in get mode (the index is absent), or
  // none to be had in put mode.
  auto make = [&]() {
    if (!put_mode) {
      created = kAbsent;
      return -1;
    }
    const std::int32_t r = new_record(a);
    if (r == -1) created = kNoRecord;
    return r;
  };
  if (a.root == -1) {
    const std::int32_t r = make();
    if (r == -1) return;
    a.root = r;
    make_current(a, r);
    set_field(a, kFieldL, 1);
    set_field(a, kFieldS, 1);
    created = kMade;
    return;
  }
  make_current(a, a.root);
  // The root covers from index 1, S indices an entry (1, or a power of K);
  // a child covers what its entry in the record above says. A record that
  // says otherwise would hide or move entries.
  std::int32_t want_l = 1, want_s = 0;
  for (int steps = 0;; ++steps) {
    const std::int32_t l = field(a, kFieldL);
    const std::int32_t s = field(a, kFieldS);
    const bool sound = steps <= 64 && l == want_l && (want_s == 0 ? entry_span(s, a.k) : s >= 1 && s == want_s);
    if (!sound) {
      MSGPUT("INCONSISTENT VIRTUAL ARRAY RECORD.");
      damaged_file("WLKARR", -15);
    }
    if (index < l || static_cast<std::int64_t>(index) > l + static_cast<std::int64_t>(a.k) * s - 1) {
      // Only the root can be left behind: a new root above it.
      const std::int32_t r = make();
      if (r == -1) return;
      const std::int32_t old = a.root;
      make_current(a, r);
      set_field(a, kFieldL, l);
      set_field(a, kFieldS, a.k * s);
      fill_entries(a, -1);
      set_field(a, kFirstEntry, old);
      a.root = r;
      want_l = l;
      want_s = a.k * s;
      continue;
    }
    if (s == 1) return;
    const std::int32_t j = (index - l) / s;
    const std::int32_t child = field(a, kFirstEntry + j);
    if (child != -1) {
      make_current(a, child);
      want_l = l + j * s;
      want_s = s / a.k;
      continue;
    }
    const std::int32_t c = make();
    if (c == -1) return;
    set_field(a, kFirstEntry + j, c);
    make_current(a, c);
    set_field(a, kFieldL, l + j * s);
    set_field(a, kFieldS, s / a.k);
    want_l = l + j * s;
    want_s = s / a.k;
    created = kMade;
    if (s / a.k == 1) return;
    fill_entries(a, -1);
  }
}

void DLRARR(std::int32_t slot, std::int32_t index, std::int32_t span) {
  ArraySlot& a = slot_checked(slot, "DLRARR");
  if (a.root == -1) return;
  make_current(a, a.root);
  for (int steps = 0; steps <= 64; ++steps) {
    const std::int32_t l = field(a, kFieldL);
    const std::int32_t s = field(a, kFieldS);
    if (s < span || index < l || static_cast<std::int64_t>(index) > l + static_cast<std::int64_t>(a.k) * s - 1)
      return;
    const std::int32_t j = (index - l) / s;
    const std::int32_t child = field(a, kFirstEntry + j);
    if (child == -1) return;
    if (s == span) {
      set_field(a, kFirstEntry + j, -1);
      DELDAT(a.type, child);
      return;
    }
    make_current(a, child);
  }
}

void DELARR(std::int32_t slot, std::int32_t& status) {
  ArraySlot& a = slot_checked(slot, "DELARR");
  status = 0;
  if (a.root != -1) {
    // Records level by level, each level in index order: the deepest
    // first, the root last.
    std::vector<std::vector<std::int32_t>> levels{{a.root}};
    for (std::size_t v = 0; v < levels.size(); ++v) {
      std::vector<std::int32_t> below;
      for (std::int32_t r : levels[v]) {
        make_current(a, r);
        if (field(a, kFieldS) == 1) continue;
        for (std::int32_t j = 0; j < a.k; ++j) {
          const std::int32_t c = field(a, kFirstEntry + j);
          if (c != -1) below.push_back(c);
        }
      }
      if (below.empty()) break;
      if (levels.size() > 64) {
        MSGPUT("INCONSISTENT VIRTUAL ARRAY RECORD.");
        damaged_file("DELARR", -15);
      }
      levels.push_back(std::move(below));
    }
    release_current(a);
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
      for (std::int32_t r : *it) DELDAT(a.type, r);
    }
  }
  a.root = -1;
  a.k = 0;
  a.in_use = false;
}

void DELVAR(std::int32_t type, std::int32_t root) {
  if (root == -1) return;
  std::int32_t slot = 0, status = 0;
  FIXARR(type, root, slot, status);
  if (status == 0) DELARR(slot, status);
}

void CAPARR(std::int32_t slot, std::int32_t& capacity) {
  ArraySlot& a = slot_checked(slot, "CAPARR");
  capacity = 0;
  if (a.root == -1) return;
  make_current(a, a.root);
  const std::int64_t c = static_cast<std::int64_t>(a.k) * field(a, kFieldS);
  capacity = static_cast<std::int32_t>(std::min<std::int64_t>(c, 2147483647));
}

void PUPARR(std::int32_t slot, std::int32_t index, std::int32_t pointer, std::int32_t& status) {
  put(slot, index, pointer, -1, status, "PUPARR");
}

void GEPARR(std::int32_t slot, std::int32_t index, std::int32_t& pointer) {
  pointer = get(slot, index, -1, "GEPARR");
}

void PUIARR(std::int32_t slot, std::int32_t index, std::int32_t value, std::int32_t& status) {
  put(slot, index, value, 0, status, "PUIARR");
}

void GEIARR(std::int32_t slot, std::int32_t index, std::int32_t& value) {
  value = get(slot, index, 0, "GEIARR");
}

}  // namespace blm
