// Hardcopy settings and plot files.
//
// The paper is kept in millimetres as width and height of the sheet as it
// lies (portrait or landscape) with the orientation word beside it; a name
// sets the portrait form, an orientation swaps the two when it changes.
#include "picture/hardcopy.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "graphics/kernel/sysif.h"
#include "picture/devices.h"
#include "picture/kernel_port.h"
#include "picture/state.h"
#include "platform/fio/fio.h"
#include "platform/fio/read_only.h"
#include "runtime/messages/messages.h"
#include "runtime/util/units.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

constexpr std::int32_t kNeutral = 13;
constexpr std::int32_t kPostScript = 90;
constexpr std::int32_t kHpgl2 = 93;
constexpr std::int32_t kPrinter = 6;
constexpr std::int32_t kCgm = 35;
constexpr std::int32_t kCgmClearText = 435;

constexpr std::string_view kHardcopyHandle = "HCPY-DEVICE";

struct Paper {
  std::string_view name;
  std::int32_t width, height;
};

constexpr std::array<Paper, 7> kPapers = {{{"A0", 840, 1188},
                                           {"A1", 594, 840},
                                           {"A2", 420, 594},
                                           {"A3", 297, 420},
                                           {"A4", 210, 297},
                                           {"A5", 148, 210},
                                           {"US-LETTER", 199, 279}}};

// Plot-area widths of the neutral plot device by paper-size class.
constexpr std::array<float, 5> kNeutralWidths = {0.56f, 0.40f, 0.28f, 0.20f, 0.14f};

// The plot file of one kind of hardcopy device.
struct PlotFile {
  std::string_view suffix;
  std::string_view form;    // 11 characters
  std::string_view status;  // 5 characters
  bool by_driver = true;
  std::int32_t options = 1;  // initialisation options passed
};

std::string_view trimmed(std::string_view text) {
  return text.substr(0, static_cast<std::size_t>(LENTRM(text)));
}

// The code of the current hardcopy default device.
std::int32_t hardcopy_default() {
  std::array<std::string, 1> name = {std::string(20, ' ')};
  std::array<std::int32_t, 1> code = {0};
  std::int32_t count = 0;
  std::int32_t result = 0;
  DEVLST("HARDCOPY-DEFAULT", name, code, 1, count, result);
  return code[0];
}

void set_handle(char kind, std::int32_t number) {
  std::string value(10, ' ');
  if (kind != ' ') {
    value[0] = kind;
    if (kind != 'N') {
      char digits[16];
      std::snprintf(digits, sizeof digits, "%9d", number);
      value.replace(1, 9, std::string_view(digits).substr(0, 9));
    }
  }
  NAMVAL("PUT", kHardcopyHandle, value);
}

// The plot file of device CODE; false for a type without one known.
bool plot_file_of(std::int32_t code, PlotFile& file) {
  switch (code % 100) {
    case kNeutral: file = {".PLO", "UNFORMATTED", "NEW  ", false, 1}; return true;
    case kPostScript: file = {".PS", "FORMATTED  ", "NEW  ", true, 1}; return true;
    case 80: file = {".HP70", "FORMATTED  ", "PRINT", true, 1}; return true;
    case 9: file = {".HP74", "FORMATTED  ", "PRINT", true, 1}; return true;
    case 87: file = {".LN03", "FORMATTED  ", "PRINT", true, 1}; return true;
    case kHpgl2: file = {".HPG2", "FORMATTED  ", "PRINT", true, 1}; return true;
    case kCgm: {
      const std::int32_t variant = std::max(code / 100, 2);
      if (variant == 4) file = {".CGMT", "FORMATTED  ", "NEW  ", false, 3};
      else if (variant == 3) file = {".CGM", "UNFORMATTED", "NEW  ", true, 3};
      else file = {".CGMC", "UNFORMATTED", "NEW  ", true, 3};
      return true;
    }
    case kPrinter: file = {"", "", "", false, 0}; return true;
    default: return false;
  }
}

// The open plot file's handle: its kind ('F', 'C', 'N' or ' ') and number.
char get_handle(std::int32_t& number) {
  std::string handle(10, ' ');
  NAMVAL("GET", kHardcopyHandle, handle);
  const std::string_view digits = std::string_view(handle).substr(1);
  const std::size_t from = digits.find_first_not_of(' ');
  number = 0;
  if (from != std::string_view::npos)
    std::from_chars(digits.data() + from, digits.data() + digits.size(), number);
  return handle[0];
}

// The list of ROOM names ends the run when a device offers more.
void need_room(std::int32_t max, std::int32_t needed, std::string_view routine) {
  if (max >= needed) return;
  MSGPUT("ROOM FOR $$$$$$ NAMES, $$$$$$ NEEDED");
  MSGINT(max);
  MSGINT(needed);
  MSGSYS(routine);
}

void put_names(std::span<std::string> list, std::initializer_list<std::string_view> names,
               std::int32_t& count) {
  count = 0;
  for (std::string_view n : names) fill_text(list[static_cast<std::size_t>(count++)], n);
}

}  // namespace

void HCPCOL(std::int32_t flag) { picture_state().hardcopy_colour = flag; }

void PAPSET(std::string_view orientation, std::string_view name) {
  PictureState& s = picture_state();
  const std::string_view wanted = trimmed(name);
  for (const Paper& p : kPapers) {
    if (wanted != p.name) continue;
    s.paper_width = p.width;
    s.paper_height = p.height;
    break;
  }
  const char letter = orientation.empty() ? ' ' : orientation.front();
  if (letter == 'P' || letter == 'L') {
    const std::int32_t word = letter == 'P' ? 1 : 0;
    if (s.orientation != word) std::swap(s.paper_width, s.paper_height);
    s.orientation = word;
  }
}

void RVISIZ(std::span<std::string> list, std::int32_t& count, std::int32_t& deflt, std::int32_t max) {
  const PictureState& s = picture_state();
  const std::int32_t type = hardcopy_default() % 100;
  max = std::min<std::int32_t>(max, static_cast<std::int32_t>(list.size()));
  need_room(max, 1, "RVISIZ");
  if (type == kNeutral) {
    put_names(list, {"A4"}, count);
    deflt = 1;
    return;
  }
  if (type == kPostScript) {
    need_room(max, 5, "RVISIZ");
    put_names(list, {"A1", "A2", "A3", "A4", "A5"}, count);
    const std::int32_t longer = std::max(s.paper_width, s.paper_height);
    deflt = longer > 594 ? 1 : longer > 420 ? 2 : longer > 297 ? 3 : longer > 210 ? 4 : 5;
  } else {
    put_names(list, {"A4"}, count);
    deflt = 1;
  }
  if (count < max) fill_text(list[static_cast<std::size_t>(count++)], "US-LETTER");
}

void RVIORI(std::span<std::string> list, std::int32_t& count, std::int32_t& deflt, std::int32_t max) {
  const std::int32_t type = hardcopy_default() % 100;
  max = std::min<std::int32_t>(max, static_cast<std::int32_t>(list.size()));
  need_room(max, 1, "RVIORI");
  if (type == kPostScript || type == kHpgl2) {
    need_room(max, 5, "RVIORI");
    put_names(list, {"LANDSCAPE", "PORTRAIT"}, count);
    deflt = picture_state().orientation + 1;
  } else {
    put_names(list, {"PORTRAIT"}, count);
    deflt = 1;
  }
}

void PLTSIZ(std::int32_t cls, float& size) {
  const PictureState& s = picture_state();
  if (hardcopy_default() % 100 == kNeutral) {
    if (cls < 1 || cls > static_cast<std::int32_t>(kNeutralWidths.size())) {
      MSGPUT("PAPER-SIZE CLASS $$$$$$ OUTSIDE 1 TO 5");
      MSGINT(cls);
      MSGSYS("PLTSIZ");
    }
    size = kNeutralWidths[static_cast<std::size_t>(cls - 1)];
    return;
  }
  size = 0.92f * static_cast<float>(std::min(s.paper_width, s.paper_height)) / 1000.0f;
}

void OPNPLT(std::string_view, std::int32_t code, std::int32_t& unit, std::string_view prefix,
            std::string_view name, std::string& suffix, std::int32_t& status) {
  std::array<std::int32_t, 3> options = {unit, 0, 0};
  status = 0;
  set_handle('N', 0);
  PlotFile file;
  if (!plot_file_of(code, file)) {
    status = -3;
    return;
  }
  fill_text(suffix, file.suffix);
  const std::int32_t type = code % 100;
  if (type == kPrinter) return;
  // A field as long as the parts: a name cut to a fixed field would be
  // another file.
  std::string full(prefix.size() + name.size() + file.suffix.size(), ' ');
  BLDFNM(prefix, name, file.suffix, full);
  PictureState& s = picture_state();
  s.plot_file_name = std::string(trimmed(full));
  // A plot never replaces a command-input file of the run, nor makes one
  // its backup.
  if (fio::is_read_only(s.plot_file_name) || fio::is_read_only(s.plot_file_name + ".bak")) {
    status = fio::kDuplicateFile;
    return;
  }
  if (file.by_driver) {
    const std::int32_t fd = grax().DEVFIL(type, s.plot_file_name);
    unit = fd;
    options[0] = fd;
    if (fd < 0) {
      status = -fd;
      return;
    }
    set_handle('C', fd);
  } else {
    // The unit writes the output file under its temporary name.
    const std::int32_t fd = OpenOutputFile(s.plot_file_name);
    if (fd < 0) {
      status = -fd;
      return;
    }
    set_handle('F', unit);
    OPNFIL(unit, "", output_file_temp_name(fd), "", "UNKNOWN", file.form, status);
    if (status != 0) {
      finish_output_file(fd, false);
      set_handle('N', 0);
      return;
    }
    s.plot_output = fd;
  }
  if (type == kCgm) {
    options[1] = 1;
    options[2] = std::max(code / 100, 2);
  }
  grax().NITOPT(options, file.options);
}

std::string_view plot_file_name() { return picture_state().plot_file_name; }

std::int32_t plot_file_failure() {
  std::int32_t number = 0;
  const char kind = get_handle(number);
  if (kind == 'C' && number > 0) return grax().file_failure(number);
  if (kind == 'F' && fio::is_open(number)) {
    // What the unit still holds is tried now: the page is to be in the file.
    fio::flush(number);
    return fio::write_failure(number);
  }
  return 0;
}

std::int32_t end_plot_file(std::int32_t code, std::int32_t unit, bool keep) {
  PictureState& s = picture_state();
  std::int32_t status = 0;
  if (code == kCgmClearText || code % 100 == kNeutral) {
    // What the unit failed to write, then what its close failed to.
    status = fio::is_open(unit) ? fio::write_failure(unit) : 0;
    std::int32_t closed = 0;
    CLSUNT(unit, closed);
    if (status == 0) status = closed;
    if (s.plot_output >= 0) {
      keep = keep && status == 0;
      // The file it replaces is kept as the backup, as at a new open.
      const std::int32_t finished = finish_output_file(s.plot_output, keep, true);
      if (status == 0) status = finished;
      s.plot_output = -1;
    }
  } else {
    std::int32_t fd = 0;
    if (get_handle(fd) == 'C' && fd > 0) status = grax().finish_file(fd, keep);
  }
  set_handle(' ', 0);
  return status;
}

void HCPDEV(std::int32_t code, std::int32_t unit, std::int32_t& status) {
  status = end_plot_file(code, unit, true);
}

}  // namespace blm
