// The control parameter block. Every coded item is a row of one of three
// tables below (code, default, whether the writers may change it); the six
// accessors find the row by its exact code and refuse any code that has no
// row with the system error named after the accessor. Storage is indexed by
// code, so an item can only be reached through its own row.
#include "control/main/ctlblock.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>
#include <string_view>

#include "control/main/ctlcodes.h"
#include "control/vocab/vocab.h"
#include "runtime/callif/callif.h"
#include "runtime/messages/messages.h"
#include "runtime/util/seam.h"

namespace blm {
namespace {

// How CTLDEF treats an integer item.
enum class IntDefault { Value, DisplayDevice, Kept };

struct IntItem {
  std::int32_t code;
  std::int32_t deflt;
  bool writable;
  IntDefault how = IntDefault::Value;
};

struct RealItem {
  std::int32_t code;
  float deflt;
};

// How CTLDEF treats a character item.
enum class CharDefault { Value, ProgramVersion, ProgramDate };

struct CharItem {
  std::int32_t code;
  std::int32_t length;
  std::string_view deflt;
  bool writable;
  CharDefault how = CharDefault::Value;
};

constexpr bool W = true;   // PUTx may change the item
constexpr bool R = false;  // read only

constexpr std::array kIntItems = std::to_array<IntItem>({
    {101, 5, R}, {102, 6, R}, {103, 4, R}, {104, 8, R}, {105, 9, R}, {106, 10, R},
    {107, 11, R}, {108, 12, W}, {109, -1, R}, {110, 0, W, IntDefault::DisplayDevice},
    {111, 13, W}, {113, 5, R}, {114, 4, R}, {115, 2, R}, {117, 10, R},
    {ctl::kLargestNumber, ctl::kLargestNumberValue, R}, {119, -1, R}, {120, 14, R},
    {125, 4, R}, {126, 4, R}, {127, 4, R}, {128, 4, R}, {129, 4, R}, {130, 8, R},
    {131, 1, R}, {132, 1, R}, {133, 16384, R}, {134, 66001, R},
    {137, 24, W}, {138, 79, W}, {139, 60, W}, {140, 131, W}, {141, 0, W}, {142, 1, W},
    {143, 1, W}, {144, 5, W}, {145, 1, W}, {146, 0, W}, {147, 0, W}, {148, 0, W},
    {149, 0, W}, {150, 1, W}, {151, 1, W}, {152, 0, W}, {153, -33, W}, {154, -44, W},
    {155, 0, W}, {156, 15, W}, {157, 0, W}, {158, 0, W},
    {159, 0, W, IntDefault::Kept}, {160, 0, W, IntDefault::Kept},
    {161, 0, W, IntDefault::Kept}, {162, 0, W, IntDefault::Kept},
    {163, 2, W}, {164, 0, W}, {165, 0, W}, {166, 0, W}, {167, 0, W}, {168, 0, W},
    {169, 1, W}, {170, 0, W}, {171, 0, W},
});

constexpr std::array kRealItems = std::to_array<RealItem>({
    {201, 0.1f}, {202, 0.001f}, {203, 0.001f}, {204, 0.001f},
    {209, 1.0f}, {210, 1.0f}, {211, 1.5f}, {212, 2.0f}, {213, 7.5f}, {214, 10.0f},
    {215, 20.0f}, {216, 2.0f}, {217, 2.0f}, {218, 2.0f}, {219, 10.0f}, {220, 5.0f},
    {221, 0.00051f}, {222, 0.051f}, {223, 0.102f}, {224, 1.0E-36f}, {225, 0.04f},
    {226, 4.0f}, {227, 15.0f}, {228, 0.25f}, {229, 0.3f}, {230, 1.0f}, {231, 0.6f},
    {232, 0.0f}, {233, 0.0f},
});

constexpr std::array kCharItems = std::to_array<CharItem>({
    {1, 8, "BELMOKAR", W}, {2, 20, "VAX/VMS", W}, {3, 40, "KUVRA:", R},
    {4, 40, "", W}, {5, 40, "BELMOKAR", W}, {6, 40, "PRINT", W}, {7, 40, "T", W},
    {8, 40, "BELMOKAR", W}, {9, 40, "BELMOKAR", W}, {10, 40, "BELMOKAR", W},
    {12, 11, "FORMATTED", W}, {13, 10, ".LIS", W}, {14, 10, ".FEM", W},
    {15, 10, ".MOD", W}, {16, 10, ".BAC", W}, {17, 10, ".JNL", W}, {18, 10, "****", R},
    {19, 10, ".MSG", R}, {20, 10, ".INI", W},
    {25, 7, "", W, CharDefault::ProgramVersion}, {26, 11, "", W, CharDefault::ProgramDate},
    {28, 1, "F", W}, {31, 24, "", W}, {32, 24, "", W}, {33, 24, "", W}, {34, 24, "", W},
    {35, 40, "", W}, {36, 40, "BELMOKAR", W}, {37, 10, ".PLO", W},
    {91, 8, "KUVRA", W}, {92, 6, "QY5048", W},
});

constexpr std::int32_t kIntBase = 101;
constexpr std::int32_t kRealBase = 201;

// The block, in its order: reals, command state area, integers, texts.
struct ControlBlock {
  std::array<float, 33> reals{};
  CommandState command;
  std::array<std::int32_t, 71> ints{};
  std::array<std::string, 93> chars{};  // by code; codes without a row unused
  std::int32_t (*display_default)() = nullptr;
  // Moves with every change of an item's value (control_block_changes).
  std::uint64_t changes = 0;
};

ControlBlock& block() {
  static ControlBlock b;
  return b;
}

template <class Row, std::size_t N>
const Row* find_item(const std::array<Row, N>& table, std::int32_t code) {
  auto it = std::find_if(table.begin(), table.end(), [code](const Row& r) { return r.code == code; });
  return it != table.end() ? &*it : nullptr;
}

// Message -1 with the item kind and the code, then the system error named
// after the accessor.
[[noreturn]] void illegal_code(std::string_view kind, std::int32_t code, std::string_view routine) {
  BLMMSG(-1);
  MSGTXT(kind);
  MSGINT(code);
  MSGSYS(routine);
}

const IntItem& int_item(std::int32_t code, bool writing, std::string_view routine) {
  const IntItem* item = find_item(kIntItems, code);
  if (item == nullptr || (writing && !item->writable)) illegal_code("LINT", code, routine);
  return *item;
}

const RealItem& real_item(std::int32_t code, std::string_view routine) {
  const RealItem* item = find_item(kRealItems, code);
  if (item == nullptr) illegal_code("LREA", code, routine);
  return *item;
}

const CharItem& char_item(std::int32_t code, bool writing, std::string_view routine) {
  const CharItem* item = find_item(kCharItems, code);
  if (item == nullptr || (writing && !item->writable)) illegal_code("LSTR", code, routine);
  return *item;
}

std::int32_t& int_slot(const IntItem& item) {
  return block().ints[static_cast<std::size_t>(item.code - kIntBase)];
}
float& real_slot(const RealItem& item) {
  return block().reals[static_cast<std::size_t>(item.code - kRealBase)];
}
std::string& char_slot(const CharItem& item) {
  return block().chars[static_cast<std::size_t>(item.code)];
}

// TEXT cut or blank-padded to N characters.
std::string fitted(std::string_view text, std::size_t n) {
  std::string s(text.substr(0, n));
  s.resize(n, ' ');
  return s;
}

void getc_for_seam(std::int32_t code, std::string& text, std::int32_t length) {
  text.assign(static_cast<std::size_t>(std::max(length, 0)), ' ');
  GETC(code, text);
}

}  // namespace

CommandState& command_state() { return block().command; }

void GETI(std::int32_t CODE, std::int32_t& VALUE) { VALUE = int_slot(int_item(CODE, false, "GETI")); }

void GETR(std::int32_t CODE, float& VALUE) { VALUE = real_slot(real_item(CODE, "GETR")); }

void GETC(std::int32_t CODE, std::string& TEXT) {
  const std::size_t n = TEXT.size();
  TEXT = fitted(char_slot(char_item(CODE, false, "GETC")), n);
}

void PUTI(std::int32_t CODE, std::int32_t VALUE) {
  std::int32_t& slot = int_slot(int_item(CODE, true, "PUTI"));
  if (slot == VALUE) return;
  slot = VALUE;
  ++block().changes;
}

void PUTR(std::int32_t CODE, float VALUE) {
  float& slot = real_slot(real_item(CODE, "PUTR"));
  if (std::bit_cast<std::uint32_t>(slot) == std::bit_cast<std::uint32_t>(VALUE)) return;
  slot = VALUE;
  ++block().changes;
}

void PUTC(std::int32_t CODE, std::string_view TEXT) {
  const CharItem& item = char_item(CODE, true, "PUTC");
  std::string text = fitted(TEXT, static_cast<std::size_t>(item.length));
  if (char_slot(item) == text) return;
  char_slot(item) = std::move(text);
  ++block().changes;
}

std::uint64_t control_block_changes() { return block().changes; }

float CORTOL() {
  float v = 0.0f;
  GETR(ctl::kCoordinateTolerance, v);
  return v;
}

float CTLR25() {
  float v = 0.0f;
  GETR(ctl::kTubeTolerance, v);
  return v;
}

void CTLDEF() {
  ControlBlock& b = block();
  ++b.changes;
  // 1. Character items; the program's version and date come from the
  // identification routine registered first.
  for (const CharItem& item : kCharItems) {
    std::string text(static_cast<std::size_t>(item.length), ' ');
    switch (item.how) {
      case CharDefault::Value: text = fitted(item.deflt, text.size()); break;
      case CharDefault::ProgramVersion: GETVRS("VERSION_0", "VERSION", text); break;
      case CharDefault::ProgramDate: GETVRS("VERSION_0", "DATE", text); break;
    }
    char_slot(item) = text;
  }
  // 2. Integer items 101 to 120, the display device asked of the picture
  // module; 3. the other integer items except the kept ones.
  for (const IntItem& item : kIntItems) {
    if (item.how == IntDefault::Kept) continue;
    int_slot(item) = item.deflt;
    if (item.how == IntDefault::DisplayDevice && b.display_default != nullptr)
      int_slot(item) = b.display_default();
  }
  for (const RealItem& item : kRealItems) real_slot(item) = item.deflt;

  CommandState& c = b.command;
  c.soil_base = 800000;
  c.number_offset = 900000;
  c.next_node = 1;
  c.next_element = 1;
  c.last_node[0] = c.last_node[1] = c.last_node[2] = 0.0f;
  c.next_material = 1;
  c.next_section = 1;
  c.next_transformation = 1;
  c.load_case = 1;
  c.print_file_started = 0;

  ControlSeam hooks;
  hooks.CORTOL = &CORTOL;
  hooks.GETC = &getc_for_seam;
  install_control_seam(hooks);
}

struct ControlBlockCopy {
  ControlBlock block;
};

std::shared_ptr<const ControlBlockCopy> copy_control_block() {
  return std::make_shared<const ControlBlockCopy>(ControlBlockCopy{block()});
}

void restore_control_block(const ControlBlockCopy& copy) {
  // The count only moves on: a copy taken earlier must not bring back a
  // count already seen.
  const std::uint64_t changes = block().changes;
  block() = copy.block;
  block().changes = changes + 1;
}

void set_display_default_hook(std::int32_t (*hook)()) { block().display_default = hook; }

}  // namespace blm
