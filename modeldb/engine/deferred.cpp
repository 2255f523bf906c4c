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
  out.reserve(static_cast<std::size_t>(to >= from ? 2 * (to - from + 1) : 0));
  for (std::int32_t n = from; n <= to;) {
    const std::int32_t page_end = ((n - 1) / kPerPage + 1) * kPerPage;
    const std::int32_t last = std::min(to, page_end);
    const std::int32_t o = entry_offset(x, n);
    out.insert(out.end(), &pw(o), &pw(o) + 2 * (last - n + 1));
    n = last + 1;
  }
  return out;
}

// Writes entries one after the other from a position on. The page written
// to stays pinned, so that pages fetched for reading cannot evict it.
class EntryWriter {
 public:
  EntryWriter(const KeyIndex& x, std::int32_t position) : x_(x), next_(position) {}
  ~EntryWriter() { release(); }
  EntryWriter(const EntryWriter&) = delete;
  EntryWriter& operator=(const EntryWriter&) = delete;

  void put(std::int32_t key, std::int32_t pointer) {
    if (buffer_ == 0 || next_ > page_last_) fetch();
    const std::int32_t o = base_ + 2 * (next_ - page_first_);
    pw(o) = key;
    pw(o + 1) = pointer;
    ++next_;
  }
  std::int32_t position() const { return next_; }

 private:
  void release() {
    if (buffer_ != 0) UNFREC(buffer_, 0);
    buffer_ = 0;
  }
  void fetch() {
    release();
    base_ = entry_offset(x_, next_);
    buffer_ = buffer_of(base_);
    FIXREC(buffer_);
    mark_changed(buffer_);
    page_first_ = next_;
    page_last_ = ((next_ - 1) / kPerPage + 1) * kPerPage;
  }

  const KeyIndex& x_;
  std::int32_t next_;
  std::int32_t buffer_ = 0;
  std::int32_t base_ = 0;
  std::int32_t page_first_ = 0, page_last_ = 0;
};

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
  const bool one_capacity =
      std::all_of(d.capacity.begin(), d.capacity.end(), [&](std::int32_t c) { return c == d.capacity[0]; });
  if (!one_capacity) {
    std::stable_sort(latest_first.begin(), latest_first.end(), [&](std::int32_t a, std::int32_t b) {
      return d.capacity[static_cast<std::size_t>(a)] < d.capacity[static_cast<std::size_t>(b)];
    });
  }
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
    const auto& keys = d.key[static_cast<std::size_t>(i)];
    const std::vector<std::int32_t> old = i == 1 ? old1 : read_entries(x, live_before + 1, created);
    // Nothing in front of the first noted entry moves; behind it the live
    // entries close up, reading never behind writing.
    std::int32_t first = 1;
    while (first <= live_before && !marks[static_cast<std::size_t>(first)]) ++first;
    EntryWriter out(x, first);
    for (std::int32_t r = first; r <= live_before;) {
      const std::int32_t last = std::min(live_before, ((r - 1) / kPerPage + 1) * kPerPage);
      const std::int32_t base = entry_offset(x, r);
      const std::int32_t b = buffer_of(base);
      FIXREC(b);
      for (std::int32_t n = r; n <= last; ++n) {
        if (marks[static_cast<std::size_t>(n)]) continue;
        const std::int32_t o = base + 2 * (n - r);
        out.put(pw(o), pw(o + 1));
      }
      UNFREC(b, 0);
      r = last + 1;
    }
    for (const std::int32_t src : sources) {
      if (src >= 0) {
        const auto j = static_cast<std::size_t>(src);
        out.put(i == 1 ? d.capacity[j] : keys[j], d.pointer[j]);
      } else {
        const auto at = 2 * static_cast<std::size_t>(-1 - src);
        out.put(old[at], old[at + 1]);
      }
    }
    if (out.position() != created + 1) fatal_report(-17, "DELDAT", {type});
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
