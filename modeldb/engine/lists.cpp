// Two-way lists and link-field trees threaded through fields the caller
// names, and scratch areas of one buffer. The engine knows nothing of what
// the links mean; every link is read and written through BUFDAT and the
// field routines, so the instances must carry a length word.
#include "modeldb/engine/state.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

// The callers' link fields are fixed; an instance too short to hold them
// has a damaged length word (a type without one is the caller's mistake,
// which the field routine reports).
void need_link(std::int32_t type, std::int32_t field, std::int32_t len, std::string_view routine) {
  if (len >= 0 && field >= len) fatal_report(-14, routine, {type, len});
}

std::int32_t get_link(std::int32_t type, std::int32_t p, std::int32_t field) {
  std::int32_t off = 0, len = 0, v = 0;
  BUFDAT(type, p, off, len);
  need_link(type, field, len, "GEINVA");
  GEINVA(off, field, len, v);
  return v;
}

void set_link(std::int32_t type, std::int32_t p, std::int32_t field, std::int32_t value) {
  std::int32_t off = 0, len = 0;
  BUFDAT(type, p, off, len);
  need_link(type, field, len, "PUINVA");
  PUINVA(off, field, len, value);
}

// An instance reached once, its buffer pinned while the object lives, so
// that its links are read and written without fetching it again.
class Held {
 public:
  Held(std::int32_t type, std::int32_t p) : type_(type) {
    BUFDAT(type, p, off_, len_);
    buffer_ = buffer_of(off_);
    FIXREC(buffer_);
  }
  ~Held() { UNFREC(buffer_, 0); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  std::int32_t get(std::int32_t field) const {
    std::int32_t v = 0;
    need_link(type_, field, len_, "GEINVA");
    GEINVA(off_, field, len_, v);
    return v;
  }
  void set(std::int32_t field, std::int32_t value) const {
    need_link(type_, field, len_, "PUINVA");
    PUINVA(off_, field, len_, value);
  }

 private:
  std::int32_t type_;
  std::int32_t off_ = 0, len_ = 0, buffer_ = 0;
};

// Links that do not agree come from the file.
[[noreturn]] void list_fatal(std::int32_t n, std::string_view routine) {
  FAXMSG(n);
  damaged_file(routine, n);
}

// A tree walk over more steps than the type has instances is going round in
// circles.
struct StepLimit {
  std::int64_t left;
  explicit StepLimit(std::int32_t type) {
    std::int32_t n = 0;
    ANTDAT(type, n);
    left = 2LL * n + 2;
  }
  void step(std::string_view routine) {
    if (--left < 0) list_fatal(-1, routine);
  }
};

// Deepest first node below NODE: first field when set, else second.
std::int32_t descend(std::int32_t type, std::int32_t first_field, std::int32_t second_field,
                     std::int32_t node, StepLimit& limit) {
  while (true) {
    limit.step("NXTPST");
    std::int32_t next = get_link(type, node, first_field);
    if (next == -1) next = get_link(type, node, second_field);
    if (next == -1) return node;
    node = next;
  }
}

void post_order_step(std::int32_t type, std::int32_t parent_field, std::int32_t first_field,
                     std::int32_t second_field, std::int32_t& start, std::int32_t node,
                     std::int32_t& next, StepLimit& limit) {
  if (start) {
    next = descend(type, first_field, second_field, node, limit);
    start = 0;
    return;
  }
  const std::int32_t p = get_link(type, node, parent_field);
  if (p != -1) {
    const std::int32_t sibling = get_link(type, p, second_field);
    if (sibling != -1 && sibling != node) {
      next = descend(type, first_field, second_field, sibling, limit);
      return;
    }
  }
  next = p;
}

void pre_order_climb(std::int32_t type, std::int32_t parent_field, std::int32_t second_field,
                     std::int32_t node, std::int32_t& next) {
  StepLimit limit(type);
  std::int32_t c = node;
  std::int32_t p = get_link(type, c, parent_field);
  while (p != -1) {
    const std::int32_t s = get_link(type, p, second_field);
    if (s != -1 && s != c) break;
    limit.step("NXTPRE");
    c = p;
    p = get_link(type, c, parent_field);
  }
  next = p == -1 ? -1 : get_link(type, p, second_field);
}

}  // namespace

void INSTWL(std::int32_t type, std::int32_t next_field, std::int32_t prev_field,
            std::int32_t after, std::int32_t element) {
  std::int32_t x = -1;
  {
    const Held a(type, after);
    x = a.get(next_field);
    a.set(next_field, element);
  }
  if (x != -1) {
    const Held n(type, x);
    if (n.get(prev_field) != after) list_fatal(-1, "INSTWL");
    n.set(prev_field, element);
  }
  const Held e(type, element);
  if (e.get(next_field) != -1 || e.get(prev_field) != -1) list_fatal(-2, "INSTWL");
  e.set(next_field, x);
  e.set(prev_field, after);
}

void REMTWL(std::int32_t type, std::int32_t next_field, std::int32_t prev_field,
            std::int32_t element) {
  const std::int32_t p = get_link(type, element, prev_field);
  const std::int32_t n = get_link(type, element, next_field);
  set_link(type, element, prev_field, -1);
  set_link(type, element, next_field, -1);
  if (p != -1) {
    if (get_link(type, p, next_field) != element) list_fatal(-1, "REMTWL");
    set_link(type, p, next_field, n);
  }
  if (n != -1) {
    if (get_link(type, n, prev_field) != element) list_fatal(-1, "REMTWL");
    set_link(type, n, prev_field, p);
  }
}

void NXTPRE(std::int32_t type, std::int32_t parent_field, std::int32_t first_field,
            std::int32_t second_field, std::int32_t node, std::int32_t& next) {
  const std::int32_t first = get_link(type, node, first_field);
  if (first != -1) {
    next = first;
    return;
  }
  NXTSKP(type, parent_field, first_field, second_field, node, next);
}

void NXTSKP(std::int32_t type, std::int32_t parent_field, std::int32_t, std::int32_t second_field,
            std::int32_t node, std::int32_t& next) {
  const std::int32_t second = get_link(type, node, second_field);
  if (second != -1) {
    next = second;
    return;
  }
  pre_order_climb(type, parent_field, second_field, node, next);
}

void NXTPST(std::int32_t type, std::int32_t parent_field, std::int32_t first_field,
            std::int32_t second_field, std::int32_t& start, std::int32_t node, std::int32_t& next) {
  StepLimit limit(type);
  post_order_step(type, parent_field, first_field, second_field, start, node, next, limit);
}

void DELSUB(std::int32_t type, std::int32_t parent_field, std::int32_t first_field,
            std::int32_t second_field, std::int32_t root) {
  StepLimit limit(type);
  std::int32_t start = 1;
  std::int32_t node = -1;
  post_order_step(type, parent_field, first_field, second_field, start, root, node, limit);
  while (node != root) {
    if (node == -1) list_fatal(-1, "DELSUB");
    std::int32_t next = -1;
    post_order_step(type, parent_field, first_field, second_field, start, node, next, limit);
    DELDAT(type, node);
    node = next;
  }
  DELDAT(type, root);
}

// ---------------------------------------------------------------------------
// Scratch areas
// ---------------------------------------------------------------------------

void SIZSCR(std::int32_t n, std::int32_t& bufoff) {
  guard();
  if (n < 1 || n > kPageWords) fatal_report(-23, "SIZSCR", {n});
  std::int32_t b = 0, d = 0, o = 0;
  FREBUF(0, b, d, o);
  FIXREC(b);
  set_identity(b, -1, 0);
  bufoff = page_base(b) + 1;
}

void RELSCR(std::int32_t bufoff) {
  guard();
  EngineState& s = engine();
  if (bufoff < 1 || bufoff > s.nbuf * kPageWords) fatal_report(-22, "RELSCR");
  const std::int32_t b = buffer_of(bufoff);
  if (s.record[b] != 0) fatal_report(-24, "RELSCR");
  UNFREC(b, 1);
  set_identity(b, -1, -1);
}

}  // namespace blm
