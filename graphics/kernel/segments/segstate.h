// State groups of the picture buffers, the segment store, the replay and the
// picture library files: parts of the kernel's common state block
// (state.h), reset with it by the start-up defaults.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace blm {

// --- buffer work state (segments/buffers.cpp, segments/index.cpp) -----------

// Search path of the last segment-index operation: level 0 is the root, the
// last level the leaf, where POS is the entry found or the insertion
// position (the entry after which the key belongs, 0 before the first).
struct IndexCursor {
  static constexpr int kLevels = 20;
  std::int32_t depth = 0;
  std::array<std::int32_t, kLevels> node{}, pos{}, count{};
};

struct BufferWork {
  IndexCursor cursor;
  // Store switches saved by the record-location notice (record, draw while
  // recording, record and send).
  std::array<std::int32_t, 3> saved_switches{0, 1, 0};
  // Device remembered while a notice goes to the device of a record's slot.
  std::int32_t saved_driver = 0, saved_code = -1, saved_slot = 0;
  // Stored-segment reader of INSERT: record being read and the words read
  // after its first two.
  std::int32_t read_area = 0, read_record = 0, read_count = 0;
};

// --- segment store (segments/store.cpp) -------------------------------------

struct StoreState {
  // Write location: area, record word, last word written, last usable word
  // and storing (0 off, 2 picture buffer, 3 library staging array).
  std::int32_t area = 0, record = 0, last_written = 0, last_usable = 0, storing = 0;
  std::int32_t segment = 0;  // segment being written, 0 none
  std::int32_t display = 0;  // its display state: -2 new and untouched
  // Packing: words staged before they are copied to the area; HALF when the
  // high half of the last staged word is still free.
  bool half = false;
  std::int32_t staged_count = 0;
  std::array<std::int32_t, 50> staged{};
  // Coordinate scale into stored units: X = floor(fx * x + ox).
  double fx = 8192, ox = 0.5, fy = 8192, oy = 0.5;
  bool scale_valid = false;
  // Values of an instruction that did not fit, written at the record's new
  // place; REPEAT while the emission path has still to repeat that
  // instruction.
  std::array<std::int32_t, 256> left{};
  std::int32_t left_count = 0, left_pos = 0;
  bool repeat = false;
  std::int32_t answer = 0;                    // words used, for control 69
  std::int32_t ann_area = 0, ann_record = 0;  // record announced by control 68
  std::array<std::int32_t, 5> update{-1, -1, -1, -1, -1};  // per slot 1..4
  std::int32_t default_update = 0;
};

// --- segment replay (segments/replay.cpp) -------------------------------------

struct WalkEntry {
  std::int32_t area = 0, record = 0, sort = 0, window = 0;
};

struct ReplayState {
  std::int32_t filter = -1;      // device window replayed, -1 all
  std::int32_t last_window = 0;  // window last selected by a walk
  // The walk in progress: qualifying segments in visiting order and the
  // entry to visit next.
  bool walk_active = false;
  std::int32_t walk_slot = 0, walk_mode = 0;
  std::vector<WalkEntry> list;
  std::size_t next = 0;
};

// --- picture library files (segments/library.cpp) -----------------------------

struct CacheSlot {
  std::array<std::int32_t, 13> head{};  // 0, 1 list links; 2 dirty; 3 record; 4 unit; 10 segment
  std::array<std::int32_t, 256> page{};
};

struct LibraryState {
  static constexpr int kLibraries = 4;
  static constexpr int kSlots = 5;
  std::array<std::array<std::int32_t, 32>, kLibraries> table{};  // descriptors
  std::array<CacheSlot, kSlots> cache{};
  std::int32_t mru_head = -1, mru_tail = -1;  // most and least recently used slot
  std::int32_t current = 0;                   // unit of the current library
  std::int32_t segment = 0;                   // segment being written
  std::int32_t staging = 0;                   // handle of the 200-word staging array
};

}  // namespace blm
