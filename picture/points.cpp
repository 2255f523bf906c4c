// Picked points as coordinate input.
//
// A window point goes back into the model through the inverse of its
// viewport's complete viewing matrix (model -> window), at depth 0.
#include "picture/points.h"

#include <array>
#include <cmath>
#include <vector>

#include "picture/kernel_port.h"
#include "picture/services.h"
#include "picture/state.h"
#include "picture/views.h"
#include "picture/zoom.h"
#include "runtime/maths/maths.h"
#include "runtime/text/text.h"

namespace blm {

namespace {

// The largest number of points POLLIN accepts; above it the status stays 1 and no line is written.
constexpr std::int32_t kMaxPolygon = 20;

// Answers false for a view number outside the slots or a matrix MATINV cannot invert. INVERSE must
// not be used then.
bool inverse_of(std::int32_t view, PicMatrix& inverse) {
  if (view < 1 || view > PictureState::kSlots) return false;
  const PicMatrix& m = view_slot(view, "PNTLIN").complete;
  std::array<float, 4 * 6> work{};
  std::array<std::int32_t, 4> ip{};
  std::int32_t ierr = 0;
  MATINV(m.data(), 4, inverse.data(), work.data(), ip.data(), ierr);
  return ierr == 0;
}

std::array<float, 3> to_model(const PicMatrix& inverse, float x, float y) {
  const std::array<float, 3> w = {x, y, 0.0f};
  std::array<float, 3> q{};
  XFMPNT(inverse, w.data(), q.data());
  return q;
}

// A step along the view's eye direction, as long as Q is from the origin: for Q = (3, 4, 0) and
// direction (0, 0, 2) it is (0, 0, 5). A point at the origin gives a zero step.
std::array<float, 3> eye_step(std::int32_t view, const std::array<float, 3>& q) {
  std::array<float, 3> d{};
  GVIEWD(view, d);
  const float n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const float r = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
  // A direction of zero length is left as it is, which avoids dividing by zero.
  if (n > 0.0f)
    for (float& c : d) c = c / n * r;
  return d;
}

// Writes three fields of 18 characters at columns 0, 20 and 40 of a line LL long. A shorter line
// cuts or drops the later fields, and LL of zero or less gives an empty line.
std::string triple(const std::array<float, 3>& v, std::int32_t ll) {
  std::string line(static_cast<std::size_t>(std::max(ll, 0)), ' ');
  for (std::size_t i = 0; i < 3; ++i) {
    std::string field(18, ' ');
    std::int32_t length = 0;
    REATXT(v[i], " ", "Pretty", 4, field, 18, length);
    const std::size_t at = 20 * i;
    if (at < line.size()) line.replace(at, std::min(field.size(), line.size() - at), field, 0, line.size() - at);
  }
  return line;
}

std::array<float, 3> plus(const std::array<float, 3>& a, const std::array<float, 3>& b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
std::array<float, 3> minus(const std::array<float, 3>& a, const std::array<float, 3>& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

}  // namespace

bool PNTLIN(std::span<const float, 4> p, std::span<std::string> lines, std::int32_t ll) {
  const PictureState& s = picture_state();
  // The fourth line, the pixel length, is wanted only when the scale is asked for; too few lines
  // are refused before any is written.
  const std::size_t wanted = s.window.loop.scale_answer != 0 ? 4 : 3;
  if (lines.size() < wanted) return false;
  // The second pair of P is the starting point and the first pair the end, so the third line runs
  // from (P3, P4) to (P1, P2).
  const std::array<float, 2> a = {p[2], p[3]}, b = {p[0], p[1]};
  std::int32_t va = 0, vb = 0;
  std::array<float, 2> fa{}, fb{};
  VPTFND(a, b, va, fa, vb, fb);
  PicMatrix inverse{};
  // Both points go through the inverse of the viewport that holds the starting point.
  if (va == 0 || !inverse_of(va, inverse)) return false;
  const std::array<float, 3> qa = to_model(inverse, a[0], a[1]);
  const std::array<float, 3> qb = to_model(inverse, b[0], b[1]);
  lines[0] = triple(qa, ll);
  lines[1] = triple(plus(qa, eye_step(va, qa)), ll);
  lines[2] = triple(minus(qb, qa), ll);
  // Cutting at 20 keeps only the first of the three fields; blanks then fill the line up to LL
  // again.
  if (wanted == 4) lines[3] = triple({PIXLEN() / 1000.0f, 0.0f, 0.0f}, ll).substr(0, 20).append(
                        static_cast<std::size_t>(std::max(ll - 20, 0)), ' ');
  return true;
}

void POLLIN(std::span<const float> xw, std::span<const float> yw, std::int32_t n, std::span<std::string> lines,
            std::int32_t ll, std::int32_t& status) {
  const PictureState& s = picture_state();
  // Set to failure first, so each early return reports it. Lines are written only after the last
  // check has passed.
  status = 1;
  // N points need N + 2 lines: the count, the first point, its eye point and N - 1 differences.
  if (n < 1 || n > kMaxPolygon || xw.size() < static_cast<std::size_t>(n) ||
      yw.size() < static_cast<std::size_t>(n) || lines.size() < static_cast<std::size_t>(n + 2))
    return;
  std::vector<std::array<float, 2>> points;
  // The points are taken in reverse, so the last one given becomes the starting point.
  for (std::int32_t k = n - 1; k >= 0; --k)
    points.push_back({xw[static_cast<std::size_t>(k)], yw[static_cast<std::size_t>(k)]});
  auto inside = [](const ViewSlot& v, const std::array<float, 2>& p) {
    // Borders count as inside. A window of no width gives infinity or NaN here, and both fail the
    // comparisons below.
    const float u = (p[0] - v.window[0]) / (v.window[3] - v.window[0]);
    const float w = (p[1] - v.window[1]) / (v.window[4] - v.window[1]);
    return u >= 0.0f && u <= 1.0f && w >= 0.0f && w <= 1.0f;
  };
  std::int32_t view = 0;
  // Where views overlap, the lowest numbered one that holds the starting point is taken.
  for (std::int32_t i = 1; i <= s.views && view == 0; ++i)
    if (GVPFLG(i, 1) == 1 && inside(s.view[static_cast<std::size_t>(i)], points.front())) view = i;
  if (view == 0) return;
  // One inverse serves all points, so a polygon that leaves the view is refused as a whole.
  for (const auto& p : points)
    if (!inside(s.view[static_cast<std::size_t>(view)], p)) return;
  PicMatrix inverse{};
  if (!inverse_of(view, inverse)) return;
  std::vector<std::array<float, 3>> q;
  for (const auto& p : points) q.push_back(to_model(inverse, p[0], p[1]));
  std::string count(static_cast<std::size_t>(std::max(ll, 0)), ' ');
  std::string number(20, ' ');
  std::int32_t length = 0;
  INTTXT(n, " ", number, 20, length);
  count.replace(0, std::min(count.size(), number.size()), number, 0, count.size());
  lines[0] = count;
  lines[1] = triple(q[0], ll);
  lines[2] = triple(plus(q[0], eye_step(view, q[0])), ll);
  // Three points give two lines, q1 - q0 and q2 - q1; the closing side is not written.
  for (std::size_t k = 0; k + 1 < q.size(); ++k) lines[3 + k] = triple(minus(q[k + 1], q[k]), ll);
  status = 0;
}

float PIXLEN() {
  const KernelPort& k = grax();
  float w = 0, h = 0, r = 0, d5 = 0, d7 = 0;
  DEVSIZ(w, h, r, d5, d7);
  // Guards the division by R below; 0 tells the caller that no length could be found.
  if (r == 0.0f) return 0.0f;
  std::array<float, 2> a{}, b{};
  float z = 0;
  k.NDCWIN(0.5f, 0.5f, 0.0f, a[0], a[1], z);
  // The second point lies a hundredth of W / R to the right of the window's middle, and the
  // division by 0.01 at the end scales the model distance back up.
  k.NDCWIN(0.5f + 0.01f * w / r, 0.5f, 0.0f, b[0], b[1], z);
  std::int32_t va = 0, vb = 0;
  std::array<float, 2> fa{}, fb{};
  VPTFND(a, b, va, fa, vb, fb);
  PicMatrix inverse{};
  if (va == 0 || !inverse_of(va, inverse)) return 0.0f;
  const std::array<float, 3> qa = to_model(inverse, a[0], a[1]);
  const std::array<float, 3> qb = to_model(inverse, b[0], b[1]);
  const std::array<float, 3> d = minus(qb, qa);
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) / 0.01f;
}

}  // namespace blm
