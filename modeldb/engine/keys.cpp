// Search keys: queries on the sorted key indexes of a type and changes of
// an instance's key values. The key word in the instance always equals the
// key of its live entry in the index, so every change writes both.
#include "modeldb/engine/state.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

// Key numbers run from 1 to t.keys, so a type without search keys rejects every I. The report ends
// the run, so callers need not test a result.
void check_key(const TypeInfo& t, std::int32_t type, std::int32_t i, std::string_view routine) {
  if (i < 1 || i > t.keys) fatal_report(-36, routine, {type});
}

// Offset of key word I of the live instance POINTER (all checks done).
std::int32_t key_word_offset(const TypeInfo& t, std::int32_t type, std::int32_t pointer,
                             std::int32_t i, std::string_view routine) {
  check_key(t, type, i, routine);
  return live_instance(t, type, pointer, routine) + t.key_word(i) - 1;
}

}  // namespace

// Returns the pointer of the last live entry whose key equals VALUE, or -1. POSITION counts live
// entries only; on a miss it is the last one below VALUE, or 0. Without a current directory it is
// left alone.
std::int32_t GPTKEY(std::int32_t type, std::int32_t i, std::int32_t value, std::int32_t& position) {
  guard();
  if (engine().cur == 0) return -1;
  const TypeInfo t = lookup_type(type, "GPTKEY");
  check_key(t, type, i, "GPTKEY");
  const KeyIndex x = key_index(t, i);
  const std::int32_t noted = deferred_count(type);
  const std::int32_t live = t.range.created - t.range.deleted;
  // Noted deletions still occupy their entries, so the search must span them too; the live count
  // alone would cut off the end of the index.
  std::int32_t p = search_index(x, 1, live + noted, value);
  if (noted == 0) {
    position = p;
    if (p < 1) return -1;
    const std::int32_t e = entry_offset(x, p);
    return pw(e) == value ? pw(e + 1) : -1;
  }
  // Entries of deleted instances that are still in place do not count.
  std::int32_t hit = -1;
  for (; p >= 1; --p) {
    const std::int32_t e = entry_offset(x, p);
    if (pw(e) != value) break;
    if (!deferred_entry(type, i, p)) {
      hit = pw(e + 1);
      break;
    }
  }
  // Example: keys 4 5 5 with entry 3 noted as deleted. The search for 5 stops at 3, the loop steps
  // back to 2, and POSITION is 2.
  position = p - deferred_before(type, i, p);
  return hit;
}

// POSITION counts live entries and is mapped to the physical entry. An illegal POSITION gives -1
// and leaves VALUE alone.
std::int32_t GPTSEQ(std::int32_t type, std::int32_t i, std::int32_t position, std::int32_t& value) {
  guard();
  if (engine().cur == 0) return -1;
  const TypeInfo t = lookup_type(type, "GPTSEQ");
  check_key(t, type, i, "GPTSEQ");
  if (position < 1 || position > t.range.created - t.range.deleted) return -1;
  const std::int32_t e = entry_offset(key_index(t, i), physical_position(type, i, position));
  value = pw(e);
  return pw(e + 1);
}

void GVAKEY(std::int32_t type, std::int32_t pointer, std::int32_t i, std::int32_t& value) {
  guard();
  const TypeInfo t = lookup_type(type, "GVAKEY");
  value = pw(key_word_offset(t, type, pointer, i, "GVAKEY"));
}

void CNGKEY(std::int32_t type, std::int32_t pointer, std::int32_t i, std::int32_t value) {
  guard();
  const TypeInfo t = lookup_type(type, "CNGKEY");
  // Once noted deletions are out of the index, the live count is its length and bounds the
  // searches below.
  apply_deferred(type);
  const std::int32_t o = key_word_offset(t, type, pointer, i, "CNGKEY");
  const std::int32_t old = pw(o);
  // Written and marked before the index is touched: nothing here pins this buffer, and fetching an
  // index page may evict it.
  pw(o) = value;
  mark_changed(buffer_of(o));
  const KeyIndex x = key_index(t, i);
  const std::int32_t live = t.range.created - t.range.deleted;
  const std::int32_t q = find_live_entry(x, type, live, old, pointer, "CNGKEY");
  const std::int32_t p = search_index(x, 1, live, value);
  // Taking the entry out shifts those behind it. Keys 1 2 3, first to 3: q = 1, p = 3, target 3.
  // Last to 1: q = 3, p = 1, target 2. An unchanged value still moves the entry behind its equals.
  const std::int32_t target = p < q ? p + 1 : p;
  move_entry(x, q, target);
  const std::int32_t e = entry_offset(x, target);
  pw(e) = value;
  mark_changed(buffer_of(e));
}

void UPDKEY(std::int32_t type, std::int32_t pointer, std::int32_t i, std::int32_t value,
            std::int32_t mode) {
  guard();
  const TypeInfo t = lookup_type(type, "UPDKEY");
  apply_deferred(type);
  const std::int32_t o = key_word_offset(t, type, pointer, i, "UPDKEY");
  if (mode != 0 && mode != 1) fatal_report(-32, "UPDKEY", {mode});
  const std::int32_t old = pw(o);
  // Mode 0 depends on this return: with equal values both offsets below would name one entry,
  // which would be filled and then cleared.
  if (old == value) return;
  pw(o) = value;
  mark_changed(buffer_of(o));
  const KeyIndex x = key_index(t, i);
  if (mode == 0) {
    const std::int32_t e = entry_offset(x, value);
    pw(e + 1) = pointer;
    mark_changed(buffer_of(e));
    const std::int32_t eo = entry_offset(x, old);
    // Entry OLD may meanwhile belong to another instance, whose pointer must survive.
    if (pw(eo + 1) == pointer) {
      pw(eo + 1) = -1;
      mark_changed(buffer_of(eo));
    }
  } else {
    const std::int32_t e = entry_offset(x, old);
    // The entry keeps its place whatever the new key is, so this form does not keep the index
    // sorted.
    pw(e) = value;
    pw(e + 1) = -pointer;
    mark_changed(buffer_of(e));
  }
}

}  // namespace blm
