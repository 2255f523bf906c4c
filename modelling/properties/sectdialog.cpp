// Section input dialogs. Each profile type is a table of questions (prompt,
// stored position, new-mode default, the rules an answer must meet) read by
// one routine; the answers are kept in the dialog's own copy, indexed by
// stored position, and reach the caller's vector only after the last
// answer, so an abort leaves the caller's vector as it was.
#include "modelling/properties/sectdialog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/vocab/vocab.h"
#include "modelling/properties/sectcalc.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"
#include "runtime/util/padtext.h"

namespace blm {

namespace {

// Answers by stored position 1..36 (index 0 unused).
using Answers = std::array<float, 37>;

// The new-mode default of a question.
enum class Default { kNone, kOne, kFrom };

// A condition an answer must meet, and what a refusal says of it: "IT
// MUST BE <MUST>", with the value of BOUND (of the answers before) in
// brackets when there is one.
struct Rule {
  bool (*holds)(const Answers& a, float v) = nullptr;
  std::string_view must;
  float (*bound)(const Answers& a) = nullptr;
};

struct Question {
  std::int32_t prompt;   // prompt code
  std::int32_t pos;      // stored position (25 on)
  Default def;
  std::int32_t from;     // kFrom: the position whose answer is the default
  std::array<Rule, 4> rules;  // all must hold, the first that fails is said
};

constexpr std::int32_t kSfyPrompt = -6715;
constexpr std::int32_t kSfzPrompt = -6716;
constexpr std::int32_t kIllegalValue = -702;
constexpr std::int32_t kNotUnsymmetrical = -703;
constexpr std::int32_t kWebList = -702;

constexpr Rule kPositive{[](const Answers&, float v) { return v > 0.0f; }, "GREATER THAN 0"};
constexpr Rule kNotNegative{[](const Answers&, float v) { return v >= 0.0f; }, "0 OR MORE"};
constexpr Rule kBelowHeight{[](const Answers& a, float v) { return v < a[25]; },
                            "LESS THAN THE HEIGHT", [](const Answers& a) { return a[25]; }};
constexpr Rule kBelowTopFlange{[](const Answers& a, float v) { return v < a[27]; },
                               "LESS THAN THE TOP FLANGE WIDTH", [](const Answers& a) { return a[27]; }};
constexpr Rule kAboveWeb{[](const Answers& a, float v) { return v > a[26]; }, "GREATER THAN THE WEB THICKNESS",
                         [](const Answers& a) { return a[26]; }};

std::string prompt_text(std::int32_t code) {
  std::string text(53, ' ');
  BLMNXT(code, text);
  return text;
}

bool aborted() { return TRMNAT() == 1; }

void refuse(std::int32_t message) {
  BLMMSG(message);
  MSGUSE(-1);
}

// "ILLEGAL INPUT VALUE", the value V given at PROMPT and the rule it
// breaks.
void refuse_value(const std::string& prompt, float v, const Rule& rule, const Answers& a) {
  BLMMSG(kIllegalValue);
  MSGPUT(std::string(pad::trimmed(prompt)) + ": " + std::string(pad::trimmed(exact_real_text(v))));
  std::string must = "IT MUST BE " + std::string(rule.must);
  if (rule.bound != nullptr)
    must += " (" + std::string(pad::trimmed(exact_real_text(rule.bound(a)))) + ")";
  MSGPUT(must);
  MSGUSE(-1);
}

// The first rule of Q that V breaks, or null.
const Rule* broken_rule(const Question& q, const Answers& a, float v) {
  for (const Rule& r : q.rules)
    if (r.holds != nullptr && !r.holds(a, v)) return &r;
  return nullptr;
}

// One value asked until it passes its rules; false after an abort. MODE
// non-zero offers STORED (the caller's value at that position).
bool ask(const Question& q, std::span<const float, 36> stored, std::int32_t mode, Answers& a) {
  const std::string prompt = prompt_text(q.prompt);
  for (;;) {
    float deflt = 0.0f;
    bool has_default = true;
    if (mode != 0) {
      deflt = stored[static_cast<std::size_t>(q.pos - 1)];
    } else if (q.def == Default::kOne) {
      deflt = 1.0f;
    } else if (q.def == Default::kFrom) {
      deflt = a[static_cast<std::size_t>(q.from)];
    } else {
      has_default = false;
    }
    if (!has_default) DEFOFF();
    float v = 0.0f;
    NXTREA(v, deflt, prompt);
    if (aborted()) return false;
    const Rule* broken = broken_rule(q, a, v);
    if (broken == nullptr) {
      a[static_cast<std::size_t>(q.pos)] = v;
      return true;
    }
    refuse_value(prompt, v, *broken, a);
    NEWTRY(1);
  }
}

bool ask_all(std::span<const Question> questions, std::span<const float, 36> stored,
             std::int32_t mode, Answers& a) {
  for (const Question& q : questions)
    if (!ask(q, stored, mode, a)) return false;
  return true;
}

// The web location of a CHANNEL or L into position POS (1.0 POSITIVE, 0.0
// NEGATIVE); false after an abort.
bool ask_web_location(std::int32_t pos, std::span<const float, 36> stored, std::int32_t mode,
                      Answers& a) {
  std::string title(80, ' ');
  std::vector<std::string> alts(2, std::string(40, ' '));
  std::int32_t own = 0, count = 0;
  BLMNXA(kWebList, 2, own, title, alts, count);
  const std::int32_t deflt =
      mode != 0 && stored[static_cast<std::size_t>(pos - 1)] < 0.5f ? 2 : 1;
  std::int32_t choice = 0;
  NXTALT(choice, deflt, title, alts, count);
  if (aborted()) return false;
  a[static_cast<std::size_t>(pos)] = choice == 2 ? 0.0f : 1.0f;
  return true;
}

// Answers the dialog starts from: the caller's values in change mode (so
// that positions not asked keep a defined value), zeros otherwise.
Answers start_answers(std::span<const float, 36> values, std::int32_t mode) {
  Answers a{};
  if (mode != 0)
    for (std::size_t i = 0; i < 36; ++i) a[i + 1] = values[i];
  return a;
}

using Calculator = void (*)(std::span<const float>, std::span<float>);

// Steps 4 and 5 of every profile dialog: the calculator on the dimensions
// (positions 25..LAST), the dimensions stored, zeros behind them.
void finish(const Answers& a, std::int32_t last, Calculator calc, std::span<float, 36> values) {
  const std::span<const float> dims(a.data() + 25, static_cast<std::size_t>(last - 24));
  calc(dims, values);
  for (std::int32_t pos = 25; pos <= 36; ++pos)
    values[static_cast<std::size_t>(pos - 1)] = pos <= last ? a[static_cast<std::size_t>(pos)] : 0.0f;
}

// --- question tables -------------------------------------------------------------

// A shear factor question, its answer stored at POS.
constexpr Question shear_y(std::int32_t pos) { return {kSfyPrompt, pos, Default::kOne, 0, {kPositive}}; }
constexpr Question shear_z(std::int32_t pos) { return {kSfzPrompt, pos, Default::kOne, 0, {kPositive}}; }

constexpr Question kPipe[] = {
    {-6739, 26, Default::kNone, 0, {kPositive}},
    {-6740, 27, Default::kNone, 0,
     {kPositive, Rule{[](const Answers& a, float v) { return 2.0f * v < a[26]; },
                      "LESS THAN HALF THE OUTER DIAMETER",
                      [](const Answers& a) { return a[26] / 2.0f; }}}},
    shear_y(28),
    shear_z(29),
};

constexpr Question kIProfile[] = {
    {-6717, 25, Default::kNone, 0, {kPositive}},
    {-6718, 27, Default::kNone, 0, {kPositive}},
    {-6719, 28, Default::kNone, 0, {kPositive, kBelowHeight}},
    {-6720, 26, Default::kNone, 0,
     {kPositive, kBelowTopFlange}},
    {-6721, 29, Default::kFrom, 27,
     {kAboveWeb}},
    {-6722, 30, Default::kFrom, 28,
     {kPositive, Rule{[](const Answers& a, float v) { return v < a[25] - a[28]; },
                      "LESS THAN THE HEIGHT LESS THE TOP FLANGE THICKNESS",
                      [](const Answers& a) { return a[25] - a[28]; }}}},
    shear_y(31),
    shear_z(32),
};

// UNSYM.-I: the first seven questions, then (after the centred-flanges
// test) the last three.
constexpr Question kUnsymmetricalI[] = {
    {-6717, 25, Default::kNone, 0, {kPositive}},
    {-6718, 27, Default::kNone, 0, {kNotNegative}},
    {-6723, 28, Default::kNone, 0,
     {kBelowTopFlange}},
    {-6719, 29, Default::kNone, 0, {kPositive, kBelowHeight}},
    {-6720, 26, Default::kNone, 0,
     {kPositive,
      Rule{[](const Answers& a, float v) { return v <= a[27]; }, "AT MOST THE TOP FLANGE WIDTH",
           [](const Answers& a) { return a[27]; }},
      Rule{[](const Answers& a, float v) { return v / 2.0f < a[28]; },
           "LESS THAN TWICE THE TOP FLANGE PART ALONG +Y",
           [](const Answers& a) { return 2.0f * a[28]; }},
      Rule{[](const Answers& a, float v) { return v / 2.0f < a[27] - a[28]; },
           "LESS THAN TWICE THE TOP FLANGE PART ALONG -Y",
           [](const Answers& a) { return 2.0f * (a[27] - a[28]); }}}},
    {-6721, 30, Default::kFrom, 27,
     {Rule{[](const Answers& a, float v) { return v >= a[26]; }, "AT LEAST THE WEB THICKNESS",
           [](const Answers& a) { return a[26]; }}}},
    {-6724, 31, Default::kFrom, 28,
     {Rule{[](const Answers& a, float v) { return a[26] / 2.0f <= v; },
           "AT LEAST HALF THE WEB THICKNESS", [](const Answers& a) { return a[26] / 2.0f; }},
      Rule{[](const Answers& a, float v) { return a[26] / 2.0f <= a[30] - v; },
           "AT MOST THE BOTTOM FLANGE WIDTH LESS HALF THE WEB",
           [](const Answers& a) { return a[30] - a[26] / 2.0f; }}}},
    {-6722, 32, Default::kFrom, 29,
     {kPositive, Rule{[](const Answers& a, float v) { return v < a[25] - a[29]; },
                      "LESS THAN THE HEIGHT LESS THE TOP FLANGE THICKNESS",
                      [](const Answers& a) { return a[25] - a[29]; }}}},
    shear_y(33),
    shear_z(34),
};
constexpr std::size_t kUnsymmetricalFirst = 7;

constexpr Question kChannel[] = {
    {-6717, 25, Default::kNone, 0, {kPositive}},
    {-6725, 27, Default::kNone, 0, {kPositive}},
    {-6726, 28, Default::kNone, 0,
     {kPositive, Rule{[](const Answers& a, float v) { return v < a[25] / 2.0f; },
                      "LESS THAN HALF THE HEIGHT", [](const Answers& a) { return a[25] / 2.0f; }}}},
    {-6720, 26, Default::kNone, 0,
     {kPositive, Rule{[](const Answers& a, float v) { return v < a[27]; },
                      "LESS THAN THE FLANGE WIDTH", [](const Answers& a) { return a[27]; }}}},
    shear_y(29),
    shear_z(30),
};

constexpr Question kBox[] = {
    {-6717, 25, Default::kNone, 0, {kPositive}},
    {-6728, 29, Default::kNone, 0, {kPositive}},
    {-6729, 28, Default::kNone, 0, {kPositive, kBelowHeight}},
    {-6730, 26, Default::kNone, 0,
     {kPositive, Rule{[](const Answers& a, float v) { return 2.0f * v < a[29]; },
                      "LESS THAN HALF THE WIDTH OF THE SECTION",
                      [](const Answers& a) { return a[29] / 2.0f; }}}},
    {-6731, 27, Default::kFrom, 28,
     {kPositive, Rule{[](const Answers& a, float v) { return v < a[25] - a[28]; },
                      "LESS THAN THE HEIGHT LESS THE TOP WALL THICKNESS",
                      [](const Answers& a) { return a[25] - a[28]; }}}},
    shear_y(30),
    shear_z(31),
};

constexpr Question kBar[] = {
    {-6717, 25, Default::kNone, 0, {kPositive}},
    {-6734, 26, Default::kNone, 0, {kPositive}},
    {-6735, 27, Default::kNone, 0, {kPositive}},
    shear_y(28),
    shear_z(29),
};

constexpr Question kLProfile[] = {
    {-6717, 25, Default::kNone, 0, {kPositive}},
    {-6720, 26, Default::kNone, 0, {kPositive}},
    {-6725, 27, Default::kNone, 0,
     {kAboveWeb}},
    {-6726, 28, Default::kFrom, 26, {kPositive, kBelowHeight}},
    shear_y(29),
    shear_z(30),
};

constexpr Question kDoubleBottom[] = {
    {-6717, 25, Default::kNone, 0, {kPositive}},
    {-6720, 26, Default::kNone, 0, {kPositive}},
    {-6736, 27, Default::kNone, 0, {kPositive}},
    {-6737, 28, Default::kFrom, 27,
     {kPositive, Rule{[](const Answers& a, float v) { return a[27] + v < a[25]; },
                      "LESS THAN THE HEIGHT LESS THE BOTTOM PLATE THICKNESS",
                      [](const Answers& a) { return a[25] - a[27]; }}}},
    {-6738, 29, Default::kNone, 0,
     {kAboveWeb}},
    shear_y(30),
    shear_z(31),
};

// A profile dialog: its questions, the position of its last dimension, its
// calculator, and the few steps that differ between profiles.
struct Profile {
  std::span<const Question> questions;
  std::int32_t last;
  Calculator calc;
  // Questions after which a restart test runs (0: none) and the test:
  // true when the answers so far must all be given again.
  std::size_t restart_after = 0;
  bool (*restart)(const Answers& a) = nullptr;
  std::int32_t restart_message = 0;
  // Position of the web location (0: none).
  std::int32_t web = 0;
  // Derived positions set before the calculator runs.
  void (*complete)(Answers& a) = nullptr;
};

// The section properties a calculator writes, by their place from value 1.
constexpr std::array<std::string_view, 16> kPropertyNames = {
    "AREA", "IX",    "IY",    "IZ",     "IYZ",    "WXMIN", "WYMIN", "WZMIN",
    "SHARY", "SHARZ", "SHCENY", "SHCENZ", "SY", "SZ", "CY",    "CZ"};

// The first of the computed properties that is no number (NaN or an
// infinity: dimensions legal one by one whose property does not fit the
// 32-bit real), or -1 when all are numbers.
std::int32_t overflowed_property(std::span<const float, 36> values) {
  for (std::size_t i = 0; i < kPropertyNames.size(); ++i)
    if (!std::isfinite(values[i])) return static_cast<std::int32_t>(i);
  return -1;
}

// Asks the profile's values (step 2, with the restart test), the web
// location (step 3), runs the calculator and stores the dimensions
// (steps 4 and 5). Dimensions whose properties overflow are refused,
// naming the first such property, and asked again from the first. STATUS
// 1, or -1 after an abort with VALUES untouched.
void profile(const Profile& p, std::span<float, 36> values, std::int32_t mode,
             std::int32_t& status) {
  status = -1;
  Answers a = start_answers(values, mode);
  const std::size_t split = p.restart != nullptr ? p.restart_after : 0;
  const auto asked = static_cast<std::int32_t>(p.questions.size()) + (p.web != 0 ? 1 : 0);
  for (;;) {
    for (;;) {
      if (!ask_all(p.questions.first(split), values, mode, a)) return;
      if (p.restart == nullptr || !p.restart(a)) break;
      refuse(p.restart_message);
      NEWTRY(static_cast<std::int32_t>(split));
    }
    if (!ask_all(p.questions.subspan(split), values, mode, a)) return;
    if (p.web != 0 && !ask_web_location(p.web, values, mode, a)) return;
    if (p.complete != nullptr) p.complete(a);
    std::array<float, 36> result{};
    std::copy(values.begin(), values.end(), result.begin());
    finish(a, p.last, p.calc, result);
    const std::int32_t bad = overflowed_property(result);
    if (bad < 0) {
      std::copy(result.begin(), result.end(), values.begin());
      status = 1;
      return;
    }
    MSGPUT(std::string(kPropertyNames[static_cast<std::size_t>(bad)]) +
           " OF THESE DIMENSIONS OVERFLOWS THE 32-BIT REAL");
    MSGPUT("THE SECTION IS NOT MADE: GIVE ITS DIMENSIONS AGAIN");
    MSGUSE(-1);
    NEWTRY(asked);
  }
}

const Profile kPipeProfile = {kPipe, 29, SCTPIP, 0, nullptr, 0, 0,
                              // value 25: the inner diameter
                              [](Answers& a) { a[25] = a[26] - 2.0f * a[27]; }};
const Profile kIProfileDialog = {kIProfile, 32, SCTIOR};
// Both flanges centred on the web is a plain I: asked again from the height.
const Profile kUnsymmetricalIProfile = {
    kUnsymmetricalI, 34, SCTUSI, kUnsymmetricalFirst,
    [](const Answers& a) { return a[28] == a[27] / 2.0f && a[31] == a[30] / 2.0f; },
    kNotUnsymmetrical};
const Profile kChannelProfile = {kChannel, 32, SCTCHN, 0, nullptr, 0, 32,
                                 [](Answers& a) { a[31] = 0.0f; }};
const Profile kBoxProfile = {kBox, 31, SCTBOX};
const Profile kBarProfile = {kBar, 29, SCTBAR};
const Profile kLProfileDialog = {kLProfile, 31, SCTLSC, 0, nullptr, 0, 31};
const Profile kDoubleBottomProfile = {kDoubleBottom, 31, SCTDOB};

// GENERAL: value i asked with prompt -(6700 + i), held to the rule of its
// kind (none: any value).
constexpr Rule kAny{};
constexpr std::array<Rule, 14> kGeneralRules = {
    kPositive,    kPositive,    kPositive, kPositive, kAny,         kNotNegative, kNotNegative,
    kNotNegative, kNotNegative, kNotNegative, kAny,   kAny,         kNotNegative, kNotNegative};

// sqrt(IY IZ): in 32-bit steps while IY IZ is a normal float, else in
// double (the moments of a huge section have a product beyond the float).
float principal_bound(float iy, float iz) {
  const float product = iy * iz;
  if (std::isnormal(product)) return std::sqrt(product);
  return round_to_float(std::sqrt(static_cast<double>(iy) * iz));
}

}  // namespace

void GENINP(std::span<float, 36> values, std::int32_t mode, std::int32_t& status) {
  status = 1;
  const Answers none{};
  for (std::size_t i = 0; i < kGeneralRules.size(); ++i) {
    const std::string prompt = prompt_text(-(6701 + static_cast<std::int32_t>(i)));
    const Rule& rule = kGeneralRules[i];
    float v = 0.0f;
    for (;;) {
      if (mode == 0) DEFOFF();
      NXTREA(v, mode != 0 ? values[i] : 0.0f, prompt);
      if (aborted()) {
        status = -1;
        return;
      }
      if (rule.holds == nullptr || rule.holds(none, v)) break;
      refuse_value(prompt, v, rule, none);
      NEWTRY(1);
    }
    values[i] = v;
    // A product of inertia this large leaves no positive principal moments.
    if (i == 4 && std::fabs(v) >= principal_bound(values[2], values[3])) {
      BLMMSG(-745);
      MSGUSE(1);
    }
  }
}

void PIPINP(std::span<float, 36> values, std::int32_t mode, std::int32_t& status) {
  profile(kPipeProfile, values, mode, status);
}

void IORINP(std::span<float, 36> values, std::int32_t mode, std::int32_t& status) {
  profile(kIProfileDialog, values, mode, status);
}

void USIINP(std::span<float, 36> values, std::int32_t mode, std::int32_t& status) {
  profile(kUnsymmetricalIProfile, values, mode, status);
}

void CHNINP(std::span<float, 36> values, std::int32_t mode, std::int32_t& status) {
  profile(kChannelProfile, values, mode, status);
}

void BOXINP(std::span<float, 36> values, std::int32_t mode, std::int32_t& status) {
  profile(kBoxProfile, values, mode, status);
}

void BARINP(std::span<float, 36> values, std::int32_t mode, std::int32_t& status) {
  profile(kBarProfile, values, mode, status);
}

void LSCINP(std::span<float, 36> values, std::int32_t mode, std::int32_t& status) {
  profile(kLProfileDialog, values, mode, status);
}

void DOBINP(std::span<float, 36> values, std::int32_t mode, std::int32_t& status) {
  profile(kDoubleBottomProfile, values, mode, status);
}

}  // namespace blm
