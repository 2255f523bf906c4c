// Jacket generation: the legs from the bottom and top dimensions cut at the
// levels, a horizontal frame at every given elevation, the X-bracings that
// the flags ask for, and the conductors with their named set.
//
// Every node and element carries a generation code number (GENCOD) from
// which its place in the jacket can be read; a leg or conductor element
// has the number of its lower node. Every face between two legs of one side
// and every transverse frame is plane, so the diagonals of a panel meet.
// The default section is the one in force before the command on every way
// out, also when a failed node ends the generation early.
#include <array>
#include <string>
#include <vector>

#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/vocab/vocab.h"
#include "jacket/generate/generate.h"
#include "jacket/generate/jacket_description.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/nodes/node_dialog.h"
#include "modelling/nodes/nodes.h"
#include "modelling/upper_seam.h"
#include "runtime/messages/messages.h"

namespace blm::jacket {

namespace nd = node_dialog;

namespace {

constexpr std::string_view kConductorSet = "CONDUCT";

struct Point {
  float x[3] = {0.0f, 0.0f, 0.0f};
};

std::size_t at(int i) { return static_cast<std::size_t>(i); }

std::int32_t code(std::int32_t k, std::int32_t i1, std::int32_t i2, std::int32_t level,
                  std::int32_t mode) {
  std::int32_t number = 0;
  GENCOD(k, i1, i2, level, 1, mode, number);
  return number;
}

// Bottom and top point of leg L (1 .. 2H).
void leg_ends(const Description& d, int l, Point& bottom, Point& top) {
  const int h = d.half;
  const int i = l <= h ? l : l - h;
  const float dxb = d.bl / static_cast<float>(h - 1);
  const float dxt = d.tl / static_cast<float>(h - 1);
  float xb = -d.bl / 2.0f + static_cast<float>(i - 1) * dxb;
  float xt = -d.tl / 2.0f + static_cast<float>(i - 1) * dxt + d.ox;
  if (d.legs == 8 && (i == 2 || i == 3)) {
    // The launch legs stand upright in X.
    const float s = i == 2 ? -d.spacing / 2.0f : d.spacing / 2.0f;
    xb = s;
    xt = s + d.ox;
  }
  const float side = l <= h ? 1.0f : -1.0f;
  bottom = Point{{xb, side * (d.bw / 2.0f), d.zb}};
  top = Point{{xt, d.oy + side * (d.tw / 2.0f), d.zt}};
}

// The set name: "CONDUCT", or the first free variant with a number when a
// set or concept already has it (two owners must never share one name
// record).
std::string conductor_set_name() {
  std::string name(kConductorSet);
  for (int k = 1;; ++k) {
    std::int32_t pointer = NONEPT();
    std::int32_t unused = 0;
    GPENAM(name, static_cast<std::int32_t>(name.size()), pointer, unused);
    if (pointer == NONEPT()) return name;
    const std::string digits = std::to_string(k);
    name = std::string(kConductorSet.substr(0, 8 - digits.size())) + digits;
  }
}

class Builder {
 public:
  Builder(const Description& d, std::int32_t type, std::int32_t flag)
      : d_(d), type_(type), flag_(flag) {
    float total = 0.0f;
    for (int k = 1; k < d.levels; ++k) {
      heights_.push_back(d.z[at(k)] - d.z[at(k - 1)]);
      total = total + heights_.back();
    }
    total_ = total;
    for (auto& leg : nodes_) leg.fill(NONEPT());
  }

  // False when a node could not be made: the generation ends there.
  bool legs() {
    const int m = d_.levels;
    for (int l = 1; l <= 2 * d_.half; ++l) {
      Point bottom;
      Point top;
      leg_ends(d_, l, bottom, top);
      std::vector<std::int32_t> chain(at(m), NONEPT());
      if (!end_node(code(1, l, l, d_.elevation(1), 1), bottom, chain.front())) return false;
      if (!end_node(code(1, l, l, d_.elevation(m), 1), top, chain.back())) return false;
      if (l == 2 * d_.half) nd::redisplay();
      if (!inner_nodes(chain, [&](int k) { return code(1, l, l, d_.elevation(k), 1); }))
        return false;
      for (int k = 1; k <= m; ++k) nodes_[at(l)][at(k)] = chain[at(k - 1)];
      const std::vector<std::int32_t> elements =
          chain_of_elements(chain, flag_, [&](int k) { return code(1, l, l, d_.elevation(k), 2); });
      for (int j = 1; j < m; ++j) {
        const std::int32_t one[1] = {elements[at(j - 1)]};
        ASGSCT(1, one, d_.leg_section[at(j)]);
      }
    }
    return true;
  }

  void frames() {
    const int h = d_.half;
    const int m = d_.levels;
    const int first = d_.bottom_inserted ? 2 : 1;
    const int last = d_.top_inserted ? m - 1 : m;
    for (int k = 1; k <= m; ++k) {
      const bool frame = k >= first && k <= last;
      const bool bay = k < m;
      for (int i = 1; i <= h - 1; ++i) {
        if (frame) {
          brace(i, i + 1, k);
          brace(h + i, h + i + 1, k);
        }
        if (bay && d_.xbrace[at(k)][at(i)]) {
          x_panel(i, i + 1, k);
          x_panel(h + i, h + i + 1, k);
        }
      }
      for (int i = 1; i <= h; ++i) {
        if (frame) brace(i, h + i, k);
        if (bay && d_.xbrace[at(k)][at(h)]) x_panel(h + i, i, k);
      }
    }
  }

  void conductors() {
    if (d_.conductors < 1) return;
    if (d_.conductor_section != NONEPT()) PUTI(ctl::kDefaultSection, d_.conductor_section);
    const std::string name = conductor_set_name();
    const auto length = static_cast<std::int32_t>(name.size());
    std::int32_t set = NONEPT();
    NEWSET(set);
    DMPNAM(set, name, length);
    std::int32_t isutp = 0;
    std::int32_t isuin = 0;
    std::int32_t status = 0;
    WHCSEL(isutp, isuin, status);
    TYPSET(set, isutp, isuin, 10);
    TYPSET(set, isutp, isuin, 20);
    std::string item = name;
    item.resize(8, ' ');
    upper_seam().PLSADD("SET", item, length);
    OPNSET(set);
    const bool with_elements = d_.kind != ConductorKind::NodesOnly;
    const std::int32_t flag = d_.kind == ConductorKind::Nonstructural ? 1
                              : d_.kind == ConductorKind::Beams       ? flag_
                                                                      : 0;
    const int m = d_.levels;
    bool made_elements = false;
    bool complete = true;
    for (int c = 1; c <= d_.conductors && complete; ++c) {
      const Point bottom{{d_.cx[at(c - 1)], d_.cy[at(c - 1)], d_.zb}};
      const Point top{{d_.cx[at(c - 1)], d_.cy[at(c - 1)], d_.zt}};
      std::vector<std::int32_t> chain(at(m), NONEPT());
      complete = end_node(code(5, c, c, d_.elevation(1), 1), bottom, chain.front()) &&
                 end_node(code(5, c, c, d_.elevation(m), 1), top, chain.back()) &&
                 inner_nodes(chain, [&](int k) { return code(5, c, c, d_.elevation(k), 1); });
      for (std::int32_t node : chain)
        if (node != NONEPT()) ADDSET(set, isutp, isuin, 10, node);
      if (!complete || !with_elements) continue;
      const std::vector<std::int32_t> elements =
          chain_of_elements(chain, flag, [&](int k) { return code(5, c, c, d_.elevation(k), 2); });
      for (std::int32_t element : elements) {
        if (element == NONEPT()) continue;
        ADDSET(set, isutp, isuin, 20, element);
        made_elements = true;
      }
    }
    // The set is closed also when a node failed: an open set would hold
    // one of the few set slots for the rest of the run.
    CLSSET(set);
    if (!complete) return;
    BLMMSG(made_elements ? -245 : -244);
    MSGTXT(name);
    MSGUSE(1);
  }

 private:
  // An end node of a leg or conductor: picture kind, highlight and next
  // free node number as for a single new node.
  static bool end_node(std::int32_t number, const Point& p, std::int32_t& node) {
    std::int32_t status = 0;
    NEWNDN(number, p.x, node, status);
    if (status != 0) {
      node = NONEPT();
      return false;
    }
    upper_seam().SETPKD(1);
    nd::highlight_node(node);
    nd::raise_next_node(number);
    return true;
  }

  // The nodes of levels 2 .. m-1 between CHAIN's end nodes, numbered by
  // NUMBER(level), at their levels' share of the height.
  template <class Number>
  bool inner_nodes(std::vector<std::int32_t>& chain, Number number) const {
    const int m = d_.levels;
    if (m <= 2) return true;
    std::vector<std::int32_t> numbers;
    for (int k = 2; k <= m - 1; ++k) numbers.push_back(number(k));
    std::int32_t status = 0;
    GENLND(chain.front(), chain.back(), m - 2, numbers, heights_, total_, 0, chain, status);
    return status == 0;
  }

  // The m-1 elements along CHAIN, numbered by NUMBER(level of lower node);
  // null where GENBEA stopped.
  template <class Number>
  std::vector<std::int32_t> chain_of_elements(const std::vector<std::int32_t>& chain,
                                              std::int32_t flag, Number number) const {
    const int m = d_.levels;
    std::vector<std::int32_t> numbers;
    for (int k = 1; k <= m - 1; ++k) numbers.push_back(number(k));
    std::vector<std::int32_t> elements(at(m - 1), NONEPT());
    std::int32_t status = 0;
    GENBEA(type_, flag, m - 1, chain, numbers, elements, status);
    return elements;
  }

  // Horizontal brace from leg P to leg Q at level K.
  void brace(int p, int q, int k) {
    const int a = d_.elevation(k);
    const std::int32_t chain[2] = {nodes_[at(p)][at(k)], nodes_[at(q)][at(k)]};
    const std::int32_t numbers[1] = {code(2, p, q, a, 2)};
    std::int32_t element = NONEPT();
    std::int32_t status = 0;
    GENBEA(type_, flag_, 1, chain, numbers, std::span<std::int32_t>(&element, 1), status);
    const std::int32_t one[1] = {element};
    ASGSCT(1, one, section(d_.horizontal_section, a));
  }

  // X-bracing of the panel of legs P and Q between levels K and K + 1.
  void x_panel(int p, int q, int k) {
    const int a = d_.elevation(k);
    const std::int32_t corners[4] = {nodes_[at(p)][at(k)], nodes_[at(q)][at(k + 1)],
                                     nodes_[at(q)][at(k)], nodes_[at(p)][at(k + 1)]};
    std::int32_t numbers[4] = {0, 0, 0, 0};
    GENCOD(3, p, q, a, 1, 2, numbers[0]);
    GENCOD(3, p, q, a, 2, 2, numbers[1]);
    GENCOD(3, q, p, a, 1, 2, numbers[2]);
    GENCOD(3, q, p, a, 2, 2, numbers[3]);
    std::int32_t node = NONEPT();
    std::int32_t elements[4] = {NONEPT(), NONEPT(), NONEPT(), NONEPT()};
    std::int32_t ok = 0;
    XCROSS(type_, flag_, corners, code(3, p, q, a, 1), numbers, node, elements, ok);
    if (ok == 1 && node != NONEPT()) ASGSCT(4, elements, section(d_.xbracing_section, a));
  }

  // Entry A of TABLE, null outside it (the bay below elevation 1 has no
  // entry).
  static std::int32_t section(const std::array<std::int32_t, kMaxLevels + 1>& table, int a) {
    return a >= 1 && a <= kMaxLevels ? table[at(a)] : NONEPT();
  }

  const Description& d_;
  std::int32_t type_;
  std::int32_t flag_;
  std::vector<float> heights_;
  float total_ = 0.0f;
  std::array<std::array<std::int32_t, kMaxLevels + 1>, kMaxLegs + 1> nodes_{};
};

}  // namespace

void generate(const Description& d, std::int32_t type, std::int32_t nonstructural) {
  std::int32_t saved = NONEPT();
  GETI(ctl::kDefaultSection, saved);
  Builder b(d, type, nonstructural);
  if (b.legs()) {
    b.frames();
    b.conductors();
  }
  PUTI(ctl::kDefaultSection, saved);
}

}  // namespace blm::jacket
