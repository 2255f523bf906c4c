// Picture buffers: allocation and selection, finding segments, beginning,
// ending, deleting and moving segment records, and compaction.
//
// Invariants:
//  - Every area holds, from word 9 on, records back to back and then the
//    free record, whose one word counts the free words from itself up to
//    the node region; header word 2 is its word number. A record is never
//    handed more room than the free length less one, so the free record
//    always keeps its word.
//  - A live record's key is in the index of the area that holds it, and in
//    no other index: keys are unique over all picture buffers.
//  - The deleted-word count of an area is the length of its records with
//    tag 0; compaction brings it back to 0.
//  - At most one record is open in the whole kernel: the open record
//    position (state.h) in the current area.
#include "graphics/kernel/segments/buffers.h"

#include <algorithm>
#include <limits>

#include "graphics/kernel/entry.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/segments/area.h"
#include "graphics/kernel/segments/index.h"
#include "graphics/kernel/segments/store.h"
#include "graphics/kernel/state.h"
#include "graphics/kernel/sysif.h"

namespace blm {

namespace {

// Stores segments as records in chained memory areas and keeps each area's index, free length and
// deleted-word count in step with them. BUFOPR is the entry for the record operations:
// begin_record picks or adds an area and opens a record on its free record, end_record fixes its
// length, and move_record carries an overflowing one into a new extension. Deleting only marks
// words, which compact_area later recovers by sliding live records down. Chain head, current area
// and open record are shared kernel state, so a record must be begun before it is ended or moved.
constexpr std::int32_t kMinArea = 500;
// Words of a fresh area that are not free: the 8 header words, the 5
// trailer words and the 63 words of the index's first blocks.
constexpr std::int32_t kOverhead = 76;

// The free-record length of area A.
std::int32_t free_length(Area& a) { return a[a[kFree]]; }

// A guard against a damaged chain: no walk visits more areas than exist.
std::size_t area_limit() { return grax_state().mem.blocks.size() + 1; }

// Creates an area of SIZE words: header, free record and an empty index.
// 0 (after error 19) when no memory is available.
std::int32_t new_area(std::int32_t size, std::int32_t link, std::int32_t word6,
                      std::int32_t extension_size, std::int32_t value) {
  std::int32_t id = 0;
  AllocBytes(std::int64_t{size} * 4, id);
  if (id == 0) {
    gerrep(error_code(19, 4), value);
    return 0;
  }
  Area a(id);
  a[kSize] = size;
  index_init(a);
  // A 500-word area has 424 free words: header 1..8, free record 9..432, index blocks 433..495 and
  // trailer 496..500.
  const std::int32_t free = size - kOverhead;
  a[kLink] = link;
  a[kFree] = kFirstRecord;
  a[kLowWater] = free;
  a[kDeleted] = 0;
  a[kExtension] = word6;
  a[kNextArea] = 0;
  a[kExtSize] = extension_size;
  a[kFirstRecord] = free;
  return id;
}

// The link word means two things: in an extension it leads back to the primary area, in a primary
// it leads to the next picture buffer. It may be followed as a way home only after the primary
// test.
std::int32_t primary_of(std::int32_t area) {
  Area a(area);
  return a.primary() ? area : a[kLink];
}

// A chain that loops back on itself would never reach a zero link; after as many steps as areas
// could exist it is reported as damaged.
std::int32_t last_area_of(std::int32_t primary) {
  std::int32_t area = primary;
  for (std::size_t n = 0; n < area_limit(); ++n) {
    const std::int32_t next = Area(area)[kNextArea];
    if (next == 0) return area;
    area = next;
  }
  buffer_fault(primary);
  return area;
}

// Adds an extension area behind LAST, the last area of PRIMARY's buffer.
std::int32_t add_extension(std::int32_t primary, std::int32_t last) {
  Area p(primary), l(last);
  const std::int32_t sequence = l.primary() ? 1 : l[kExtension] + 1;
  const std::int32_t id = new_area(p[kExtSize], primary, sequence, p[kExtSize], last);
  // The new area is linked in only once it exists, so a failed allocation leaves the chain
  // unchanged.
  if (id != 0) l[kNextArea] = id;
  return id;
}

// Word 6 serves both sides of the comparison. With at most 2 extensions the primary holds -2: a
// lone primary gives -2 < 2, extension 1 gives 1 < 2, and extension 2 gives 2 < 2, which refuses a
// third. With 0 allowed, 0 < 0 refuses at once.
bool can_extend(std::int32_t primary, std::int32_t last) {
  return Area(last)[kExtension] < -Area(primary)[kExtension];
}

bool lookup(std::int32_t area, std::int32_t key, SegmentPlace& at) {
  Area a(area);
  std::int32_t record = 0;
  if (!index_get(a, key, record, false)) return false;
  at = {area, record};
  return true;
}

void clear_register() {
  InstructionRegister& ir = grax_state().ir;
  for (int i = 1; i <= 6; ++i) ir.p[i] = 0;
}

}  // namespace

// Kind 4 records without sending, and kind 2 with a background code records and sends. Any other
// kind leaves the switches as they stand, so this relies on reset_store_switches having run after
// the previous record.
void set_store_switches() {
  GraxState& g = grax_state();
  const std::int32_t slot = g.dev.current_slot;
  const std::int32_t kind = slot > 0 ? g.dev.slot[slot].storage_kind : 0;
  if (kind == 4) {
    g.seg.record = 1;
    g.seg.draw_while_recording = 0;
  } else if (kind == 2 && g.dev.background_code != -1) {
    g.seg.record_and_send = 1;
  }
}

void reset_store_switches() {
  GraxState& g = grax_state();
  g.seg.draw_while_recording = 1;
  g.seg.record = 0;
  g.seg.record_and_send = 0;
}

namespace {

// The announcement of an open record for control 66.
void announce(std::int32_t area, std::int32_t record, std::int32_t room, std::int32_t used) {
  // Only fills the register. move_record sends it itself with control 66, while begin_record
  // leaves it filled when it returns.
  InstructionRegister& ir = grax_state().ir;
  ir.p[1] = Area(area).abs(record);
  ir.p[2] = room;
  ir.p[3] = used;
  ir.p[4] = 2;
  ir.p[5] = area;
  ir.p[6] = record;
}

// Writes the tag into the record at the free record of AREA and enters its
// key in the index; the free length (less what the index took) is returned.
std::int32_t open_record_at(std::int32_t area, std::int32_t key, std::int32_t tag) {
  Area a(area);
  const std::int32_t p = a[kFree];
  std::int32_t f = a[p];
  a[p + 1] = tag;
  // The index grows downwards into the free record, so its low mark is compared before and after
  // the insertion. If the mark drops by 20, a free length of 424 becomes 404, and the low-water
  // length falls by the same 20. Without this the record could be given words that now belong to
  // the index.
  const std::int32_t mark = index_low_mark(a);
  index_insert(a, key, p, true);
  const std::int32_t taken = mark - index_low_mark(a);
  if (taken > 0) {
    f -= taken;
    a[p] = f;
    a[kLowWater] -= taken;
  }
  return f;
}

// Operation 1.
void begin_record(std::int32_t segment) {
  GraxState& g = grax_state();
  const std::int32_t slot = g.dev.current_slot;
  SegmentPlace old;
  // The current area is passed as the one to search last. A segment of the same number is reported
  // and deleted first, since the index must not hold its key twice.
  if (find_segment(slot, segment, g.seg.current_area, old)) {
    gerrep(error_code(10, 2), segment);
    std::int32_t s = segment;
    BUFOPR(3, s);
  }
  const std::int32_t primary = primary_of(g.seg.current_area);
  std::int32_t best = 0, best_room = std::numeric_limits<std::int32_t>::min(), last = primary;
  std::int32_t area = primary;
  for (std::size_t n = 0; area != 0 && n < area_limit(); ++n) {
    Area a(area);
    // Compaction is worth its cost only when more words are deleted than free. It runs before the
    // room is measured, so the recovered words count in the choice of area.
    if (free_length(a) < a[kDeleted]) compact_area(area);
    const std::int32_t room = free_length(a) - index_reserve(a);
    if (room > best_room) {
      best = area;
      best_room = room;
    }
    last = area;
    area = a[kNextArea];
  }
  // Room is what remains after the index's reserve. Below 10 words in the best area a new
  // extension is tried; if none is allowed, the open record and the register are zeroed so that no
  // stale announcement remains.
  if (best_room < 10) {
    if (!can_extend(primary, last) || g.seg.buffer_system == 1) {
      g.seg.open_record = 0;
      clear_register();
      gerrep(error_code(1, 3), segment);
      return;
    }
    best = add_extension(primary, last);
    if (best == 0) return;
  }
  g.seg.current_area = best;
  const std::int32_t key = segment_key(slot, segment);
  // The key puts slot - 1 above 28 bits of segment number: slot 2, segment 5 gives 268435456 + 5 =
  // 268435461. The tag is that key plus the visible bit, so a new segment starts visible.
  const std::int32_t f = open_record_at(best, key, key + kVisibleBit);
  const std::int32_t p = Area(best)[kFree];
  g.seg.open_record = p;
  // One word less than the free length is offered, because the free record must still have a word
  // behind the finished record.
  announce(best, p, f - 1, 2);
  set_store_switches();
}

// Operation 2.
void end_record(std::int32_t used) {
  GraxState& g = grax_state();
  const std::int32_t p = g.seg.open_record;
  if (p != 0) {
    Area a(g.seg.current_area);
    const std::int32_t f = a[p];
    // A device cannot have used more than the room it was given.
    const std::int32_t u = std::clamp(used == 0 ? 2 : used, 2, std::max(2, f - 1));
    // A record deleted while it was open was counted with its room.
    if (a[p + 1] == 0) a[kDeleted] -= f - u;
    a[p + u] = f - u;
    a[p] = u;
    a[kFree] = p + u;
    a[kLowWater] = std::min(a[kLowWater], f - u);
  }
  reset_store_switches();
  g.seg.open_record = 0;
}

// Operation 3.
void delete_segment(std::int32_t segment) {
  SegmentPlace at;
  if (!locate_segment(segment, at)) return;
  // This notice saves and sets the store switches, so the delete instruction goes out under the
  // rules of the segment's device. The later one with mode -1 puts the switches back, and must
  // follow on the same saved values.
  record_notice(at.area, at.record, 0, 0);
  SNDSHT(9, segment);
  Area a(at.area);
  a[kDeleted] += a[at.record];
  a[at.record + 1] = 0;
  record_notice(at.area, at.record, -1, 0);
  if (index_search(a, segment_key(grax_state().dev.current_slot, segment))) index_delete(a);
}

// Operation 4.
void delete_slot(std::int32_t slot) {
  std::int32_t segment = 0, area = 0, record = 0;
  bool first = true;
  // The segment number and area serve as the cursor, so dropping the record just found does not
  // lose the place. The records go without any notice to the device.
  while (next_segment(slot, segment, area, record, first)) {
    first = false;
    drop_record(area, record);
  }
}

// Operation 6. Everything is checked before anything changes, so a move
// that cannot be made leaves the record where it is, whole.
std::int32_t move_record() {
  GraxState& g = grax_state();
  const std::int32_t p = g.seg.open_record;
  if (p == 0 || g.seg.current_area == 0) return -1;
  const std::int32_t primary = primary_of(g.seg.current_area);
  const std::int32_t last = last_area_of(primary);
  if (!can_extend(primary, last)) return -1;
  Area old(g.seg.current_area);
  const std::int32_t f = old[p];
  // The whole record must fit a fresh extension: one of 1000 words starts with 924 free, so a
  // length of 923 may move and 924 may not.
  if (f >= Area(primary)[kExtSize] - kOverhead) return -1;
  const std::int32_t area = add_extension(primary, last);
  if (area == 0) return -1;

  const std::int32_t tag = old[p + 1];
  const std::int32_t key = tag & kKeyMask;
  // The open record still lies on the old area's free record, and the free pointer never moved.
  // Clearing the tag and the index entry is therefore enough to give back its F words, with no
  // deleted words to count.
  old[p + 1] = 0;
  if (index_search(old, key)) index_delete(old);
  const std::int32_t nf = open_record_at(area, key, tag);
  Area moved(area);
  const std::int32_t np = moved[kFree];
  const std::int32_t used = f - 1;  // an overflowing record is full
  // Length and tag are already written by open_record_at, so copying starts at the third word and
  // takes two words fewer than are used.
  const auto from = old.words(p + 2, used - 2);
  std::copy(from.begin(), from.end(), moved.words(np + 2, used - 2).begin());
  g.seg.current_area = area;
  g.seg.open_record = np;
  announce(area, np, nf - 1, used);
  SNDCTL(6, 66);
  return 0;
}

}  // namespace

// --- API ----------------------------------------------------------------------

void ALOBUF(std::int32_t size, std::int32_t extension_size, std::int32_t extensions,
            std::int32_t& identifier) {
  if (ENTCHK(9, 3) == 0) return;
  GraxState& g = grax_state();
  if (g.seg.buffer_system == 1) {
    gerrep(error_code(20, 4), 0);
    return;
  }
  g.seg.buffer_system = 2;
  auto refuse = [](std::int32_t argument, std::int32_t value) {
    set_argument_number(argument);
    gerrep_recovered(error_code(11, 3), value);
  };
  if (size < kMinArea) return refuse(1, size);
  if (extensions < 0) return refuse(3, extensions);
  if (extensions > 0 && extension_size < kMinArea) return refuse(2, extension_size);
  // The new buffer goes to the front of the chain, its link holding the former head. The limit is
  // stored negated, which is also what marks the area as a primary.
  const std::int32_t id = new_area(size, g.seg.chain_head, -extensions, extension_size, 0);
  if (id == 0) return;
  g.seg.chain_head = id;
  g.seg.current_area = id;
  g.seg.storage_mode = 1;
  identifier = id;
}

void SELBUF(std::int32_t identifier) {
  if (ENTCHK(8, 3) == 0) return;
  GraxState& g = grax_state();
  // Only the links between primary areas are walked, so the handle of an extension is not found
  // and gives error 2.
  std::int32_t previous = 0, buffer = g.seg.buffer_system == 0 ? 0 : g.seg.chain_head;
  for (std::size_t n = 0; buffer != 0 && buffer != identifier && n < area_limit(); ++n) {
    previous = buffer;
    buffer = Area(buffer)[kLink];
  }
  if (buffer != identifier || buffer == 0) {
    gerrep(error_code(2, 2), identifier);
    return;
  }
  // The buffer found moves to the front. Selecting 12 in the chain 7, 9, 12 first gives 9 the link
  // of 12, then links 12 to 7, leaving 12, 7, 9. The old link must be read before it is
  // overwritten.
  if (previous != 0) {
    Area before(previous), found(buffer);
    before[kLink] = found[kLink];
    found[kLink] = g.seg.chain_head;
    g.seg.chain_head = buffer;
  }
  g.seg.current_area = buffer;
  g.seg.storage_mode = 1;
}

void DATBUF(std::span<std::int32_t> data, std::int32_t n) {
  if (ENTCHK(303, 3) == 0) return;
  GraxState& g = grax_state();
  if (n < 1) {
    set_argument_number(2);
    gerrep(error_code(11, 2), n);
    return;
  }
  if (g.seg.current_area == 0) {
    gerrep(error_code(3, 2), 0);
    return;
  }
  const std::int32_t primary = primary_of(g.seg.current_area);
  std::int32_t extensions = 0;
  std::int32_t area = primary;
  for (std::size_t k = 0; area != 0 && k < area_limit(); ++k) {
    // Compacting first makes the free length include the words of deleted records. The lengths
    // reported are those of the primary alone; extensions are merely counted.
    compact_area(area);
    if (area != primary) ++extensions;
    area = Area(area)[kNextArea];
  }
  Area p(primary);
  const std::int32_t answer[4] = {free_length(p), p[kLowWater], p[kSize], extensions};
  // Asking for the low-water length restarts it from the present free length; the answer was taken
  // beforehand and still holds the old value.
  if (n >= 2) p[kLowWater] = answer[0];
  const std::size_t m = std::min<std::size_t>({static_cast<std::size_t>(n), 4, data.size()});
  std::copy_n(answer, m, data.begin());
}

void BUFOPR(std::int32_t operation, std::int32_t& argument) {
  switch (operation) {
    case 2:
      end_record(argument);
      break;
    case 3:
      delete_segment(argument);
      break;
    case 4:
      delete_slot(argument);
      break;
    case 5:
      PICSTO(argument);
      break;
    case 6:
      argument = move_record();
      break;
    // Operation 1 lands here, and so does every number not listed above. Operation 6 alone writes
    // its result, 0 or -1, back into the argument itself.
    default:
      begin_record(argument);
      break;
  }
}

// --- services -------------------------------------------------------------------

bool find_segment(std::int32_t slot, std::int32_t segment, std::int32_t last_area,
                  SegmentPlace& at) {
  const GraxState& g = grax_state();
  const std::int32_t key = segment_key(slot, segment);
  std::size_t visited = 0;
  for (std::int32_t buffer = g.seg.chain_head; buffer != 0; buffer = Area(buffer)[kLink]) {
    for (std::int32_t area = buffer; area != 0; area = Area(area)[kNextArea]) {
      // The count runs over both loops, so a cycle among buffers is caught as well as one among
      // extensions.
      if (++visited > area_limit()) {
        buffer_fault(area);
        return false;
      }
      if (area != last_area && lookup(area, key, at)) return true;
    }
  }
  return last_area != 0 && lookup(last_area, key, at);
}

bool locate_segment(std::int32_t segment, SegmentPlace& at) {
  if (find_segment(grax_state().dev.current_slot, segment, 0, at)) return true;
  gerrep(error_code(9, 2), segment);
  return false;
}

bool next_segment(std::int32_t slot, std::int32_t& segment, std::int32_t& area,
                  std::int32_t& record, bool first) {
  if (first) {
    area = grax_state().seg.chain_head;
    segment = 0;
  }
  // Keys of one slot form a closed range: for slot 2 they run from 268435457 to 536870911. A key
  // outside it means this area has no more of the slot's segments, and the search restarts from
  // segment 0 in the next area.
  const std::int32_t end = slot * (1 << 28);
  for (std::size_t n = 0; area != 0 && n < area_limit(); ++n) {
    Area a(area);
    std::int32_t key = segment_key(slot, segment), value = 0;
    if (index_next(a, key, value, true) && key < end && key > segment_key(slot, 0)) {
      segment = key & kSegmentMask;
      record = value;
      return true;
    }
    std::int32_t next = a[kNextArea];
    if (next == 0) next = Area(primary_of(area))[kLink];
    area = next;
    segment = 0;
  }
  return false;
}

void drop_record(std::int32_t area, std::int32_t record) {
  Area a(area);
  // The key is taken from the tag before the tag is cleared, as it is needed afterwards to find
  // the index entry.
  const std::int32_t key = a[record + 1] & kKeyMask;
  a[kDeleted] += a[record];
  a[record + 1] = 0;
  if (index_search(a, key)) index_delete(a);
}

void record_notice(std::int32_t area, std::int32_t record, std::int32_t mode, std::int32_t flags) {
  GraxState& g = grax_state();
  BufferWork& w = g.buf;
  Area a(area);
  // Flag 1 switches to the device that owns the record, found from bits 28 and 29 of the tag plus
  // 1; flag 2 switches back at the end. There is one set of saved values, so such pairs must not
  // be nested. A slot without a driver leaves the current device in place.
  if (flags & 1) {
    w.saved_driver = g.dev.current_driver;
    w.saved_code = g.dev.current_code;
    w.saved_slot = g.dev.current_slot;
    const std::int32_t slot = static_cast<std::int32_t>((static_cast<std::uint32_t>(a[record + 1]) >> 28) & 3) + 1;
    const std::int32_t driver = g.dev.slot[slot].driver;
    if (driver != 0) {
      g.dev.current_driver = driver;
      g.dev.current_code = g.dev.driver_code[driver];
      g.dev.current_slot = slot;
    }
  }
  auto& sw = w.saved_switches;
  if (mode < 0) {
    g.seg.record = sw[0];
    g.seg.draw_while_recording = sw[1];
    g.seg.record_and_send = sw[2];
  } else {
    sw = {g.seg.record, g.seg.draw_while_recording, g.seg.record_and_send};
    set_store_switches();
    if (g.dev.current_slot > 0) {
      g.ir.p[1] = a.abs(record);
      g.ir.p[2] = mode;
      g.ir.p[3] = area;
      g.ir.p[4] = record;
      SNDCTL(4, 68);
    }
  }
  if (flags & 2) {
    g.dev.current_driver = w.saved_driver;
    g.dev.current_code = w.saved_code;
    g.dev.current_slot = w.saved_slot;
  }
}

void compact_area(std::int32_t area) {
  GraxState& g = grax_state();
  Area a(area);
  if (a[kDeleted] == 0) return;
  // Each move gives two notices that both save the switches, the second overwriting the first with
  // values already changed. The originals are therefore kept here and restored at the end.
  const std::int32_t switches[3] = {g.seg.record, g.seg.draw_while_recording, g.seg.record_and_send};
  const std::int32_t free = a[kFree];
  const std::int32_t f = a[free];
  std::int32_t pos = kFirstRecord, to = kFirstRecord;
  while (pos < free) {
    const std::int32_t length = a[pos];
    // A length of 0 would keep the walk on one spot for ever, and one past the free record would
    // copy words that are not records.
    if (length < 2 || length > free - pos) {
      buffer_fault(area);
      return;
    }
    const std::int32_t tag = a[pos + 1];
    if (tag != 0) {
      if (to != pos) {
        record_notice(area, pos, 1, 1);
        const auto from = a.words(pos, length);
        // The target lies below the source, so a forward copy is right even where the two ranges
        // overlap.
        std::copy(from.begin(), from.end(), a.words(to, length).begin());
        std::int32_t record = to;
        if (!index_get(a, tag & kKeyMask, record, true)) {
          buffer_fault(area);
          return;
        }
        record_notice(area, to, 2, 2);
      }
      to += length;
    }
    pos += length;
  }
  // With a dead record of 20 words at 9, a live one of 30 at 29 and 100 free at 59, the live one
  // moves to 9 and the free record starts at 39 with 100 + (59 - 39) = 120 words.
  a[to] = f + (free - to);
  a[kFree] = to;
  a[kDeleted] = 0;
  g.seg.record = switches[0];
  g.seg.draw_while_recording = switches[1];
  g.seg.record_and_send = switches[2];
}

// Handed out by reference as the reading position; reader_open does not change it, so it stays
// until the caller sets it.
std::int32_t& reader_count() { return grax_state().buf.read_count; }

std::int32_t reader_open(std::int32_t slot, std::int32_t segment) {
  BufferWork& w = grax_state().buf;
  SegmentPlace at;
  if (!find_segment(slot, segment, 0, at)) return 1;
  w.read_area = at.area;
  w.read_record = at.record;
  return 0;
}

std::int32_t reader_read(std::span<std::int32_t> words, std::int32_t n) {
  BufferWork& w = grax_state().buf;
  if (w.read_area == 0 || n < 0 || static_cast<std::size_t>(n) > words.size()) return 1;
  Area a(w.read_area);
  // The length and tag words are not data: a record of 30 words with 10 read has 18 left. A
  // request for more fails whole and does not advance the count.
  const std::int32_t left = a[w.read_record] - 2 - w.read_count;
  if (left < n) return 1;
  if (!copy_area_words(w.read_area, w.read_record + 2 + w.read_count, words, n, 'R')) return 1;
  w.read_count += n;
  return 0;
}

bool copy_area_words(std::int32_t area, std::int32_t k, std::span<std::int32_t> array,
                     std::int32_t n, char direction) {
  return CopyAbsWords(area, k, array, n, direction == 'R' ? 0 : 1);
}

void release_buffers() {
  GraxState& g = grax_state();
  std::int32_t buffer = g.seg.chain_head;
  for (std::size_t n = 0; buffer != 0 && n < area_limit(); ++n) {
    // Links are read before their block is freed. The blocks are looked up directly, not through
    // Area, so a handle without a block ends the walk instead of raising error 19.
    const std::int32_t next_buffer = block_size(buffer) > kLink ? abs_words(buffer, kLink)[0] : 0;
    std::int32_t area = buffer;
    for (std::size_t k = 0; area != 0 && k < area_limit(); ++k) {
      const auto words = abs_words(area, kNextArea);
      const std::int32_t next = words.empty() ? 0 : words[kNextArea - 1];
      FreeBlock(area);
      area = next;
    }
    buffer = next_buffer;
  }
  g.seg.chain_head = 0;
  g.seg.current_area = 0;
  g.seg.open_record = 0;
  g.seg.storage_mode = 0;
  g.seg.buffer_system = 0;
}

}  // namespace blm
