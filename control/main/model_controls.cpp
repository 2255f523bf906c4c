// The control values a model file keeps, in two arrays of its header record,
// by slot (see modelfile.h): written whole from the run's settings, read
// back whole at an opening, and checked before any of them is taken over.
// A value the program cannot have written comes from a damaged file, which
// ends the run with the file untouched.
//
// Invariants: at every save point the slots hold the settings as they then
// stand (keep_control_values, from save_point), so that a rollback gives
// back the settings of the model it gives back. The two counts in integer
// slots 1 and 2 are the opening's and the close's (model_save.cpp), never
// written here except as zeros in a new file: a save point keeps them.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "control/main/ctlcodes.h"
#include "control/main/ctlvalues.h"
#include "control/main/modelfile_state.h"
#include "control/main/program_seam.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "runtime/messages/messages.h"

namespace blm::mf {

namespace {

// The control values of a reopened model must be ones the program can have
// written: counts, modes, colours, tolerances, gaps and sizes outside what
// they can be come from a damaged file, which ends the run untouched.
constexpr std::int32_t kMaxCount = 1000000000;
constexpr std::int32_t kLogicalColours = 128;
constexpr float kHuge = 3.0e38f;
constexpr float kSmallest = 1.0e-37f;

struct ControlValueCheck {
  [[noreturn]] static void damaged(std::string_view kind, std::int32_t slot, std::int32_t word) {
    MSGPUT("CONTROL VALUE OF THE MODEL FILE OUT OF RANGE: $$$$$$$ SLOT $$$, WORD $$$$$$$$$$$");
    MSGTXT(kind);
    MSGINT(slot);
    MSGINT(word);
    damaged_file("OPNMOD", -12);
  }
  void integer(std::int32_t slot, std::int32_t value, std::int32_t low, std::int32_t high) const {
    if (value < low || value > high) damaged("INTEGER", slot, value);
  }
  void choice(std::int32_t slot, std::int32_t value, std::initializer_list<std::int32_t> allowed) const {
    for (std::int32_t a : allowed)
      if (value == a) return;
    damaged("INTEGER", slot, value);
  }
  // A finite value from LOW (at least) up to HIGH (below it).
  void real(std::int32_t slot, float value, float low, float high = kHuge) const {
    if (!std::isfinite(value) || value < low || value >= high)
      damaged("REAL", slot, std::bit_cast<std::int32_t>(value));
  }
};

// Integer items kept in slots 35 to 39, and real items with their slots.
constexpr std::array<std::int32_t, 5> kSavedIntegers = {ctl::kDefaultSection, ctl::kDefaultMaterial,
                                                        ctl::kNumbering, ctl::kLinearDependencyMode,
                                                        ctl::kNextFreeNumbers};
constexpr std::array<std::int32_t, 4> kToleranceItems = {
    ctl::kCoordinateTolerance, ctl::kUnitVectorTolerance, ctl::kFootprintTolerance,
    ctl::kAngleTolerance};
constexpr std::array<std::int32_t, 5> kGapItems = {
    ctl::kZeroGap, ctl::kLegalGap, ctl::kGapDisplayLimit, ctl::kModelKeptReal, ctl::kTubeTolerance};
constexpr std::array<std::int32_t, 4> kCanStubItems = {ctl::kCanLengthFactor, ctl::kMinCanLength,
                                                       ctl::kStubLengthFactor, ctl::kMinStubLength};
// Real items that follow picture reals 1, 8, 9, 10 and 11.
constexpr std::array<std::array<std::int32_t, 2>, 5> kPictureSizes = {
    {{1, ctl::kNodeSymbolSize},
     {8, ctl::kNodeNumberSize},
     {9, ctl::kElementNumberSize},
     {10, ctl::kSectionNumberSize},
     {11, ctl::kMaterialNumberSize}}};

}  // namespace

// The current display device named in message -609, when the picture
// module can name one.
void report_device() {
  std::vector<std::string> name = {std::string(30, ' ')};
  std::vector<std::int32_t> code = {0};
  std::int32_t count = 0;
  std::int32_t status = 0;
  program_seam().DEVLST("DISPLAY-DEFAULT", name, code, 1, count, status);
  if (status != 0 || count < 1) return;
  BLMMSG(-609);
  MSGTXT(trimmed(name[0]));
  MSGUSE(0);
}

// Every control value a model file keeps, except the two counts, into its
// slots: what SAVCTL writes at the end of a run, a new file receives at
// its opening and every save point carries where it changed.
void write_control_values(SlotWriter& w) {
  w.integer(3, int_item(ctl::kElementLoadDistance));
  w.integer(4, int_item(ctl::kModelKeptInteger));
  w.integer(5, int_item(ctl::kWriteMode));
  w.integer(6, program_seam().IGDEV());
  for (std::int32_t i = 0; i < 25; ++i) w.integer(10 + i, picture().ints[static_cast<std::size_t>(i)]);
  for (std::size_t i = 0; i < kSavedIntegers.size(); ++i)
    w.integer(35 + static_cast<std::int32_t>(i), int_item(kSavedIntegers[i]));
  for (std::size_t i = 0; i < kToleranceItems.size(); ++i)
    w.real(1 + static_cast<std::int32_t>(i), real_item(kToleranceItems[i]));
  for (std::int32_t i = 0; i < 25; ++i) w.real(5 + i, picture().reals[static_cast<std::size_t>(i)]);
  for (std::size_t i = 0; i < kGapItems.size(); ++i)
    w.real(30 + static_cast<std::int32_t>(i), real_item(kGapItems[i]));
  for (std::size_t i = 0; i < kCanStubItems.size(); ++i)
    w.real(35 + static_cast<std::int32_t>(i), real_item(kCanStubItems[i]));
}


std::int32_t keep_control_values() {
  SlotWriter w;
  w.changed_only = true;
  write_control_values(w);
  return w.status;
}

// A new model: counts 0, no default section or material, manual numbering,
// the picture sizes taken from the real items, then every control value.
std::int32_t start_control_values() {
  const std::int32_t none = NONEPT();
  PUTI(ctl::kDefaultSection, none);
  PUTI(ctl::kDefaultMaterial, none);
  PUTI(ctl::kNumbering, 1);
  for (const auto& [picture_real, item] : kPictureSizes)
    picture().reals[static_cast<std::size_t>(picture_real - 1)] = real_item(item);
  SlotWriter w;
  w.integer(1, 0);
  w.integer(2, 0);
  write_control_values(w);
  return w.status;
}

namespace {

// An old model's control values as its file holds them.
struct ControlValues {
  std::int32_t open_count = 0, windup_count = 0;
  std::int32_t items[3] = {};
  std::int32_t device = 0;
  std::array<std::int32_t, 25> ints{};
  std::array<std::int32_t, 5> saved{};
  std::array<float, 4> tolerances{};
  std::array<float, 25> reals{};
  std::array<float, 5> gaps{};
  std::array<float, 4> can_stub{};
};

// Every slot read and checked: a value the program cannot have written
// ends the run as damage. 0 or the status of a slot that could not be read.
std::int32_t read_control_values(ControlValues& v) {
  SlotReader r;
  v.open_count = r.integer(1);
  v.windup_count = r.integer(2);
  for (std::int32_t i = 0; i < 3; ++i) v.items[i] = r.integer(3 + i);
  v.device = r.integer(6);
  for (std::int32_t i = 0; i < 25; ++i) v.ints[static_cast<std::size_t>(i)] = r.integer(10 + i);
  for (std::size_t i = 0; i < v.saved.size(); ++i) v.saved[i] = r.integer(35 + static_cast<std::int32_t>(i));
  for (std::size_t i = 0; i < 4; ++i) v.tolerances[i] = r.real(1 + static_cast<std::int32_t>(i));
  for (std::int32_t i = 0; i < 25; ++i) v.reals[static_cast<std::size_t>(i)] = r.real(5 + i);
  for (std::size_t i = 0; i < 5; ++i) v.gaps[i] = r.real(30 + static_cast<std::int32_t>(i));
  for (std::size_t i = 0; i < 4; ++i) v.can_stub[i] = r.real(35 + static_cast<std::int32_t>(i));
  if (r.status != 0) return r.status;
  ControlValueCheck check;
  check.integer(1, v.open_count, 0, kMaxCount);
  check.integer(2, v.windup_count, 0, kMaxCount);
  check.choice(3, v.items[0], {0, 1});
  check.choice(5, v.items[2], {0, 2});
  for (std::int32_t i = 0; i < 25; ++i) check.integer(10 + i, v.ints[static_cast<std::size_t>(i)], 0, kLogicalColours - 1);
  check.choice(37, v.saved[2], {1, 2});
  check.choice(38, v.saved[3], {0, 1});
  check.choice(39, v.saved[4], {0, 1});
  check.real(1, v.tolerances[0], 0.0f);
  check.real(2, v.tolerances[1], 0.0f, 0.5f);
  check.real(3, v.tolerances[2], 0.0f);
  check.real(4, v.tolerances[3], 0.0f, 45.0f);
  for (std::int32_t i = 0; i < 25; ++i) {
    const bool size = (i >= 0 && i <= 3) || (i >= 6 && i <= 12);
    check.real(5 + i, v.reals[static_cast<std::size_t>(i)], size ? 0.0f : -kHuge);
  }
  check.real(30, v.gaps[0], kSmallest);
  check.real(31, v.gaps[1], 0.0f);
  check.real(32, v.gaps[2], 0.0f);
  check.real(34, v.gaps[4], 0.0f);
  for (std::size_t i = 0; i < 4; ++i) check.real(35 + static_cast<std::int32_t>(i), v.can_stub[i], 0.0f);
  return 0;
}

}  // namespace

std::int32_t check_control_values(std::int32_t& default_section, std::int32_t& default_material) {
  ControlValues v;
  if (const std::int32_t status = read_control_values(v); status != 0) return status;
  default_section = v.saved[0];
  default_material = v.saved[1];
  return 0;
}

// An old model's control values read, checked and taken over, the device
// named; OPEN_COUNT and WINDUP_COUNT out. 0 or the failing status, with
// nothing taken over unless every slot could be read.
std::int32_t restore_control_values(std::int32_t& open_count, std::int32_t& windup_count) {
  ControlValues v;
  if (const std::int32_t status = read_control_values(v); status != 0) return status;
  open_count = v.open_count;
  windup_count = v.windup_count;
  const auto& items = v.items;
  const std::int32_t device = v.device;
  const auto& ints = v.ints;
  const auto& saved = v.saved;
  const auto& tolerances = v.tolerances;
  const auto& reals = v.reals;
  const auto& gaps = v.gaps;
  const auto& can_stub = v.can_stub;

  // Nothing is taken over unless every slot could be read.
  PUTI(ctl::kElementLoadDistance, items[0]);
  PUTI(ctl::kModelKeptInteger, items[1]);
  PUTI(ctl::kWriteMode, items[2]);
  if (state().first_opening == 0) {
    program_seam().ACTDEV(device);
  } else {
    std::int32_t status = 0;
    PDBVDT(program_seam().IGDEV(), 6, 0.0f, 0, status);
    if (status != 0) return status;
  }
  report_device();
  picture().ints = ints;
  for (std::size_t i = 0; i < saved.size(); ++i) PUTI(kSavedIntegers[i], saved[i]);
  for (std::size_t i = 0; i < 4; ++i) PUTR(kToleranceItems[i], tolerances[i]);
  picture().reals = reals;
  for (std::size_t i = 0; i < 5; ++i) PUTR(kGapItems[i], gaps[i]);
  for (std::size_t i = 0; i < 4; ++i) PUTR(kCanStubItems[i], can_stub[i]);
  for (const auto& [picture_real, item] : kPictureSizes)
    PUTR(item, picture().reals[static_cast<std::size_t>(picture_real - 1)]);
  return 0;
}

}  // namespace blm::mf
