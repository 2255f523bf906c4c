// Shared helpers of the LOAD command's routines (see load_support.h).
#include "modelling/loads/load_support.h"

#include <algorithm>
#include <cmath>

#include "control/cmdinput/cmdinput.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm::loads {

namespace {

// Reads answers and messages through the command input, turns triples between axis systems, and
// walks the stored loads of a load case. Each dialogue helper tests aborted() right after its read
// and hands the result up, so a caller stops on false before using the answer. The search goes
// from load case number to load case, to the list head of an owner, to the loads chained from it,
// and kNone at any stage ends it. Nothing is cached here: stored data is fetched anew on each
// call.
constexpr std::int32_t kNone = NONEPT();

std::string trimmed(std::string text) {
  const auto end = text.find_last_not_of(' ');
  // Text that is all blanks has no last non-blank, so it becomes empty.
  text.resize(end == std::string::npos ? 0 : end + 1);
  return text;
}

// Load type codes this command stores (see loads.h).
bool known_code(std::int32_t code) { return code == 1 || code == 3 || code == 4 || code == 5; }

}  // namespace

// --- dialogue ------------------------------------------------------------------------

AltList::AltList(std::int32_t code) {
  BLMNXA(code, static_cast<std::int32_t>(alts.size()), own_default, title, alts, count);
}

bool aborted() { return TRMNAT() != 0; }

bool ask_list(std::int32_t code, std::int32_t& choice, std::int32_t idef) {
  const AltList list(code);
  // Only a negative idef falls back on the list's own default; 0 is passed on as it stands.
  NXTALT(choice, idef < 0 ? list.own_default : idef, list.title, list.alts, list.count);
  return !aborted();
}

bool ask_list_or_int(std::int32_t code, std::int32_t deflt, std::int32_t& choice,
                     std::int32_t& value) {
  const AltList list(code);
  // The integer answer and its default, or the lack of one, must be set before NXTALT reads.
  ALTINT();
  if (deflt >= 1) {
    PUTINT(deflt);
  } else {
    DEFOFF();
  }
  NXTALT(choice, 0, list.title, list.alts, list.count);
  if (aborted()) return false;
  // The integer is fetched only when no alternative was chosen; otherwise value keeps what the
  // caller had in it.
  if (choice == 0) value = GETINT();
  return true;
}

std::string prompt(std::int32_t code) {
  std::string text(80, ' ');
  BLMNXT(code, text);
  return trimmed(std::move(text));
}

std::string prompt_with(std::int32_t code, std::initializer_list<std::string_view> fields) {
  // The template has to be in the message buffer before MSGTXT fills its fields, and MSGGET then
  // takes the finished text back out.
  MSGPUT(prompt(code));
  for (std::string_view field : fields) MSGTXT(field);
  std::string text(80, ' ');
  std::int32_t len = 0;
  MSGGET(text, len);
  return trimmed(std::move(text));
}

bool ask_int(std::string_view text, std::int32_t deflt, bool has_default, std::int32_t& value) {
  if (!has_default) DEFOFF();
  NXTINT(value, deflt, text);
  return !aborted();
}

bool ask_real(std::string_view text, float deflt, bool has_default, float& value) {
  if (!has_default) DEFOFF();
  NXTREA(value, deflt, text);
  return !aborted();
}

void say(std::int32_t code, std::int32_t sev) {
  BLMMSG(code);
  MSGUSE(sev);
}

void say_int(std::int32_t code, std::int32_t value, std::int32_t sev) {
  BLMMSG(code);
  MSGINT(value);
  MSGUSE(sev);
}

bool ask_transformation(std::int32_t& pointer, std::array<float, 9>& axes) {
  const std::string text = prompt(-7023);
  for (;;) {
    std::int32_t number = 0;
    if (!ask_int(text, 0, false, number)) return false;
    GIPTRN(number, pointer);
    // An unknown number leaves the loop running: the refusal is issued and NEWTRY precedes the
    // next question, so only a found transformation or an abort gets out.
    if (pointer != kNone) break;
    say_int(-7018, number, -1);
    NEWTRY(1);
  }
  axes = transformation_axes(pointer);
  return true;
}

// --- coordinates -----------------------------------------------------------------------

void to_global(const std::array<float, 9>& m, float* v) {
  // The product goes to a separate triple because v is still being read while it is formed.
  float out[3];
  // v is a column here. With axes x = (0,1,0), y = (-1,0,0), z = (0,0,1), the local triple (5,2,0)
  // becomes 5x + 2y = (-2,5,0).
  MATMUL(m.data(), v, out, 3, 3, 1);
  std::copy(out, out + 3, v);
}

void to_axes(const std::array<float, 9>& m, float* v) {
  float out[3];
  // v is a row here, so each result is the dot product of v with one axis. This undoes to_global
  // only when the axes are orthonormal: (-2,5,0) gives (5,2,0) again with the axes of the example
  // there.
  MATMUL(v, m.data(), out, 1, 3, 3);
  std::copy(out, out + 3, v);
}

std::array<float, 9> transformation_axes(std::int32_t pointer) {
  std::array<float, 12> values{};
  std::int32_t number = 0;
  GTRNP(pointer, number, values);
  std::array<float, 9> axes{};
  // Only the first nine of the record's twelve values are the axes; the last three are dropped.
  MATCPY(values.data(), axes.data(), 3, 3);
  return axes;
}

// --- stored loads ---------------------------------------------------------------------

std::int32_t owner_head(std::int32_t lcase, std::int32_t kind, std::int32_t owner) {
  std::int32_t lc = kNone;
  GIPLCA(lcase, lc);
  if (lc == kNone) return kNone;
  std::int32_t head = kNone;
  GIPLHH(lc, kind, owner, head);
  return head;
}

std::int32_t find_load(std::int32_t head, std::int32_t code, std::int32_t index, std::int32_t sub) {
  if (head == kNone) return kNone;
  std::int32_t load = kNone;
  for (GIPLDF(head, load); load != kNone; GLODNX(load, load)) {
    std::int32_t key[2] = {0, 0};
    GLODIX(load, 2, key);
    // Tested before the match, so a foreign code met on the way is reported even when another load
    // is sought.
    if (!known_code(key[0])) MSGSYS("LOAD  ");
    if (key[0] != code || key[1] != index) continue;
    if (sub == 0) return load;
    const LoadArrays stored = read_load(load);
    // The first load with this code and index decides: if its second integer differs from sub, the
    // search ends with null and later loads are not tried.
    return stored.ni >= 2 && stored.ints[1] == sub ? load : kNone;
  }
  return kNone;
}

std::int32_t structure_load(std::int32_t lcase, std::int32_t code) {
  std::int32_t lc = kNone;
  GIPLCA(lcase, lc);
  if (lc == kNone) return kNone;
  std::int32_t head = kNone;
  GLCAIP(lc, 51, head);
  if (head == kNone) return kNone;
  std::int32_t load = kNone;
  for (GIPLDF(head, load); load != kNone; GLODNX(load, load)) {
    std::int32_t key[2] = {0, 0};
    GLODIX(load, 2, key);
    if (key[0] == code) return load;
  }
  return kNone;
}

LoadArrays read_load(std::int32_t load) {
  LoadArrays a;
  // The counts go in as the room available and come back as the stored counts, which is why
  // find_load can test ni.
  a.ni = static_cast<std::int32_t>(a.ints.size());
  a.nr = static_cast<std::int32_t>(a.reals.size());
  GLODAR(load, a.ni, a.ints.data(), a.nr, a.reals.data());
  return a;
}

void rewrite_load(std::int32_t load, std::span<const std::int32_t> ints,
                  std::span<const float> reals) {
  // The stored counts first, then the whole arrays, however long they are.
  std::int32_t ni = 0, nr = 0, no_int = 0;
  float no_real = 0.0f;
  // With room for 0 values this call yields just the counts; the two scalars only serve as
  // targets.
  GLODAR(load, ni, &no_int, nr, &no_real);
  std::vector<std::int32_t> iv(static_cast<std::size_t>(ni), 0);
  std::vector<float> rv(static_cast<std::size_t>(nr), 0.0f);
  GLODAR(load, ni, iv.data(), nr, rv.data());
  // The shorter length rules. Two integers given for a stored seven replace the first two and keep
  // the other five; values given beyond the stored count are ignored.
  std::copy_n(ints.begin(), std::min(ints.size(), iv.size()), iv.begin());
  std::copy_n(reals.begin(), std::min(reals.size(), rv.size()), rv.begin());
  PLODAR(load, ni, iv.data(), nr, rv.data());
}

// --- loads and masses --------------------------------------------------------------------

bool weight_ratio(const float* q, const float* q2, const float* g, float tol, float& ratio,
                  std::int32_t& axis) {
  // The first axis looked at fixes the reference and later ones are compared with it. For q =
  // (0,0,-5) and g = (0,0,-10), x and y are skipped and z gives ratio 0.5, axis 2. On false, ratio
  // is left unwritten though axis may already be set.
  bool have = false;
  float reference = 0.0f;
  axis = -1;
  for (std::int32_t j = 0; j < 3; ++j) {
    const bool q2_given = q2 != nullptr && q2[j] != 0.0f;
    if (q[j] == 0.0f && !q2_given && g[j] == 0.0f) continue;
    // A force across gravity cannot be weight, and leaving here also keeps the division below from
    // a zero divisor.
    if (g[j] == 0.0f) return false;
    const float r = q[j] / g[j];
    if (!have && r >= 0.0f) {
      have = true;
      reference = r;
      axis = j;
    }
    // Still no reference means the first ratio was negative, a force against gravity.
    if (!have) return false;
    // With tol 0.01 and reference 0.5, ratios from 0.495 to 0.505 pass; a reference of 0 admits
    // only 0.
    if (r < (1.0f - tol) * reference || r > (1.0f + tol) * reference) return false;
  }
  ratio = reference;
  return true;
}

void add_mass(std::int32_t node, float mass) {
  std::array<float, 6> masses{};
  GNODXR(node, masses);
  // The last three of the six values are written back as read, and repeated calls add up.
  for (std::size_t j = 0; j < 3; ++j) masses[j] = masses[j] + mass;
  PNODXR(node, masses);
}

bool is_selected(std::int32_t kind, std::int32_t owner) {
  std::int32_t tag = 0;
  // Any kind other than 2 is taken as an element.
  if (kind == 2) {
    GNODTG(owner, 1, tag);
  } else {
    GELTG(owner, 1, tag);
  }
  return tag == 1;
}

std::int32_t node_number(std::int32_t node) {
  std::int32_t entry = kNone, number = 0;
  GNODIP(node, 0, 1, entry);
  // Without an entry the number comes from the node record itself, otherwise from the entry.
  if (entry == kNone) {
    GNODID(node, 201, number);
  } else {
    GNPEXT(entry, number);
  }
  return number;
}

std::int32_t element_number(std::int32_t element) {
  std::int32_t number = 0;
  GELIDT(element, 206, number);
  return number;
}

}  // namespace blm::loads
