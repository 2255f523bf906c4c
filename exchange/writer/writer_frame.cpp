// The writer's message catalogue, the helpers every record writer shares,
// and the records that frame the file: "IDENT", "IEND" and "BSELL".
#include "exchange/writer/writer_frame.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "exchange/upper_seam.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "runtime/messages/messages.h"
#include "runtime/records/records.h"

namespace blm {

namespace {

struct Message {
  std::int32_t number;
  std::array<const char*, 3> lines;
};

constexpr Message kMessages[] = {
    {1, {"NDOF and numbers of data in material card", "do not correspond"}},
    {2, {"WRITING OF SUPER ELEMENTS ABORTED"}},
    {3, {"NO LINEAR DEPENDENT DEGREES OF FREEDOM FOR", "NODE: INODE=$$$$$$$$$"}},
    {4, {"NOT CORROSPONDING NUMBER OF DEGREES OF ",
         "FREEDOM WITH NUMBER OF \"BETA\" CONTRIBUTIONS"}},
    {5, {"$$$$$$ NODES WRITTEN"}},
    {6, {"$$$$$$ SUPER ELEMENTS WRITTEN"}},
    {7, {"$$$$$$ BASIC ELEMENTS WRITTEN"}},
    {8, {"$$$$$$ LOAD CASES WRITTEN"}},
    {9, {"NONEXISTING NODE FOR ELEMENT"}},
    {10, {"Illegal number of material data in S80PG"}},
    {12, {"Illegal value of $$$$$$$ = $$$$$$$$$$"}},
    {13, {"MASS ON NOT DEFINED DEGREE OF FREEDOM"}},
    {14, {"NODE $$$$$$$$ IS NOT CONNECTED TO ANY ELEMENT"}},
    {15, {"$$$$$$ NODES ARE NOT CONNECTED TO ANY ELEMENT"}},
    {16, {"ELEMENT $$$$$$$$ HAS NO MATERIAL"}},
    {17, {"$$$$$$ ELEMENTS HAVE NO MATERIAL"}},
    {18, {"ELEMENT $$$$$$$$ HAS NO SECTION"}},
    {19, {"$$$$$$ ELEMENTS HAVE NO SECTION"}},
    {20, {"INTERFACE FILE IS NOT PROPER FOR ANALYSIS"}},
    {21, {"ELEMENT TYPE $$$$$$ IS NOT IMPLEMENTED"}},
    {22, {"ILLEGAL PARAMETER FOR COMBINATION OF", "ISOTROPIC AND KINEMATIC HARDENING"}},
    {23, {"ELEMENT $$$$$$$$ - LOCAL COORDINATE SYSTEM ERROR"}},
    {24, {"ILLEGAL NUMBER OF LOAD DATA IN S80PG"}},
    {25, {"         THERE ARE NO LOAD CASES"}},
    {26, {"MATERIAL TYPE MATGNS WITH $$$$$$$$", "NUMBER OF DEGREES OF FREEDOM"}},
    {27, {"SUPER ELEMENT TYPE: $$$$$$$$, INDEX: $$$$$$$$"}},
    {28, {"ECCENTRICITY NUMBER $$$$$$$$ REFERS", "NON-EXSISTING ELEMENT"}},
    {29, {"ECCENTRICITY NUMBER $$$$$$$$ REFERS", "NON-EXSISTING TRANSFORMATION"}},
    {30, {"ILLEGAL DISTRIBUTED LOAD DATA", "DISTANCE TOO LARGE COMPARED TO ELEMENT LENGTH",
          "LOADCASE: $$$$$$, ELEMENT: $$$$$$, INDEX: $$$$$$"}},
    {31, {"ILLEGAL POINT LOAD DATA", "DISTANCE TOO LARGE COMPARED TO ELEMENT LENGTH",
          "LOADCASE: $$$$$$, ELEMENT: $$$$$$, INDEX: $$$$$$"}},
    {32, {"$$$$$$ BEAM ELEMENTS GIVEN DEFAULT", "       LOCAL COORDINATE SYSTEM"}},
    {33, {"SUPER ELEMENT CAN NOT BE ROTATED OR MIRRORED DUE",
          "TO SUPER NODES WITH RARE SUPER DEGREE OF FREEDOM"}},
    {34, {"ELEMENT $$$$$$$$ HAS NO CORRESPONDING 2D TYPE"}},
    {35, {"$$$$$$ ELEMENTS HAVE NO CORRESPONDING 2D TYPE"}},
    {36, {"MATERIAL TYPE TWO NODE $$$$$$$$$$$$$$$$", "WITH TOTALLY $$$$$$$$ DEGREES OF FREEDOM"}},
    {37, {"SET $$$$$$$$ IS WRITTEN $$$$$$$$$$$$$$$$$$$$$$"}},
    {38, {"ELEMENT $$$$$$$$ HAS NO THICKNESS"}},
    {39, {"$$$$$$ ELEMENTS HAVE NO THICKNESS"}},
    {40, {"NON-POSITIVE THICKNESS DEFINED", "SOME ELEMENTS MAY BE WITHOUT THICKNESS"}},
    {99, {"FAILED TO EXPAND INTERFACE FILE"}},
};

// A record's values go out in pieces of whole cards when they do not fit
// the value buffer.
constexpr std::size_t kPiece = 596;

}  // namespace

void WRIMSG(std::int32_t i) {
  if (i >= 0) {
    MSGILL("WRIMSG", "\"I\" MUST BE NEGATIVE, I=", i);
    return;  // only after a "NO ABORT" call
  }
  const auto* m = std::find_if(std::begin(kMessages), std::end(kMessages),
                               [i](const Message& row) { return row.number == -i; });
  if (m == std::end(kMessages)) {
    MSGILL("WRIMSG", "NO ERRROR MESSAGE CORRESPONDING TO I=", i);
    return;
  }
  for (const char* line : m->lines)
    if (line != nullptr) MSGPUT(line);
}

void report_write_failure(std::int32_t status) {
  WRIMSG(-99);
  MSGOPR(status);
  MSGUSE(3);
}

bool write_record(std::string_view name, std::span<float> values, std::int32_t count,
                  std::span<const std::string> texts, std::int32_t unit, std::int32_t form,
                  std::int32_t& cards, std::int32_t& status) {
  const auto n = static_cast<std::size_t>(std::max(count, 0));
  if (n <= values.size() && n <= 599) {
    WRICRD(unit, form, name, values, count, texts, cards, status);
  } else {
    // Further pieces go under a blank name, so they read as continuation
    // cards of the first.
    std::array<float, kPiece> piece{};
    std::size_t done = 0;
    do {
      const std::size_t k = std::min(kPiece, n - done);
      std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(done), k, piece.begin());
      WRICRD(unit, form, done == 0 ? name : std::string_view("        "), piece,
             static_cast<std::int32_t>(k), done == 0 ? texts : std::span<const std::string>(),
             cards, status);
      done += k;
    } while (status == 0 && done < n);
  }
  if (status != 0) report_write_failure(status);
  return status == 0;
}

WriterProgress::WriterProgress(std::string_view record, std::int32_t total) : total_(total) {
  static constexpr std::string_view kPrefix = "Writing ";
  std::string text(kPrefix);
  text.append(record.substr(0, std::min<std::size_t>(record.find(' '), 8)));
  length_ = static_cast<std::int32_t>(text.size());
  std::memcpy(text_, text.data(), text.size());
  if (shown()) exchange_upper_seam().PRGBAR(text_view(), length_, counter_, total_, kThreshold, state_);
}

WriterProgress::~WriterProgress() {
  if (!shown()) return;
  state_ = 3;
  exchange_upper_seam().PRGBAR(text_view(), length_, counter_, total_, kThreshold, state_);
}

void WriterProgress::step() {
  if (!shown()) return;
  state_ = 2;
  exchange_upper_seam().PRGBAR(text_view(), length_, counter_, total_, kThreshold, state_);
}

void WIDENT(std::span<float> values, std::int32_t length, std::int32_t unit, std::int32_t level,
            std::int32_t dimension, std::int32_t type, std::int32_t form, std::int32_t& cards,
            std::int32_t& status) {
  (void)length;
  values[0] = static_cast<float>(level);
  values[1] = static_cast<float>(type);
  values[2] = static_cast<float>(dimension);
  values[3] = 0.0f;
  write_record("IDENT", values, 4, {}, unit, form, cards, status);
}

void WIEND(std::span<float> values, std::int32_t length, std::int32_t unit, std::int32_t form,
           std::int32_t& cards, std::int32_t& status) {
  (void)length;
  values[0] = 0.0f;
  write_record("IEND", values, 1, {}, unit, form, cards, status);
}

void WBSELL(std::span<float> values, std::int32_t length, std::int32_t unit, std::int32_t form,
            std::int32_t& cards, std::int32_t& status) {
  (void)length;
  std::int32_t cases = 0;
  CNTLOD(213, cases);
  std::vector<float> record;
  for (std::int32_t c = 1; c <= cases; ++c) {
    std::int32_t lc = NONEPT();
    GSQLCA(c, lc);
    if (lc == NONEPT()) continue;
    std::int32_t number = 0;
    GLCADT(lc, 218, number);
    std::int32_t head = NONEPT();
    GLCAIP(lc, 59, head);
    for (; head != NONEPT(); GLHDIP(head, 16, head)) {
      if (TRMNAT() != 0) return;
      std::int32_t element = NONEPT(), internal = 0;
      GLHDIP(head, 20, element);
      if (element != NONEPT()) GELIDT(element, 208, internal);
      record.assign({static_cast<float>(number), static_cast<float>(internal), 0.0f, 0.0f});
      std::int32_t load = NONEPT();
      for (GIPLDF(head, load); load != NONEPT(); GLODNX(load, load)) {
        std::array<std::int32_t, 10> ints{};
        std::array<float, 10> reals{};
        std::int32_t ni = static_cast<std::int32_t>(ints.size());
        std::int32_t nr = static_cast<std::int32_t>(reals.size());
        GLODAR(load, ni, ints.data(), nr, reals.data());
        record.push_back(static_cast<float>(ints[0]));
        record.push_back(reals[0]);
      }
      if (!write_record("BSELL", record, static_cast<std::int32_t>(record.size()), {}, unit, form,
                        cards, status))
        return;
    }
  }
}

}  // namespace blm
