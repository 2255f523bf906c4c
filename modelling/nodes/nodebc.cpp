// Upkeep of a node's boundary-condition record when elements come and go.
//
// A node carries six degrees of freedom unless only trusses (type 10) meet
// there; then its rotations are marked -1 (absent). A node without a record
// has six free degrees of freedom, so a record that would hold only free
// codes is deleted rather than kept.
#include <algorithm>
#include <array>

#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/nodes/nodes.h"
#include "runtime/messages/messages.h"
#include "control/vocab/vocab.h"

namespace blm {

namespace {

constexpr std::int32_t kTruss = 10;

// The node's record as read at entry.
struct Record {
  std::int32_t node = -1;
  std::int32_t pointer = -1;  // null: no record
  std::int32_t number = 0;
  std::array<std::int32_t, 6> codes{};
  std::int32_t link = -1;

  std::int32_t present() const {
    return static_cast<std::int32_t>(std::count_if(codes.begin(), codes.end(),
                                                   [](std::int32_t c) { return c != -1; }));
  }
  bool all_free() const {
    return std::all_of(codes.begin(), codes.end(), [](std::int32_t c) { return c == -1 || c == 0; });
  }
};

Record read_record(std::int32_t node) {
  Record r;
  r.node = node;
  r.link = NONEPT();
  GNODIP(node, 0, 2, r.pointer);
  if (r.pointer != NONEPT()) GBNDP(r.pointer, r.number, r.codes, r.link);
  return r;
}

// The rotations become absent; a node without a record gets one.
void drop_rotations(Record& r, std::int32_t& status) {
  std::fill(r.codes.begin() + 3, r.codes.end(), -1);
  if (r.pointer != NONEPT()) {
    PBNDP(r.pointer, r.number, r.codes, r.link);
    return;
  }
  std::int32_t created = NONEPT();
  NEWBND(0, r.codes, NONEPT(), created, status);
  if (status != 0) return;
  PNODIP(r.node, 0, 2, created);
}

// Every absent degree of freedom comes back free; a record left with only
// free codes (and no dependency chain) goes.
void restore_all(Record& r) {
  if (r.all_free() && r.link == NONEPT()) {
    DELBND(r.pointer);
    PNODIP(r.node, 0, 2, NONEPT());
    return;
  }
  std::replace(r.codes.begin(), r.codes.end(), -1, 0);
  PBNDP(r.pointer, r.number, r.codes, r.link);
}

void warn_truss_nodes() {
  BLMMSG(-227);
  MSGUSE(1);
}

}  // namespace

void UPDNBC(std::int32_t node, std::int32_t type, std::int32_t mode, std::int32_t& flag,
            std::int32_t& status) {
  flag = 0;
  status = 0;
  Record record = read_record(node);
  std::int32_t n = 0;
  GNODID(node, 202, n);
  std::int32_t trusses = 0;
  for (std::int32_t k = 1; k <= n; ++k) {
    std::int32_t element = NONEPT();
    std::int32_t element_type = 0;
    GNODIP(node, k, 22, element);
    GELIDT(element, 207, element_type);
    if (element_type == kTruss) ++trusses;
  }
  const bool full = record.present() == 6;
  if (mode == 0) {
    if (type == kTruss) {
      if (n == 0) {
        drop_rotations(record, status);
      } else if (record.present() != 3) {
        warn_truss_nodes();
      }
    } else if ((type == 15 || type == 16 || type == 17 || type == 45) && !full) {
      if (trusses > 0) warn_truss_nodes();
      restore_all(record);
    }
    return;
  }
  if (n == 1) {
    if (!full) restore_all(record);
  } else if (type != kTruss && trusses == n - 1) {
    drop_rotations(record, status);
  }
}

}  // namespace blm
