// Deferred index maintenance of deleted keyed instances.
//
// Deleting a keyed instance moves its entry in every key index behind the
// live entries, which shifts all entries between: a run of deletions costs
// time proportional to the index size each. Instead, a deletion is noted
// here and its entries stay where they are (the instance itself is deleted
// at once, and the type's deleted counter counts it). The notes are applied
// in one pass over each index, producing exactly the index that deletion
// one by one would have produced, before anything else reads or changes the
// index positions: a new instance of the type, a key change, the low-level
// index routines, a change of the current directory, and every save.
// Meanwhile key lookups (GPTKEY, GPTSEQ) skip the noted entries, counting
// them with a Fenwick tree per index.
//
// Notes exist only for types of the current directory. Pages written while
// notes are pending hold the index before the pass; that is harmless, as
// nothing reads a model file before the next save, which applies them.
#include <algorithm>
#include <cstring>
#include <vector>

#include "modeldb/engine/state.h"

namespace blm {

namespace {

constexpr std::int32_t kPerPage = kPageWords / 2;

void fenwick_add(std::vector<std::int32_t>& tree, std::int32_t p) {
  for (auto n = static_cast<std::size_t>(p); n < tree.size(); n += n & (~n + 1)) ++tree[n];
}

std::int32_t fenwick_prefix(const std::vector<std::int32_t>& tree, std::int32_t p) {
  std::int32_t sum = 0;
  for (auto n = static_cast<std::size_t>(p); n > 0; n -= n & (~n + 1)) sum += tree[n];
  return sum;
}

// Entries FROM..TO of an index copied out, two words each.
std::vector<std::int32_t> read_entries(const KeyIndex& x, std::int32_t from, std::int32_t to) {
  std::vector<std::int32_t> out;
  out.reserve(static_cast<std::size_t>(2 * (to - from + 1)));
  for (std::int32_t n = from; n <= to;) {
    const std::int32_t page_end = ((n - 1) / kPerPage + 1) * kPerPage;
    const std::int32_t last = std::min(to, page_end);
    const std::int32_t o = entry_offset(x, n);
    out.insert(out.end(), &pw(o), &pw(o) + 2 * (last - n + 1));
    n = last + 1;
  }
  return out;
}

void write_entries(const KeyIndex& x, std::int32_t from, const std::vector<std::int32_t>& in) {
  const auto count = static_cast<std::int32_t>(in.size() / 2);
  for (std::int32_t k = 0; k < count;) {
    const std::int32_t n = from + k;
    const std::int32_t page_end = ((n - 1) / kPerPage + 1) * kPerPage;
    const std::int32_t run = std::min(count - k, page_end - n + 1);
    const std::int32_t o = entry_offset(x, n);
    std::memcpy(&pw(o), in.data() + 2 * k, sizeof(std::int32_t) * 2 * static_cast<std::size_t>(run));
    mark_changed(buffer_of(o));
    k += run;
  }
}

void apply(std::int32_t type, const DeferredType& d) {
  const TypeInfo t = lookup_type(type, "DELDAT");
  const std::int32_t created = t.range.created;
  const auto noted = static_cast<std::int32_t>(d.pointer.size());
  const std::int32_t live_before = created - t.range.deleted + noted;
  // The deleted part as deletion one by one leaves it: by capacity, and
  // among equal capacities the latest deletion first, ahead of those that
  // were deleted before. SOURCES: >= 0 a note, < 0 an old entry (-1 - k).
  const std::vector<std::int32_t> old1 = read_entries(key_index(t, 1), live_before + 1, created);
  const auto old_count = static_cast<std::int32_t>(old1.size() / 2);
  std::vector<std::int32_t> latest_first(static_cast<std::size_t>(noted));
  for (std::int32_t j = 0; j < noted; ++j) latest_first[static_cast<std::size_t>(j)] = noted - 1 - j;
  std::stable_sort(latest_first.begin(), latest_first.end(), [&](std::int32_t a, std::int32_t b) {
    return d.capacity[static_cast<std::size_t>(a)] < d.capacity[static_cast<std::size_t>(b)];
  });
  std::vector<std::int32_t> sources;
  sources.reserve(static_cast<std::size_t>(noted + old_count));
  {
    std::size_t a = 0;
    std::int32_t k = 0;
    while (a < latest_first.size() || k < old_count) {
      const bool take_note =
          k >= old_count ||
          (a < latest_first.size() &&
           d.capacity[static_cast<std::size_t>(latest_first[a])] <= old1[2 * static_cast<std::size_t>(k)]);
      sources.push_back(take_note ? latest_first[a++] : -1 - k++);
    }
  }
  for (std::int32_t i = 1; i <= t.keys; ++i) {
    const KeyIndex x = key_index(t, i);
    const auto& marks = d.noted[static_cast<std::size_t>(i)];
    // Nothing in front of the first noted entry moves.
    std::int32_t first = 1;
    while (first <= live_before && !marks[static_cast<std::size_t>(first)]) ++first;
    const std::vector<std::int32_t> all = read_entries(x, first, created);
    std::vector<std::int32_t> out;
    out.reserve(all.size());
    for (std::int32_t n = first; n <= live_before; ++n) {
      if (marks[static_cast<std::size_t>(n)]) continue;
      const auto at = 2 * static_cast<std::size_t>(n - first);
      out.push_back(all[at]);
      out.push_back(all[at + 1]);
    }
    const auto& keys = d.key[static_cast<std::size_t>(i)];
    for (const std::int32_t src : sources) {
      if (src >= 0) {
        const auto j = static_cast<std::size_t>(src);
        out.push_back(i == 1 ? d.capacity[j] : keys[j]);
        out.push_back(d.pointer[j]);
      } else {
        const auto at = 2 * static_cast<std::size_t>(live_before + 1 + (-1 - src) - first);
        out.push_back(all[at]);
        out.push_back(all[at + 1]);
      }
    }
    write_entries(x, first, out);
  }
}

}  // namespace

std::int32_t deferred_count(std::int32_t type) {
  const auto& map = engine().deferred;
  const auto it = map.find(type);
  return it == map.end() ? 0 : static_cast<std::int32_t>(it->second.pointer.size());
}

bool deferred_entry(std::int32_t type, std::int32_t i, std::int32_t position) {
  const auto& map = engine().deferred;
  const auto it = map.find(type);
  return it != map.end() && it->second.noted[static_cast<std::size_t>(i)][static_cast<std::size_t>(position)];
}

std::int32_t deferred_before(std::int32_t type, std::int32_t i, std::int32_t position) {
  const auto& map = engine().deferred;
  const auto it = map.find(type);
  if (it == map.end()) return 0;
  return fenwick_prefix(it->second.fenwick[static_cast<std::size_t>(i)], position);
}

std::int32_t physical_position(std::int32_t type, std::int32_t i, std::int32_t position) {
  const auto& map = engine().deferred;
  const auto it = map.find(type);
  if (it == map.end()) return position;
  const auto& tree = it->second.fenwick[static_cast<std::size_t>(i)];
  // The smallest p with p - (noted entries up to p) = position.
  std::size_t step = 1;
  while (step * 2 < tree.size()) step *= 2;
  std::size_t at = 0;
  std::int32_t kept = 0;
  for (; step > 0; step /= 2) {
    const std::size_t next = at + step;
    if (next < tree.size()) {
      const std::int32_t here = static_cast<std::int32_t>(step) - tree[next];
      if (kept + here < position) {
        at = next;
        kept += here;
      }
    }
  }
  return static_cast<std::int32_t>(at) + 1;
}

void defer_deletion(const TypeInfo& t, std::int32_t type, std::int32_t pointer,
                    std::int32_t capacity, const std::vector<std::int32_t>& positions,
                    const std::vector<std::int32_t>& keys) {
  DeferredType& d = engine().deferred[type];
  const auto per_index = static_cast<std::size_t>(t.keys) + 1;
  if (d.fenwick.empty()) {
    const auto size = static_cast<std::size_t>(t.range.created) + 1;
    d.key.assign(per_index, {});
    d.fenwick.assign(per_index, std::vector<std::int32_t>(size, 0));
    d.noted.assign(per_index, std::vector<std::uint8_t>(size, 0));
  }
  d.pointer.push_back(pointer);
  d.capacity.push_back(capacity);
  for (std::size_t i = 1; i < per_index; ++i) {
    d.key[i].push_back(keys[i]);
    fenwick_add(d.fenwick[i], positions[i]);
    d.noted[i][static_cast<std::size_t>(positions[i])] = 1;
  }
}

void apply_deferred(std::int32_t type) {
  EngineState& s = engine();
  auto it = s.deferred.find(type);
  if (it == s.deferred.end() || s.applying_deferred) return;
  s.applying_deferred = true;
  const DeferredType d = std::move(it->second);
  s.deferred.erase(it);
  apply(type, d);
  s.applying_deferred = false;
}

void apply_all_deferred() {
  EngineState& s = engine();
  if (s.applying_deferred) return;
  while (!s.deferred.empty()) apply_deferred(s.deferred.begin()->first);
}

void drop_deferred() { engine().deferred.clear(); }

}  // namespace blm
