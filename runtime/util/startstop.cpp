// Start and stop of the program, the text-file copy and the utility
// library's identification.
#include "runtime/util/startstop.h"

#include <vector>

#include "platform/fio/fio.h"
#include "runtime/util/banner.h"
#include "runtime/util/hosttext.h"
#include "runtime/util/idlist.h"
#include "runtime/util/msglog.h"
#include "runtime/util/padtext.h"
#include "runtime/util/units.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

// The INSTALLATION item's values joined by single blanks into 80
// characters; values that no longer fit are dropped.
std::string installation_text() {
  std::vector<std::string> values(40, std::string(132, ' '));
  std::int32_t count = 0;
  IDTGET("GET", "INSTALLATION", values, 40, count);
  std::string t = pad::fitted(values[0], 80);
  for (std::int32_t i = 1; i < count; ++i) {
    const std::int32_t used = LENTRM(t);
    if (used <= 78) pad::put_at(t, used + 2, values[static_cast<std::size_t>(i)]);
  }
  return t;
}

}  // namespace

void PRGSTA(std::string_view name, std::string_view description, std::string_view version,
            std::string_view fourth, std::string_view fifth, std::string_view date,
            std::string_view style, std::int32_t& done) {
  std::int32_t in = 0, out = 0;
  STDUNT(2, in, out);
  std::string program(name);
  PRGNAM("PUT", program);
  OPNMLG(name, out);
  OPNINP(" ", in);
  PRGBAN(out, name, description, version, fourth, fifth, date, style);
  std::string t = installation_text();
  // A missing item comes back as a lone comma: nothing to store then.
  if (!pad::same(t, ",")) NAMVAL("PUT", "INSTALLATION", t);
  done = 1;
}

void PRGSTP(std::string_view) {
  std::int32_t in = 0, out = 0;
  STDUNT(2, in, out);
  std::int32_t status = 0;
  CLSPRT(out, status);
  std::string inpfile(80, ' ');
  NAMVAL("GET", "INPFILE", inpfile);
  if (!pad::is_blank(inpfile)) CLSUNT(in, status);
}

void CPYFIL(std::int32_t out_unit, std::int32_t in_unit, std::string_view prefix,
            std::string_view name, std::string_view extension) {
  std::int32_t status = 0;
  OPNRD(in_unit, prefix, name, extension, "FORMATTED", status);
  if (status != 0) return;
  const bool upper = ISUPPR();
  std::string line;
  // Only 80 columns are copied: of a longer line no more is taken in.
  for (;;) {
    const std::int32_t st = fio::read_record(in_unit, line, 80, fio::LongRecord::PassOver);
    if (st != fio::kOk && st != fio::kInputRecordTooLong) break;
    std::string text = pad::fitted(line, 80);
    if (upper) UPCTXT(text);
    fio::write_record(out_unit, " " + text);
  }
  CLSUNA(in_unit, status);
}

void UTLIDN(std::string& tag, std::string& description, std::string& version,
            std::string& fourth, std::string& fifth, std::string& date) {
  fill_identification({"UTILON", "Utility module", "8.2-02", "", "", " 3-NOV-2010"},
                      tag, description, version, fourth, fifth, date);
}

}  // namespace blm
