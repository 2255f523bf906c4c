// Drivers that are not present. Each driver number of the table below leads
// to one common body, which answers the presence probe with "not present",
// says so when the device is initialised and refuses the initialisation.
#include <algorithm>
#include <iterator>

#include "graphics/drivers/contract.h"
#include "graphics/drivers/drivers.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/state.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

struct Absent {
  std::int32_t driver;
  std::string_view code;
};

// Driver numbers whose drivers this system does not contain.
constexpr Absent kAbsent[] = {
    {3, "SNAP"},  {4, "META"},  {6, "HP20"},  {8, "NA68"},  {11, "TX63"}, {12, "HP21"},
    {13, "TX62"}, {15, "KING"}, {16, "VERS"}, {17, "PRIN"}, {19, "CC81"}, {50, "CC81"},
    {20, "TX14"}, {21, "TX14"}, {22, "TX44"}, {23, "IWS1"}, {24, "APOL"}, {25, "C600"},
    {26, "ALTK"}, {27, "HP48"}, {28, "RAMT"}, {29, "TX27"}, {30, "TX25"}, {31, "TD22"},
    {32, "REGI"}, {38, "REGI"}, {59, "REGI"}, {33, "TX42"}, {34, "TX43"}, {35, "IRGW"},
    {36, "TX05"}, {37, "TDGO"}, {39, "WW32"}, {40, "WW32"}, {41, "TX29"}, {42, "TPAZ"},
    {52, "TPAZ"}, {43, "WWGM"}, {45, "CPCI"}, {46, "CNA2"}, {48, "TA10"}, {49, "VCOL"},
    {51, "LASR"}, {53, "CCOL"}, {54, "RUBY"}, {55, "TX45"}, {60, "GTEC"}, {61, "NDLA"},
    {62, "UISD"}, {64, "IBGD"},
};

}  // namespace

std::string_view absent_driver_code(std::int32_t k) {
  const auto* it = std::find_if(std::begin(kAbsent), std::end(kAbsent),
                                [k](const Absent& a) { return a.driver == k; });
  return it == std::end(kAbsent) ? std::string_view() : it->code;
}

void DRNIMP(std::int32_t& operation, std::string_view code) {
  GraxState& g = grax_state();
  if (operation == 1) {
    std::string text(code);
    text += "-Driver not impl. or at least not loaded";
    GMSGIV(text, 0, 4);
  }
  if (operation == 2 && g.op.word[1] == 0) {
    g.op.word[1] = -1;
    return;
  }
  g.ir.p[1] = driver_error(13, 3);
  if (operation == 2) gerrep(error_code(13, 4), operation);
}

void DRSTUB(std::int32_t& operation) {
  const std::int32_t k = grax_state().dev.current_driver;
  const std::string_view code = absent_driver_code(k);
  DRNIMP(operation, code.empty() ? std::string_view("UMEM") : code);
}

void GRXDUM(std::string& tag, std::string& description, std::string& version, std::string& text4,
            std::string& text5, std::string& date) {
  fill_identification({"GRAXDUM", "GRAX dummy library", "1.3-01", " ", " ", "10-FEB-2004"}, tag,
                      description, version, text4, text5, date);
}

}  // namespace blm
