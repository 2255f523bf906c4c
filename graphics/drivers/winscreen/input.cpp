// Input of the screen driver: the pick tool 3, the locators 201 and 211 and
// the buttons 401..405, the input list of windows, the wait with its
// rubber bands, and the abort hot key. Tool 2 only keeps the position of
// the picture's text line, which the picture module writes and reads back.
//
// The wait runs the window layer's event loop itself; the window procedure
// records each event and the wait judges it. The wait ends by an event, a
// window event (when asked for), or when the layer says no input will come
// any more (script used up, display gone): then it answers "no input", so
// it can never hang. The driver does not test hits: its pick answers the
// position and the aperture, and the kernel runs the hit test.
#include <algorithm>
#include <cmath>

#include "graphics/drivers/contract.h"
#include "graphics/drivers/drivers.h"
#include "graphics/drivers/winscreen/screen.h"
#include "graphics/kernel/state.h"

namespace blm {

namespace wscr {

namespace {

// Filled by input_wait. A pick sets only echo, so the start point and both reports stay off for
// it.
struct WaitSetup {
  std::int32_t echo = 0;
  bool start_set = false;
  float start_x = 0, start_y = 0;
  bool motion_report = false, press_report = false;
};

// block[1] is the value, block[2] the kind of event, block[3] the modifier keys and block[4] a
// second value. For buttons that is 1 for a press and 0 for a release; for kind 4 it is the key's
// own value.
struct WaitResult {
  std::array<std::int32_t, 5> block{};  // [1..4]
  gui::Point end, start;
  std::int32_t position = 0;  // in the input list; the window number for window events
  std::int32_t window = 0;    // the window the result belongs to
  bool no_input = false;
};

// Positions count from 1 in list order, so 0 is free to mean that window n is not listed.
std::int32_t list_position(std::int32_t n) {
  const auto& list = state().in.list;
  const auto it = std::find(list.begin(), list.end(), n);
  return it == list.end() ? 0 : static_cast<std::int32_t>(it - list.begin()) + 1;
}

// Drawing twice with the same end points restores the picture, so every change of band_start or
// band_end needs one call before it to erase and one after it to show.
void draw_band() {
  ScreenState& s = state();
  InputState& in = s.in;
  const WindowRecord& r = s.win[in.band_window];
  gui::Bitmap* surface = s.ws->surface(r.handle);
  if (surface == nullptr) return;
  const gui::Rect area = in.band_kind == 7 ? gui::invert_line(*surface, in.band_start, in.band_end)
                                           : gui::focus_rect(*surface, in.band_start, in.band_end);
  s.ws->changed(r.handle, area);
}

// The bits add up: Shift with Ctrl gives 1 + 4 = 5.
std::int32_t modifier_word() {
  const gui::Modifiers m = state().ws->modifiers();
  return (m.shift ? 1 : 0) + (m.caps_lock ? 2 : 0) + (m.ctrl ? 4 : 0) + (m.alt ? 8 : 0);
}

// Only windows whose cursor is -1 follow the wait; a cursor chosen through tool 901 stays. The
// shape tells the kind of wait: 1 for a band, 3 for a plain locator, 14 for the negative echoes of
// a pick.
void wait_cursors(std::int32_t echo, bool restore) {
  ScreenState& s = state();
  const std::int32_t code = restore ? 0 : (echo > 0 ? 1 : (echo == 0 ? 3 : 14));
  for (std::int32_t n : s.in.list)
    if (exists(n) && s.win[n].cursor == -1) show_cursor(n, code);
}

// Judges the event the window procedure just recorded; true when it ends
// the wait.
bool judge(const WaitSetup& w, WaitResult& out) {
  ScreenState& s = state();
  InputState& in = s.in;
  const std::int32_t code = s.event_code;
  // Window events are taken before the list is looked at, so they also count for windows that are
  // not listed.
  if (code == 98 || code == 99) {
    if (!s.window_events) return false;
    out.block[1] = s.event_value;
    out.block[2] = 13;
    out.position = s.event_value;
    out.window = s.event_value;
    return true;
  }
  if (code == 0) return false;
  // While a band is open the event's window is not checked: the band belongs to band_window, and a
  // release elsewhere must still close it.
  if (!in.band) {
    const std::int32_t at = list_position(s.event_window);
    if (at == 0) return false;
    out.position = at;
    out.window = s.event_window;
  }
  const auto end_with = [&](std::int32_t value, std::int32_t result, std::int32_t word4) {
    out.block[1] = value;
    out.block[2] = result;
    out.block[4] = word4;
    out.end = s.mouse;
    return true;
  };
  switch (code) {
    case 4:
      if (in.band) {
        // Erases the band; this has to come before anything changes its end points.
        draw_band();
        in.band = false;
        out.block[1] = s.event_value;
        out.block[2] = 1;
        out.block[4] = 0;
        // The answer is the band's own end, which was clamped to the window, and not the raw mouse
        // position.
        out.end = in.band_end;
        out.start = in.band_start;
        out.position = list_position(in.band_window);
        out.window = in.band_window;
        return true;
      }
      // A band echo ignores a release that has no band, such as one whose press came before the
      // wait.
      if (w.echo <= 0) return end_with(s.event_value, 1, 0);
      return false;
    case 3:
      if (w.echo == 0 && w.press_report) return end_with(s.event_value, 1, 1);
      if ((w.echo == 7 || w.echo == 8) && !in.band) {
        const WindowRecord& r = s.win[s.event_window];
        in.band = true;
        in.band_kind = w.echo;
        in.band_window = s.event_window;
        if (w.start_set) {
          // The start point is given in NDC with y upwards. In a 320 x 240 window S is 239, so
          // (0.1, 0.2) becomes pixel (23, 239 - 47) = (23, 192).
          const float S = static_cast<float>(std::min(r.stored_xmax, r.stored_ymax));
          in.band_start = {gdi::ti(S * w.start_x), r.stored_ymax - gdi::ti(S * w.start_y)};
        } else {
          in.band_start = s.mouse;
        }
        in.band_end = s.mouse;
        draw_band();
      }
      return false;
    case 5:
      if (!in.band) {
        if (w.motion_report) return end_with(0, 5, 0);
        return false;
      }
      // Erase at the old end, move the end, draw at the new one; in any other order a stale band
      // would stay on the picture.
      draw_band();
      {
        const WindowRecord& r = s.win[in.band_window];
        // A mouse at (900, -50) in a 320 x 240 window gives the end (319, 0).
        in.band_end = {std::clamp(s.mouse.x, 0, r.stored_xmax), std::clamp(s.mouse.y, 0, r.stored_ymax)};
      }
      draw_band();
      return false;
    case 7:
      if (!in.band) return end_with(s.event_value, 2, 0);
      return false;
    case 9:
      if (!in.band) return end_with(s.event_value, 3, 0);
      return false;
    case 10:
      // The value is the buttons held, left 1 and right 2, and the key itself goes to block[4]:
      // Home with no button down answers 0, 4 and 36.
      if (!in.band) return end_with((s.left_down ? 1 : 0) + (s.right_down ? 2 : 0), 4, s.event_value);
      return false;
    default:
      return false;
  }
}

// A pending window event ends the wait in place of any other result.
bool window_event(WaitResult& out) {
  ScreenState& s = state();
  // A code of 98 or more was already answered by judge, and looking again could replace it with
  // another window's event.
  if (!s.window_events || s.event_code >= 98) return false;
  // Looks at all windows, listed or not; when several have something pending, the lowest number is
  // answered first.
  for (std::int32_t n = 1; n <= kWindows; ++n) {
    WindowRecord& r = s.win[n];
    if (r.status <= 0 || !exists(n)) continue;
    out.block = {};
    out.block[1] = n;
    // A status of 10 or more is left standing, so a close request is answered by each wait until
    // the window is gone. The smaller ones are cleared below and reported once.
    if (r.status >= 10) {
      out.block[2] = 13;
    } else {
      out.block[2] = r.status == 1 ? 11 : 12;
      r.status = 0;
    }
    out.position = n;
    out.window = n;
    return true;
  }
  return false;
}

WaitResult run_wait(const WaitSetup& w) {
  ScreenState& s = state();
  WaitResult out;
  wait_cursors(w.echo, false);
  // Drops the code of the previous wait, which window_event would otherwise read if no event
  // arrives.
  s.event_code = 0;
  bool first = true;
  bool ended = false;
  while (!ended) {
    // The first pass skips the blocking wait, so events already queued and window states already
    // pending are served at once.
    if (!first && !s.ws->wait()) {
      out.no_input = true;
      break;
    }
    first = false;
    gui::Event e;
    while (s.ws->poll(e)) {
      // An event for which dispatch records nothing must not be judged by the code of the one
      // before it.
      s.event_code = 0;
      dispatch(e);
      if (judge(w, out)) {
        ended = true;
        break;
      }
    }
    // Tested after judge, so a window event also displaces a result that has just been found;
    // window_event changes the copy only when it has something to report.
    WaitResult events = out;
    if (window_event(events)) {
      out = events;
      ended = true;
    }
  }
  // A band is still open here when a window event or the end of input cut the drag short; it must
  // be erased and must not leak into the next wait.
  if (s.in.band) {
    draw_band();
    s.in.band = false;
  }
  wait_cursors(w.echo, true);
  // Set last because window_event clears the whole block; the keys are those held when the wait
  // ends.
  out.block[3] = modifier_word();
  s.ws->flush();
  return out;
}

// (x / S, (ymax - y) / S) of a point of window N.
void to_ndc(std::int32_t n, gui::Point p, float& x, float& y) {
  const WindowRecord& r = state().win[n];
  // Keeps the division valid for a window without a scale. With S and ymax 239, pixel (120, 119)
  // gives 120 / 239 = 0.502 for both coordinates.
  const float S = r.S > 0 ? r.S : 1;
  x = static_cast<float>(p.x) / S;
  y = static_cast<float>(r.ymax - p.y) / S;
}

// Takes every queued event and the last mouse position.
void sample(std::int32_t r) {
  ScreenState& s = state();
  InputState& in = s.in;
  // A fixed pick answers its stored position without touching the event queue.
  if (r == 3 && in.fixed_pick) {
    in.pick_x = in.fixed_x;
    in.pick_y = in.fixed_y;
    in.pick_window = in.fixed_window;
    in.found = exists(in.fixed_window);
    in.sampled = true;
    return;
  }
  gui::Event e;
  if (r == 3 || r == 201 || r == 211) {
    // A position takes the moves; a click waiting behind them gives its
    // place but, like a key, is left for the input wait, not lost.
    while (s.ws->peek(e)) {
      if (e.type == gui::EventType::motion) {
        s.ws->poll(e);
        dispatch(e);
        continue;
      }
      const std::int32_t w = window_of(e.window);
      if ((e.type == gui::EventType::button_press || e.type == gui::EventType::button_release) && w > 0) {
        // Copies the position out of the peeked event without dispatching it, so the click stays
        // queued and the button states do not change yet.
        s.mouse = {e.x, e.y};
        s.event_handle = e.window;
        s.event_window = w;
      }
      break;
    }
  } else {
    while (s.ws->poll(e)) dispatch(e);
  }
  // A mouse last seen in an unlisted window counts as no window: the position is then (0, 0) and a
  // pick is not found.
  const std::int32_t n = list_position(s.event_window) > 0 ? s.event_window : 0;
  float x = 0, y = 0;
  if (n > 0) to_ndc(n, s.mouse, x, y);
  in.input_window = n;
  if (r == 3) {
    in.pick_x = x;
    in.pick_y = y;
    in.pick_window = n;
    in.found = n > 0;
    in.sampled = true;
  } else if (r == 201 || r == 211) {
    in.p1x = in.p2x = x;
    in.p1y = in.p2y = y;
  } else {
    // Only 401 and 402 have a button behind them; 403 to 405 read as up.
    in.button_down = n > 0 && (r == 401 ? s.left_down : (r == 402 ? s.right_down : false));
  }
}

}  // namespace

void input_reset() {
  InputState& in = state().in;
  in = InputState{};
  in.list = {state().current};
}

void remove_from_list(std::int32_t n) {
  auto& list = state().in.list;
  list.erase(std::remove(list.begin(), list.end(), n), list.end());
}

void input_wait() {
  ScreenState& s = state();
  GraxState& g = grax_state();
  InputState& in = s.in;
  if (s.draw.picture_open != 0) s.draw.flush();
  // In single mode the list follows the current window, which may have changed since the last
  // wait.
  if (in.single) in.list = {s.current};
  for (std::int32_t n : in.list)
    if (exists(n) && s.win[n].clear_mark == 1) extents_of(n, true, s.win[n].xmax, s.win[n].ymax);
  const std::int32_t p = g.op.word[1];
  // The word packs hundreds in the upper part and a signed low byte: 513 = 2 * 256 + 1 gives tool
  // 201.
  const std::int32_t r = 100 * (p >> 8) + static_cast<std::int8_t>(p & 255);
  const bool listed = std::any_of(in.list.begin(), in.list.end(), [](std::int32_t n) { return exists(n); });
  // Without an existing listed window no input could end the wait, so it answers 0 at once.
  if ((r != 3 && r != 201 && r != 211) || !listed) {
    g.ir.p[3] = 0;
    return;
  }
  WaitSetup w;
  if (r == 3) {
    w.echo = in.echo_type;
  } else {
    w.echo = in.echo;
    w.start_set = in.start_set;
    w.start_x = in.start_x;
    w.start_y = in.start_y;
    w.motion_report = in.motion_report;
    w.press_report = in.press_report;
  }
  const WaitResult res = run_wait(w);
  if (res.no_input) {
    // No more input will come (the event script is used up, the waits are
    // stopped because the process is asked to end): the wait comes back
    // unanswered, and the caller ends as at the end of its input.
    g.ir.p[3] = -1;
    return;
  }
  g.ir.p[3] = 1;
  // Window events carry the window itself, not a place in the list.
  const std::int32_t window = res.window;
  in.input_window = window;
  if (r == 3) {
    in.pick_result = res.block;
    in.pick_window = window;
    in.found = exists(window);
    if (in.found) to_ndc(window, res.end, in.pick_x, in.pick_y);
    in.waited = true;
  } else {
    in.loc_result = res.block;
    if (exists(window)) to_ndc(window, res.end, in.p1x, in.p1y);
    in.p2x = in.p1x;
    in.p2y = in.p1y;
    // Only a finished band has a start point. A key can also end a band wait, and then both points
    // stay equal.
    if ((w.echo == 7 || w.echo == 8) && res.block[2] == 1 && exists(window))
      to_ndc(window, res.start, in.p2x, in.p2y);
  }
  s.draw.pen_state = 2;
}

void input_read(std::int32_t r) {
  ScreenState& s = state();
  GraxState& g = grax_state();
  InputState& in = s.in;
  const std::int32_t ni = std::clamp(g.ir.p[2], 0, 80);
  const bool sampling = in.sampling;
  if (sampling) sample(r);
  if (r == 3) {
    // The first read after a wait or a sample answers -1 in each integer for a hit window, or 0
    // for none. A later read without new input gets the stored result block.
    const bool fresh = in.waited || in.sampled;
    for (std::int32_t i = 1; i <= ni; ++i)
      g.op.word[i] = fresh ? (in.found ? -1 : 0) : (i <= 4 ? in.pick_result[i] : 0);
    g.op.word[ni + 1] = in.pick_window;
    g.op.set_reply(1, in.pick_x);
    g.op.set_reply(2, in.pick_y);
    if (fresh && in.found) {
      if (in.echo_variant == 0) {
        const WindowRecord& rec = s.win[in.pick_window];
        // Millimetres per NDC unit: 339 * 239 / 1279 = 63.35 for a 320 x 240 window, so the
        // default 3 mm aperture is 0.0474 NDC.
        const float mm = static_cast<float>(s.screen_mm) * rec.S / static_cast<float>(std::max(s.screen_xmax, 1));
        const float w = in.aperture_set ? in.aperture_w : 3.0f / mm;
        const float h = in.aperture_set ? in.aperture_h : 3.0f / mm;
        g.op.set_reply(3, w);
        g.op.set_reply(4, h);
      } else {
        // A polygon pick sends a code in place of the aperture width: variant 1 gives -10.5,
        // variant 3 gives -30.5.
        g.op.set_reply(3, -10.5f - 10.0f * static_cast<float>(in.echo_variant - 1));
      }
    }
    in.waited = false;
    in.sampled = false;
  } else if (r == 201 || r == 211) {
    std::int32_t value = in.loc_result[1];
    // A value that fits in one byte is padded with three blanks to four characters: 'a' (0x61)
    // becomes 0x20202061. Tool 211 answers it bare.
    if (r == 201 && (value & ~0xFF) == 0) value |= 0x20202000;
    if (ni >= 1) g.op.word[1] = value;
    for (std::int32_t i = 2; i <= std::min(ni, 4); ++i) g.op.word[i] = in.loc_result[i];
    g.op.word[ni + 1] = in.input_window;
    g.op.set_reply(1, in.p1x);
    g.op.set_reply(2, in.p1y);
    g.op.set_reply(3, in.p2x);
    g.op.set_reply(4, in.p2y);
  } else if (r == 2) {
    for (std::int32_t i = 1; i <= ni; ++i) g.op.word[i] = 0;
    g.op.word[ni + 1] = s.current;
    g.op.set_reply(1, in.line_x);
    g.op.set_reply(2, in.line_y);
  } else if (r >= 401 && r <= 405) {
    if (ni >= 1) g.op.word[1] = (sampling && in.button_down) ? 1 : 0;
    g.op.word[2] = in.input_window;
    g.op.word[ni + 1] = in.input_window;
  } else {
    if (s.error == 0) s.error = 411;
  }
  // A sample request serves one read only, whichever tool that read is for.
  in.sampling = false;
}

void input_write(std::int32_t r) {
  ScreenState& s = state();
  GraxState& g = grax_state();
  InputState& in = s.in;
  const std::int32_t n_int = g.ir.p[2];
  const std::int32_t n_real = g.ir.p[4];
  const std::int32_t w1 = g.op.word[1], w2 = g.op.word[2];
  const bool sample_now = w1 == -2 && n_int == 1;
  const float q1 = n_real >= 1 ? g.op.reply(1) : 0.0f;
  const float q2 = n_real >= 2 ? g.op.reply(2) : 0.0f;
  if (r == 3) {
    if (sample_now) {
      in.sampling = true;
    } else if (w1 == -3 && n_int == 1) {
      // A polygon may come in several blocks. Word 3 equal to 1 starts a new one, a negative count
      // says that more follows, and a count of 0 or more completes it.
      if (g.op.word[3] == 1) {
        in.polygon.clear();
        in.pick_polygon = false;
      }
      const std::int32_t count = g.op.word[4];
      const std::int32_t n = std::min(std::abs(count), 58);
      // Two numbers are stored a point, so the limit of 200 keeps 100 points; what goes beyond is
      // dropped without an error.
      for (std::int32_t k = 0; k < n && in.polygon.size() < 200; ++k) {
        in.polygon.push_back(g.op.real(5 + 2 * k));
        in.polygon.push_back(g.op.real(6 + 2 * k));
      }
      if (count >= 0) in.pick_polygon = true;
    } else if (n_int >= 1 && w1 == 5) {
      if (n_real > 0) {
        in.aperture_set = true;
        in.aperture_w = q1;
        in.aperture_h = n_real >= 2 ? q2 : q1;
      }
      in.echo_type = (w2 == 1 && n_int >= 2) ? -2 : -1;
      in.echo_variant = 0;
    } else if (n_int >= 1 && w1 == 31) {
      in.fixed_pick = w2 == 1 && n_int >= 2;
      if (in.fixed_pick) {
        in.fixed_x = q1;
        in.fixed_y = q2;
        // Without a third integer the earlier window is kept. Whether it exists is tested when the
        // pick is sampled.
        if (n_int > 2) in.fixed_window = std::min(g.op.word[3], kWindows);
      }
    } else if (n_int >= 1 && w1 == 32) {
      // accepted
    } else {
      if (n_real > 0) {
        in.pick_x = q1;
        in.pick_y = q2;
      }
      if (n_int >= 1) {
        in.echo_variant = 0;
        if (w1 == 4) {
          in.echo_type = -1;
        } else if (w1 == 8 || w1 == 9 || w1 == 10) {
          // The second integer must be 1 to switch these echoes on. With a polygon set, 8, 9 and
          // 10 become variants 1, 2 and 3, which input_read turns into its reply code.
          if (!(w2 == 1 && n_int >= 2)) {
            in.echo_type = -1;
          } else if (in.pick_polygon) {
            in.echo_type = -3;
            in.echo_variant = w1 - 7;
          } else {
            in.echo_type = -2;
          }
        }
      }
    }
  } else if (r == 201 || r == 211) {
    if (sample_now) {
      in.sampling = true;
    } else {
      // For 6 and 31 the reals are not a start point, so the stored one is left alone.
      if (n_real > 0 && !((w1 == 6 || w1 == 31) && n_int >= 1)) {
        in.start_x = q1;
        in.start_y = q2;
      }
      if (n_int >= 1) {
        if (w1 == 7 || w1 == 8) {
          in.echo = w1;
          in.start_set = false;
        } else if (w1 == 17 || w1 == 18) {
          // 17 and 18 are the bands 7 and 8 drawn from the stored start point instead of the place
          // of the press.
          in.echo = w1 - 10;
          in.start_set = true;
        } else if (w1 == 31) {
          in.motion_report = w2 == 1 && n_int >= 2;
        } else if (w1 == 11) {
          in.press_report = w2 == 1 && n_int >= 2;
        } else if (w1 == 32) {
          // accepted
        } else {
          in.echo = 0;
        }
      }
    }
  } else if (r >= 401 && r <= 405) {
    if (sample_now) in.sampling = true;
  } else if (r == 2) {
    if (n_real >= 1) in.line_x = q1;
    if (n_real >= 2) in.line_y = q2;
  } else if (r == 4) {
    s.ws->beep();
  } else if (r == 802) {
    if (w1 == -1) {
      in.single = true;
      in.list = {s.current};
    } else if (w1 == 0) {
      in.single = false;
      in.list.clear();
      // With a second integer of 0 the list stays empty, and waits then answer 0 at once.
      if (w2 != 0)
        for (std::int32_t n = 1; n <= kWindows; ++n)
          if (exists(n)) in.list.push_back(n);
    } else if (w1 > kWindows || w1 < 0) {
      if (s.error == 0) s.error = 1051;
    } else if (!exists(w1)) {
      if (s.error == 0) s.error = 1001;
    } else {
      // Leaving single mode starts from the current window, so the change below applies to an
      // up-to-date list.
      if (in.single) in.list = {s.current};
      in.single = false;
      if (w2 == 1) {
        // A window is listed once, at the end; a repeated request keeps its position.
        if (list_position(w1) == 0 && in.list.size() < kWindows) in.list.push_back(w1);
      } else {
        remove_from_list(w1);
      }
    }
  } else if (r == 901 && n_int == 2) {
    if (w1 > kWindows || w1 < 1) {
      if (s.error == 0) s.error = 1051;
    } else if (!exists(w1)) {
      if (s.error == 0) s.error = 1001;
    } else {
      WindowRecord& rec = s.win[w1];
      if (w2 >= 0 && w2 <= 16) {
        if (rec.cursor != w2) {
          rec.cursor = w2;
          show_cursor(w1, w2);
        }
      } else if (w2 == -1) {
        // -1 toggles: a window at 0 is handed to the waits, which choose its cursor from then on,
        // and any other setting goes back to 0.
        if (rec.cursor == 0) {
          rec.cursor = -1;
        } else {
          rec.cursor = 0;
          show_cursor(w1, 0);
        }
      }
    }
  } else {
    if (s.error == 0) s.error = 411;
  }
  if (s.draw.picture_open != 0) s.draw.flush();
}

}  // namespace wscr

void CheckAbortCommand(std::int32_t& code) {
  code = 0;
  wscr::ScreenState& s = wscr::state();
  if (!s.hot_registered || s.ws == nullptr) return;
  gui::Event e;
  // Only a hot key at the head of the queue is taken; any other event stays there for the input
  // wait.
  if (s.ws->peek(e) && e.type == gui::EventType::hot_key) {
    s.ws->poll(e);
    wscr::dispatch(e);
  }
  // The value may also come from a hot key dispatched earlier, during a wait or a sample.
  if (s.hot_value != 0) {
    const std::int32_t id = s.hot_value;
    if (s.ws->message_box("Abort command", "Enter YES to abort command, NO to continue", gui::Buttons::yes_no) ==
        gui::Answer::yes)
      code = id;
  }
  // Forgotten after either answer, so one key press asks only once.
  s.hot_value = 0;
}

}  // namespace blm
