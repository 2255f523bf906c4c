// Section records of the interface file and the name records of sections,
// materials and sets.
//
// A section stores its beam properties as parameters 1..14 (AREA .. SZ),
// further properties as 15..24 and the dimensions of its kind from 25 on,
// 23 + n parameters in all for a kind whose record holds n values; a
// thickness section stores the thickness alone.
#include "exchange/writer/section_records.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "exchange/writer/writer_frame.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

// Writes each section as the record of its kind, followed for most kinds by a general beam record
// and a name record, and writes single name records on request. WSECT reads a section's parameters
// into a local array, uses the table of kinds for the record name and length, and calls WTDNAM for
// the name. WTDNAM finds the name through the item's number, or through the text itself for sets,
// and adds the description lines linked to it. Both share the caller's values buffer, refilled
// before every write, and pass failures back in status.
struct SectionKind {
  const char* record;
  std::int32_t values;  // n: the section number and n - 1 dimensions
};

// Kinds 1..11.
constexpr std::array<SectionKind, 11> kKinds = {{
    {"GBEAMG", 16},
    {"GPIPE", 6},
    {"GIORH", 9},
    {"GUSYI", 11},
    {"GCHAN", 9},
    {"GBOX", 8},
    {"GBARM", 6},
    {"GELTH", 2},
    {"GTONP", 8},
    {"GLSEC", 8},
    {"GDOBO", 8},
}};

constexpr std::int32_t kThickness = 8;

// The parameters (from 1) written as dimensions, for the kinds whose
// dimensions do not go out in stored order.
constexpr std::array<std::int32_t, 5> kBarOrder = {25, 27, 26, 28, 29};
// Parameters 27 and 29 change places here. An order list must hold one entry fewer than its kind
// has values, since the section number takes the first place.
constexpr std::array<std::int32_t, 7> kDoubleBottomOrder = {25, 26, 29, 28, 27, 30, 31};

float as_real(std::int32_t value) { return static_cast<float>(value); }

// True when some basic element refers to SECTION at one of its nodes.
bool section_in_use(std::int32_t section) {
  // Compares pointers, not section numbers, and may read every node of every basic element, so it
  // is costly on a large model.
  std::int32_t elements = 0;
  NUMEL(elements);
  for (std::int32_t e = 1; e <= elements; ++e) {
    std::int32_t element = NONEPT(), kind = 0, nodes = 0;
    GSQEL(e, element);
    if (element == NONEPT()) continue;
    GELIDT(element, 203, kind);
    if (kind != 2) continue;
    GELIDT(element, 209, nodes);
    for (std::int32_t k = 1; k <= nodes; ++k) {
      std::int32_t reference = NONEPT();
      GELIP(element, k, 8, reference);
      if (reference == section) return true;
      // An empty reference at node 1 does not end the search, as node 2 may still hold one; from
      // node 2 on, the first empty reference does.
      if (reference == NONEPT() && k > 1) break;  // one section for the whole element
    }
  }
  return false;
}

}  // namespace

void WSECT(std::span<float> values, std::int32_t length, std::int32_t unit, std::int32_t form,
           std::string_view program, std::int32_t program_length, std::int32_t& cards,
           std::int32_t& status) {
  std::int32_t count = 0;
  NUMSCT(count);
  bool thickness_reported = false;
  std::vector<std::string> texts(5, std::string(64, ' '));
  for (std::int32_t s = 1; s <= count; ++s) {
    // Asked once per section; a non-zero answer ends the writing between two sections and leaves
    // status as it was.
    if (TRMNAT() != 0) return;
    std::int32_t pointer = NONEPT();
    GSQSCT(s, pointer);
    if (pointer == NONEPT()) continue;
    std::array<float, 64> p{};
    // stored goes in as the room in p and comes back as the number of parameters, which the checks
    // below compare with the kind.
    std::int32_t number = 0, kind = 0, extra = 0, stored = static_cast<std::int32_t>(p.size());
    GSCTP(pointer, number, kind, extra, p.data(), stored);
    // The kind must be checked before it is used, less one, as the index into kKinds.
    if (kind < 1 || kind > static_cast<std::int32_t>(kKinds.size())) MSGSYS("WSECT");
    const SectionKind& k = kKinds[static_cast<std::size_t>(kind - 1)];
    auto param = [&p](std::int32_t i) { return p[static_cast<std::size_t>(i - 1)]; };

    if (kind == kThickness) {
      if (stored != 1) MSGSYS("WSECT");
      values[0] = as_real(number);
      values[1] = param(1);
      if (!write_record(k.record, values, 2, {}, unit, form, cards, status)) return;
      // The record has already gone out, so this only adds a message, at most once per call. The
      // search through the elements stands last so that it runs only for a thickness of zero or
      // less that has not yet been reported.
      if (param(1) <= 0.0f && !thickness_reported && section_in_use(pointer)) {
        thickness_reported = true;
        WRIMSG(-40);
        MSGUSE(1);
      }
      continue;
    }

    if (kind != 1) {
      if (stored != 23 + k.values) MSGSYS("WSECT");
      values[0] = as_real(number);
      for (std::int32_t i = 1; i < k.values; ++i) {
        // Dimension i is parameter 24 + i unless an order list says otherwise. A pipe has 6
        // values, so it needs 29 stored parameters and sends 25 to 29; for kind 7 the second
        // dimension comes from 27 and the third from 26.
        std::int32_t from = 24 + i;
        if (kind == 7) from = kBarOrder[static_cast<std::size_t>(i - 1)];
        if (kind == 11) from = kDoubleBottomOrder[static_cast<std::size_t>(i - 1)];
        values[static_cast<std::size_t>(i)] = param(from);
      }
      if (!write_record(k.record, values, k.values, {}, unit, form, cards, status)) return;
    }

    // Reached by every kind but thickness. Number, a zero and parameters 1 to 14 make the 16
    // values, so the caller's buffer must hold at least 16. For kind 1 this is the section's only
    // record.
    values[0] = as_real(number);
    values[1] = 0.0f;
    for (std::int32_t i = 1; i <= 14; ++i) values[static_cast<std::size_t>(i + 1)] = param(i);
    if (!write_record("GBEAMG", values, 16, {}, unit, form, cards, status)) return;

    if (kind != 1) {
      std::int32_t name_length = 0;
      WTDNAM(0, program, program_length, texts, 64, name_length, number, 30, values, length,
             unit, form, cards, status);
      // WTDNAM returns nothing, so a failed name record shows only in status, which must therefore
      // be 0 when WSECT is called.
      if (status != 0) return;
    }
  }
}

void WTDNAM(std::int32_t super, std::string_view program, std::int32_t program_length,
            std::span<std::string> texts, std::int32_t text_length, std::int32_t& name_length,
            std::int32_t number, std::int32_t type, std::span<float> values,
            std::int32_t length, std::int32_t unit, std::int32_t form, std::int32_t& cards,
            std::int32_t& status) {
  (void)super;
  (void)program;
  (void)program_length;
  (void)length;
  const char* record = nullptr;
  std::int32_t name = NONEPT();
  switch (type) {
    case 30:
    case 40: {
      record = type == 30 ? "TDSECT" : "TDMATER";
      std::int32_t item = NONEPT();
      if (type == 30) {
        GIPSCT(number, item);
      } else {
        GIPMAT(number, item);
      }
      // An item or name that is not found is no error: nothing is written and status stays as it
      // was.
      if (item == NONEPT()) return;
      if (type == 30) {
        GSCTIP(item, 115, name);
      } else {
        GMATIP(item, 115, name);
      }
      break;
    }
    case 170: {
      record = "TDSETNAM";
      std::int32_t k = 0;
      // For a set the name is looked up by the text in texts[0], so this must come before the
      // lines are blanked below.
      if (!texts.empty()) GPENAM(texts[0], name_length, name, k);
      break;
    }
    default:
      MSGPUT("UNKNOWN NAME TYPE : $$$$$$$$$");
      MSGINT(type);
      MSGUSE(3);
      status = -1;
      return;
  }
  if (name == NONEPT() || texts.empty()) return;

  // A negative length would become a huge size when converted, hence the lower limit of 0.
  const auto width = static_cast<std::size_t>(std::max(text_length, 0));
  for (std::string& line : texts) line.assign(width, ' ');
  std::int32_t chars = text_length;
  GDANAM(name, texts[0], chars);
  name_length = chars;
  std::int32_t lines = 0;
  std::int32_t description = NONEPT();
  GNAMDS(name, description);
  // texts[0] holds the name, so description k goes into texts[k]. Five strings leave room for four
  // descriptions; further ones in the chain are dropped.
  while (description != NONEPT() && lines < 4 && lines + 1 < static_cast<std::int32_t>(texts.size())) {
    std::int32_t used = 64, next = NONEPT();
    std::string& line = texts[static_cast<std::size_t>(lines + 1)];
    GDADES(description, line, used, next);
    ++lines;
    description = next;
  }
  values[0] = 4.0f;
  values[1] = as_real(number);
  // Hundreds count the lines and the rest is their length: a name of 12 characters gives 112, and
  // two description lines give 264 in the next field, or 0 when there are none.
  values[2] = as_real(100 + name_length);
  values[3] = lines > 0 ? as_real(100 * lines + 64) : 0.0f;
  write_record(record, values, 4, std::span<const std::string>(texts.data(), static_cast<std::size_t>(lines + 1)),
               unit, form, cards, status);
}

}  // namespace blm
