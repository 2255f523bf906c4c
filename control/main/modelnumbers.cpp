// The model as a source of item counts and numbers for the numbering
// proposals, read through the put/get layer.
#include "control/main/modelnumbers.h"

#include <array>

#include "control/main/numbering.h"
#include "modeldb/putget/putget.h"

namespace blm {

namespace {

class ModelNumbers final : public NumberSource {
 public:
  std::int32_t node_count() const override {
    std::int32_t nodes = 0;
    std::int32_t entries = 0;
    NUMNOD(nodes, entries);
    return nodes;
  }
  std::int32_t node_number(std::int32_t seq) const override {
    std::int32_t node = -1;
    GSQNOD(seq, node);
    std::int32_t entry = -1;
    GNODIP(node, 0, 1, entry);
    std::int32_t number = 0;
    GNPEXT(entry, number);
    return number;
  }
  // Before every command, so not by a walk of the whole model: when every
  // node has the one identification (0, 0, n) that the commands give, the
  // last entry of the node index in key order has the highest number.
  std::int32_t highest_node_number() const override {
    std::int32_t nodes = 0;
    std::int32_t entries = 0;
    NUMNOD(nodes, entries);
    if (nodes > 0 && entries == nodes) {
      std::int32_t first = -1;
      std::int32_t last = -1;
      GIPNDF(first);
      GIPNDL(last);
      std::array<std::int32_t, 3> low{}, high{};
      GNPKEY(first, low);
      GNPKEY(last, high);
      if (low[0] == 0 && low[1] == 0 && high[0] == 0 && high[1] == 0) return high[2];
    }
    return NumberSource::highest_node_number();
  }
  std::int32_t element_count() const override {
    std::int32_t n = 0;
    NUMEL(n);
    return n;
  }
  std::int32_t element_offset_number(std::int32_t seq) const override {
    std::int32_t a = 0, b = 0, offset = 0, element = -1;
    GIPEL2(seq, a, b, offset, element);
    return offset;
  }
  std::int32_t material_count() const override { return counted(NUMMAT); }
  std::int32_t material_number(std::int32_t seq) const override {
    std::int32_t pointer = -1;
    GSQMAT(seq, pointer);
    std::int32_t number = 0, kind = 0, count = 0;
    GMATP(pointer, number, kind, nullptr, count);
    return number;
  }
  std::int32_t section_count() const override { return counted(NUMSCT); }
  std::int32_t section_number(std::int32_t seq) const override {
    std::int32_t pointer = -1;
    GSQSCT(seq, pointer);
    std::int32_t number = 0, kind = 0, extra = 0, count = 0;
    GSCTP(pointer, number, kind, extra, nullptr, count);
    return number;
  }
  std::int32_t transformation_count() const override { return counted(NUMTRN); }
  std::int32_t transformation_number(std::int32_t seq) const override {
    std::int32_t pointer = -1;
    GSQTRN(seq, pointer);
    std::int32_t number = 0;
    std::array<float, 12> values{};
    GTRNP(pointer, number, values);
    return number;
  }

 private:
  static std::int32_t counted(void (*count)(std::int32_t&)) {
    std::int32_t n = 0;
    count(n);
    return n;
  }
};

}  // namespace

void NUMNXT() { next_numbers_after_open(ModelNumbers{}, command_state()); }

void NUMUPD() { next_numbers_before_command(ModelNumbers{}, command_state()); }

}  // namespace blm
