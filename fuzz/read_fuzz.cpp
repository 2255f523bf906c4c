// Fuzz target of the interface-file reader (libFuzzer): each input is read
// as an interface file into an empty model, as READ reads one, with every
// handler of the program in place. A crash, a sanitizer report, or the end
// of the run through the system-error road is a finding.
//
// The program is set up once, in a scratch folder: a new model file is made
// and kept as it is when empty; after each input the database drops its
// pages and opens that empty model again, so every input meets the same
// model.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/modelfile.h"
#include "control/main/start_in_process.h"
#include "control/main/startup.h"
#include "control/main/windup.h"
#include "exchange/install.h"
#include "exchange/reader/reader_frame.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "jacket/install.h"
#include "modelling/install.h"
#include "platform/fio/fio.h"
#include "runtime/options/options.h"
#include "runtime/util/seam.h"
#include "runtime/util/units.h"

namespace {

namespace fs = std::filesystem;
using namespace blm;

constexpr std::int32_t kUnit = 10;

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class Harness {
 public:
  Harness() {
    // The folder is named in every file name: libFuzzer reads its corpus
    // relative to the folder it was started in.
    const char* base = fs::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string dir = std::string(base) + "/blm-read-fuzz.XXXXXX";
    if (::mkdtemp(dir.data()) == nullptr) std::abort();
    dir_ = dir + "/";

    // The program's messages are of no interest here (libFuzzer writes to
    // standard error).
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDOUT_FILENO);
    fio::reset();
    fio::open(fio::kStdIn, {.file = "/dev/null", .status = "OLD"});
    fio::open(fio::kStdOut, {.file = "/dev/null", .status = "OLD"});
    install_modelling();
    install_jacket();
    install_exchange();
    start_in_process(" /STATUS=NEW /NAME=F /PREFIX=\"" + dir_ + "\"", true);
    open();
    SAVFIL();
    empty_model_ = contents(dir_ + "F.MOD");
  }

  // A run that ends without a finding leaves no scratch folder behind
  // (one that ends on a finding keeps it, with the input, for a look).
  ~Harness() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  void one(const std::uint8_t* data, std::size_t size) {
    put(dir_ + "T1.FEM", std::string_view(reinterpret_cast<const char*>(data), size));
    std::int32_t status = 0;
    OPNOLD(kUnit, dir_, "T1", ".FEM", "OLD", "FORMATTED", status);
    if (status != 0) std::abort();
    std::int32_t complete = 0, abort = 0;
    REASUP(2, 0.001f, kUnit, 1, 1, complete, abort);
    CLSIFL(kUnit, status);
    empty();
  }

 private:
  // Back to the empty model: the database's pages dropped unwritten, the
  // empty model file put back and opened again, as a new run would find
  // it (the model file stays open on its unit).
  void empty() {
    ARCHON(4, 4, 4, 4, 4, 8);
    put(dir_ + "F.MOD", empty_model_);
    set_up_record_layouts(true);
    std::string owner(10, ' ');
    std::int32_t unit = 0, backup = 0, version = 0, status = 0;
    GETI(ctl::kModelFileUnit, unit);
    GETI(ctl::kBackupFileUnit, backup);
    NPGFIL(unit, backup, 0, owner, version, status);
    if (status == 0) CURSEL(1, 1, status);
    if (status != 0) std::abort();
  }

  void open() {
    std::int32_t supno = 0, form = 0, status = 0;
    OPNMOD(1, supno, form, status);
    if (status != 0) std::abort();
  }

  std::string dir_;
  std::string empty_model_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Harness harness;
  harness.one(data, size);
  return 0;
}
