// LINEAR-DEPENDENCY, CHANGE LINEAR-DEPENDENCY and DELETE LINEAR-DEPENDENCY.
//
// A dependency makes a degree of freedom d of a dependent node the sum of
// factor * (freedom j of an independent node) over its terms. One record per
// (dependent node, independent node) pair holds the 6 x 6 factors, factor
// (d, j) at [d - 1 + 6 (j - 1)]; 0.0 means no term. The records of one
// dependent node form a chain whose head is in the node's boundary record.
//
// The codes of the boundary records follow the terms: a dependent freedom
// is 3; in FORCE-TO-SUPER mode (integer control parameter 168 = 0) an
// independent freedom is 100 + the number of terms that refer to it, so
// that deleting the terms can give it back (a code that reaches 100 becomes
// free again). In NO-FORCE-TO-SUPER mode the independent codes are left
// alone.
#include <array>
#include <limits>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "modeldb/putget/putget.h"
#include "modelling/boundary/boundary.h"
#include "modelling/boundary/dialog.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using bnd::Boundary;
using bnd::kNone;
using Factors = std::array<float, 36>;

constexpr std::int32_t kFixed = 1;
constexpr std::int32_t kPrescribed = 2;
constexpr std::int32_t kDependent = 3;
constexpr std::int32_t kSuper = 4;
constexpr std::int32_t kMissing = -1;
constexpr std::int32_t kIndependent = 100;  // + number of terms

// Identity of a pair record: 1, the dependent node, 10 and one term (the
// independent node with 10).
constexpr std::int32_t kPairKind = 1;
constexpr std::int32_t kTen = 10;

// Where a path of the dialogue goes when it ends.
enum class Next { Top, Stop };

std::size_t at(std::int32_t d, std::int32_t j) {
  return static_cast<std::size_t>((d - 1) + 6 * (j - 1));
}

// FORCE-TO-SUPER unless the mode says NO-FORCE-TO-SUPER.
bool force_to_super() {
  std::int32_t mode = 0;
  GETI(ctl::kLinearDependencyMode, mode);
  return mode != 1;
}

std::int32_t node_by_number(std::int32_t number) {
  std::int32_t node = kNone;
  GIPNOD(number, node);
  return node;
}

// The pair's record in the dependent node's chain and its factors (all 0.0
// when there is none).
std::int32_t find_pair(std::int32_t chain, std::int32_t dependent, std::int32_t independent,
                       Factors& factors) {
  std::int32_t record = kNone;
  FNDDEP(chain, kPairKind, dependent, kTen, &independent, &kTen, 1, record);
  factors.fill(0.0f);
  if (record != kNone) {
    std::int32_t pfield = 0, id2 = 0, term = 0, ten = 0, id1 = 0, count = 1, tally = 0;
    GDEPP(record, pfield, id2, &term, &ten, id1, factors, count, tally);
  }
  return record;
}

// Stores FACTOR for (D, J) of the pair, creating the record in the chain.
std::int32_t store_term(Boundary& dep, std::int32_t dependent, std::int32_t independent,
                        float factor, std::int32_t d, std::int32_t j) {
  std::int32_t status = 0;
  NEWDEP(dep.link, kPairKind, dependent, kTen, &independent, &kTen, 1, factor, d, j, status);
  return status;
}

// The independent code after one more term.
std::int32_t one_more_term(std::int32_t code) {
  if (code < kIndependent) return kIndependent + 1;
  // A count at the top of the range (only a damaged file holds one) stays
  // there rather than wrap round to a negative code.
  return code == std::numeric_limits<std::int32_t>::max() ? code : code + 1;
}

// Asks a node number with LIST (its alternatives and integers), the NODE
// pick item on meanwhile. False after an abort; IALT 0 with NUMBER for an
// integer answer.
bool ask_node(const bnd::Alternatives& list, std::string_view title, std::int32_t& ialt,
              std::int32_t& number) {
  bnd::pick_nodes(true);
  ALTINT();
  const bool ok = bnd::choose(list, title, list.deflt, ialt);
  bnd::pick_nodes(false);
  if (ok && ialt == 0) number = GETINT();
  return ok;
}

// The dependent node (list -135): false after an abort; NODE kNone at END.
bool ask_dependent(const bnd::Alternatives& list, std::int32_t& node) {
  for (;;) {
    std::int32_t ialt = 0, number = 0;
    node = kNone;
    if (!ask_node(list, list.title, ialt, number)) return false;
    if (ialt != 0) return true;
    node = node_by_number(number);
    if (node != kNone) return true;
    bnd::report(-105, number, -1);
    NEWTRY(1);
  }
}

// --- general path ------------------------------------------------------------------

// Whether freedom CODE of the dependent node may take (DEFINE) or has
// (change) a dependency; refusals are reported.
bool dependent_freedom_ok(bool define, std::int32_t code) {
  if (!define) {
    if (code == kDependent) return true;
    bnd::report(-424, -1);
    return false;
  }
  if (code == kFixed) {
    bnd::report(-421, 1);
  } else if (code == kSuper) {
    bnd::report(-422, 1);
  } else if (code == kPrescribed) {
    bnd::report(-423, -1);
    return false;
  } else if (code >= kIndependent) {
    bnd::report(-425, -1);
    return false;
  } else if (code == kMissing) {
    bnd::report(-435, -1);
    return false;
  }
  return true;
}

// Whether the term on independent freedom CODE may be made (DEFINE) or
// changed; FACTOR is the stored factor of the pair of freedoms. NEW_CODE is
// the independent code once the term is stored.
bool independent_freedom_ok(bool define, bool force, bool forced, std::int32_t code, float factor,
                            std::int32_t& new_code) {
  new_code = code;
  if (!define) {
    // Without FORCE-TO-SUPER the independent codes never counted the terms,
    // so only the factor tells whether the term exists.
    if ((force && code <= kIndependent) || factor == 0.0f) {
      bnd::report(-428, -1);
      return false;
    }
    return true;
  }
  if (factor != 0.0f) {
    bnd::report(-427, -1);
    return false;
  }
  if (code == kMissing) {
    bnd::report(-435, -1);
    return false;
  }
  if (code == kDependent) {
    bnd::report(-433, -1);
    return false;
  }
  if (!force) return true;
  if (code == 0 || code == kFixed) {
    if (!forced) {
      bnd::report(-430, -1);
      return false;
    }
    new_code = kIndependent + 1;
  } else if (code == kPrescribed) {
    bnd::report(-431, -1);
    return false;
  } else if (code == kSuper || code >= kIndependent) {
    new_code = one_more_term(code);
  }
  return true;
}

// The factor (prompt -6814); false after an abort. 0.0 is refused.
bool ask_factor(float& beta, bool has_default, float deflt) {
  const std::string prompt = bnd::prompt_text(-6814);
  for (;;) {
    if (!has_default) DEFOFF();
    if (!bnd::read_real(beta, deflt, prompt)) return false;
    if (beta != 0.0f) return true;
    bnd::report(-434, -1);
    NEWTRY(1);
  }
}

// Terms between DEPENDENT (freedom D, record DEP) and INDEPENDENT, until END
// of the independent freedom (true) or an abort or failure (false).
bool general_terms(bool define, bool force, std::int32_t dependent, Boundary& dep, std::int32_t d,
                   std::int32_t independent) {
  const bnd::Alternatives freedoms = bnd::alternatives(define && force ? -139 : -140);
  Boundary ind = bnd::read_boundary(independent);
  Factors factors{};
  find_pair(dep.link, dependent, independent, factors);
  for (;;) {
    std::int32_t choice = 0;
    if (!bnd::choose(freedoms, freedoms.deflt, choice)) return false;
    if (choice == freedoms.count) return true;
    const bool forced = choice > 6;
    const std::int32_t j = forced ? choice - 6 : choice;
    float& factor = factors[at(d, j)];
    std::int32_t new_code = 0;
    if (!independent_freedom_ok(define, force, forced, ind.codes[static_cast<std::size_t>(j - 1)],
                                factor, new_code)) {
      NEWTRY(1);
      continue;
    }
    float beta = 0.0f;
    if (!ask_factor(beta, true, define ? 1.0f : factor)) return false;
    if (store_term(dep, dependent, independent, beta, d, j) != 0) return false;
    factor = beta;
    if (force) {
      ind.codes[static_cast<std::size_t>(j - 1)] = new_code;
      if (bnd::write_boundary(independent, ind) != 0) return false;
    }
    dep.codes[static_cast<std::size_t>(d - 1)] = kDependent;
    if (bnd::write_boundary(dependent, dep) != 0) return false;
    CMDEND();
  }
}

// GENERAL-NODE-DEPENDENCY, and CHANGE LINEAR-DEPENDENCY (DEFINE false).
Next general_path(bool define, bool force) {
  const bnd::Alternatives dependents = bnd::alternatives(-135);
  const bnd::Alternatives freedoms = bnd::alternatives(-138);
  const bnd::Alternatives independents = bnd::alternatives(-136);
  for (;;) {
    std::int32_t dependent = kNone;
    if (!ask_dependent(dependents, dependent)) return Next::Stop;
    if (dependent == kNone) return Next::Top;
    Boundary dep = bnd::read_boundary(dependent);
    for (;;) {
      std::int32_t d = 0;
      if (!bnd::choose(freedoms, freedoms.deflt, d)) return Next::Stop;
      if (d == freedoms.count) break;
      if (!dependent_freedom_ok(define, dep.codes[static_cast<std::size_t>(d - 1)])) {
        NEWTRY(1);
        continue;
      }
      for (;;) {
        std::int32_t ialt = 0, number = 0;
        if (!ask_node(independents, independents.title, ialt, number)) return Next::Stop;
        if (ialt != 0) break;
        const std::int32_t independent = node_by_number(number);
        if (independent == dependent) {
          bnd::report(-426, -1);
          NEWTRY(1);
          continue;
        }
        if (independent == kNone) {
          bnd::report(-105, number, -1);
          NEWTRY(1);
          continue;
        }
        if (!define) {
          Factors unused{};
          if (find_pair(dep.link, dependent, independent, unused) == kNone) {
            bnd::report(-429, -1);
            NEWTRY(1);
            continue;
          }
        }
        if (!general_terms(define, force, dependent, dep, d, independent)) return Next::Stop;
      }
    }
  }
}

// --- two-node path -------------------------------------------------------------------

// The dependent node of a two-node dependency: every freedom must be free
// to become dependent (fixed and super only warn). Refusals are reported.
bool two_node_dependent_ok(const Boundary& dep) {
  for (std::int32_t code : dep.codes) {
    std::int32_t refusal = 0;
    if (code == kPrescribed) refusal = -423;
    if (code == kDependent) refusal = -437;
    if (code >= kIndependent) refusal = -425;
    if (refusal != 0) {
      bnd::report(refusal, -1);
      return false;
    }
  }
  bool fixed = false, super = false;
  for (std::int32_t code : dep.codes) {
    fixed = fixed || code == kFixed;
    super = super || code == kSuper;
  }
  if (fixed) bnd::report(-421, 1);
  if (super) bnd::report(-422, 1);
  return true;
}

// Whether IND may carry every freedom that exists at the dependent node.
bool two_node_independent_ok(const Boundary& dep, const Boundary& ind, bool force, bool forced) {
  for (std::size_t d = 0; d < 6; ++d) {
    if (dep.codes[d] == kMissing) continue;
    const std::int32_t code = ind.codes[d];
    std::int32_t refusal = 0;
    if (code == kDependent) refusal = -433;
    if (force && code == kMissing) refusal = -436;
    if (force && (code == 0 || code == kFixed) && !forced) refusal = -430;
    if (force && code == kPrescribed) refusal = -431;
    if (refusal != 0) {
      bnd::report(refusal, -1);
      return false;
    }
  }
  return true;
}

// Independent node K (1 or 2) of a two-node dependency: false after an
// abort; NODE kNone at END.
bool ask_two_node_independent(std::int32_t k, bool force, std::int32_t dependent,
                              const Boundary& dep, std::int32_t other, std::int32_t& node,
                              Boundary& ind) {
  const bnd::Alternatives list = bnd::alternatives(-137);
  const std::string title = bnd::with_field(list.title, k, list.title.size());
  const std::string prompt = bnd::with_field(bnd::prompt_text(-6815), k);
  for (;;) {
    node = kNone;
    std::int32_t ialt = 0, number = 0;
    if (!ask_node(list, title, ialt, number)) return false;
    if (ialt == 2) return true;
    const bool forced = ialt == 1;
    if (forced) {
      bnd::pick_nodes(true);
      DEFOFF();
      const bool ok = bnd::read_int(number, 0, prompt);
      bnd::pick_nodes(false);
      if (!ok) return false;
    }
    node = node_by_number(number);
    bool refused = true;
    if (node == dependent) {
      bnd::report(-426, -1);
    } else if (node != kNone && node == other) {
      bnd::report(-432, -1);
    } else if (node == kNone) {
      bnd::report(-105, number, -1);
    } else {
      ind = bnd::read_boundary(node);
      refused = !two_node_independent_ok(dep, ind, force, forced);
    }
    if (!refused) return true;
    NEWTRY(forced ? 2 : 1);
  }
}

// The default beta: 1 - t for the dependent node's foot point on the line
// from independent node 1 to 2 at parameter t within [0, 1].
bool default_beta(std::int32_t dependent, std::int32_t first, std::int32_t second, float& beta) {
  std::array<float, 3> p{}, a{}, b{}, foot{};
  GNODXZ(dependent, p);
  GNODXZ(first, a);
  GNODXZ(second, b);
  float distance = 0.0f, t = 0.0f;
  PRJLIN(p.data(), a.data(), b.data(), 3, foot.data(), distance, t);
  beta = 1.0f - t;
  return t >= 0.0f && t <= 1.0f;
}

Next two_node_path(bool force) {
  const bnd::Alternatives dependents = bnd::alternatives(-135);
  for (;;) {
    std::int32_t dependent = kNone;
    if (!ask_dependent(dependents, dependent)) return Next::Stop;
    if (dependent == kNone) return Next::Top;
    Boundary dep = bnd::read_boundary(dependent);
    if (!two_node_dependent_ok(dep)) {
      NEWTRY(1);
      continue;
    }
    std::array<std::int32_t, 2> nodes{kNone, kNone};
    std::array<Boundary, 2> inds{};
    bool end = false;
    for (std::int32_t k = 1; k <= 2 && !end; ++k) {
      std::int32_t& node = nodes[static_cast<std::size_t>(k - 1)];
      if (!ask_two_node_independent(k, force, dependent, dep, nodes[0], node,
                                    inds[static_cast<std::size_t>(k - 1)]))
        return Next::Stop;
      end = node == kNone;
    }
    if (end) continue;

    float deflt = 0.0f, beta = 0.0f;
    const bool has_default = default_beta(dependent, nodes[0], nodes[1], deflt);
    if (!ask_factor(beta, has_default, deflt)) return Next::Stop;
    if (beta < 0.0f || beta > 1.0f) bnd::report(-440, 1);

    // A term of factor 0.0 would be no term, yet count at its freedom and
    // never be taken back: the independent node it would go to gets none.
    const std::array<float, 2> factors{beta, 1.0f - beta};
    for (std::int32_t d = 1; d <= 6; ++d) {
      const std::size_t i = static_cast<std::size_t>(d - 1);
      if (dep.codes[i] == kMissing) continue;
      dep.codes[i] = kDependent;
      for (std::size_t k = 0; k < 2; ++k) {
        if (factors[k] == 0.0f) continue;
        if (store_term(dep, dependent, nodes[k], factors[k], d, d) != 0) return Next::Stop;
        inds[k].codes[i] = one_more_term(inds[k].codes[i]);
      }
    }
    if (force) {
      for (std::size_t k = 0; k < 2; ++k)
        if (factors[k] != 0.0f && bnd::write_boundary(nodes[k], inds[k]) != 0) return Next::Stop;
    }
    if (bnd::write_boundary(dependent, dep) != 0) return Next::Stop;
    CMDEND();
  }
}

// --- deletion ----------------------------------------------------------------------------

// Takes the terms of one record (FACTORS) back from the independent node.
void release_independent(std::int32_t independent, const Factors& factors) {
  Boundary ind = bnd::read_boundary(independent);
  if (ind.pointer == kNone) {
    bnd::report(-439, -1);
    return;
  }
  bool all_free = true;
  for (std::int32_t j = 1; j <= 6; ++j) {
    std::int32_t& code = ind.codes[static_cast<std::size_t>(j - 1)];
    if (code > kIndependent) {
      std::int32_t terms = 0;
      for (std::int32_t d = 1; d <= 6; ++d)
        if (factors[at(d, j)] != 0.0f) ++terms;
      code -= terms;
      if (code <= kIndependent) code = 0;
    }
    all_free = all_free && code == 0;
  }
  if (all_free && ind.link == kNone) {
    bnd::drop_boundary(independent, ind);
  } else {
    bnd::write_boundary(independent, ind);
  }
}

}  // namespace

void LDEPCM(std::int32_t define) {
  const bool force = force_to_super();
  if (define == 0) {
    general_path(false, force);
    return;
  }
  const bnd::Alternatives kinds = bnd::alternatives(-134);
  for (;;) {
    std::int32_t kind = 0;
    if (!bnd::choose(kinds, kinds.deflt, kind)) return;
    Next next = Next::Stop;
    if (kind == 1) next = general_path(true, force);
    if (kind == 2) next = two_node_path(force);
    if (next == Next::Stop) return;
  }
}

void DLDEP() {
  const bool force = force_to_super();
  std::int32_t count = 0, status = 0;
  if (!bnd::select_nodes(count, status)) return;

  for (std::int32_t node = bnd::first_node(); node != kNone; node = bnd::next_node(node)) {
    if (!bnd::selected(node)) continue;
    Boundary b = bnd::read_boundary(node);
    if (b.pointer == kNone || b.link == kNone) {
      bnd::report(-438, bnd::external_number(node), -1);
      continue;
    }
    std::int32_t next = kNone;
    for (std::int32_t record = b.link; record != kNone; record = next) {
      GNXDEP(record, next);
      Factors factors{};
      std::int32_t dependent = 0, id2 = 0, independent = kNone, ten = 0, id1 = 0, count1 = 1,
                   tally = 0;
      GDEPP(record, dependent, id2, &independent, &ten, id1, factors, count1, tally);
      if (dependent != node) MSGSYS("DLDEP");
      if (force) release_independent(independent, factors);
      DELDEP(record);
    }
    b.link = kNone;
    bool all_free = true;
    for (std::int32_t& code : b.codes) {
      if (code == kDependent) code = 0;
      all_free = all_free && code == 0;
    }
    if (all_free) {
      bnd::drop_boundary(node, b);
    } else {
      bnd::write_boundary(node, b);
    }
  }
}

}  // namespace blm
