// Segment replay: stored segments sent back to the current device, always
// in priority order, straight to the driver (never stored again); and the
// walk over stored segments that drawing and hit testing share.
#pragma once

#include <cstdint>

#include "graphics/kernel/segments/area.h"

namespace blm {

// Sends the instruction word class + 16 * sub-code + 256 * value straight
// to the driver, word count 0.
void send_direct(std::int32_t cls, std::int32_t sub, std::int32_t value);

// Sends the instructions of the record at word RECORD of AREA.
void draw_record(std::int32_t area, std::int32_t record);
// Draws every visible segment of the current slot that passes the replay
// filter, in ascending priority.
void draw_all();
// Draws (MODE 1) or erases (MODE 0) SEGMENT, the record last announced by
// control 68, minding the slot's picture update state.
void redraw_segment(std::int32_t segment, std::int32_t mode);
// Clears device window W and draws its visible segments.
void redraw_window(std::int32_t w);
// Clears the picture and draws every visible segment of every window.
void full_redraw();

// The walk over the stored segments of SLOT: MODE 1 visits the visible
// ones in ascending priority, MODE 3 the visible and detectable ones in
// descending priority; equal priorities in buffer-chain and key order. With
// the replay filter -1 each visit first selects the segment's window when
// it differs from the window selected last.
//
// walk_begin collects the segments; walk_run visits from where the walk
// stands until VISIT answers below 0, which stops the walk at that segment
// (the next walk_run visits it again), and returns true when stopped so.
// Store operations, draws and control requests 66 and 68 discard the walk.
using WalkVisit = std::int32_t (*)(std::int32_t area, std::int32_t record, void* context);
void walk_begin(std::int32_t slot, std::int32_t mode);
bool walk_run(WalkVisit visit, void* context);
bool walk_active();
void walk_discard();

// Reads the instruction stream of a stored record value by value (16 bits,
// unsigned), with the point forms of the store.
class RecordStream {
 public:
  // The stream of the record at word RECORD of AREA: words 6 up to END.
  RecordStream(Area& area, std::int32_t record, std::int32_t end);
  // The next value; false at the end.
  bool next(std::int32_t& v);
  // The next instruction word, skipping the padding value 0; false at the
  // end of the stream.
  bool instruction(std::int32_t& w);
  // The coordinates of the point instruction W (short or long form); false
  // when the stream ends inside it.
  bool point(std::int32_t w, std::int32_t& x, std::int32_t& y);

 private:
  Area& a_;
  std::int32_t word_, end_;
  bool high_ = false;
};

}  // namespace blm
