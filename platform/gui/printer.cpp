// The printer stand-in: pages as PNG files.
#include "platform/gui/printer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace blm::gui {

namespace {

// Sizes are portrait, in millimetres. The names are upper case because open compares them with a
// driver text already put through upper, so "a4" finds A4.
struct Paper {
  std::string_view name;
  std::int32_t w, h;
};
constexpr Paper kPapers[] = {{"A3", 297, 420}, {"A4", 210, 297}, {"A5", 148, 210},
                             {"LETTER", 216, 279}, {"LEGAL", 216, 356}};

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The next token of S ended by a comma or a blank; the separator is taken.
bool token(std::string_view& s, std::string& out) {
  // Without a separator END is npos: the rest of S becomes the token and S is left empty. Two
  // separators in a row give an empty token, which counts as a missing field.
  const std::size_t end = s.find_first_of(", ");
  out = std::string(s.substr(0, end));
  s = end == std::string_view::npos ? std::string_view() : s.substr(end + 1);
  return !out.empty();
}

std::string page_name(const std::filesystem::path& prefix, std::int32_t k) {
  char number[16];
  // Padded to three digits: number 7 under the prefix out/plot gives plot-007.png. The folder is
  // left to the caller.
  std::snprintf(number, sizeof number, "-%03d.png", k);
  return prefix.filename().string() + number;
}

}  // namespace

bool split_printer_entry(std::string_view entry, std::string& device, std::string& driver,
                         std::string& port) {
  const std::size_t comma = entry.find(',');
  if (comma == std::string_view::npos) return false;
  device = std::string(entry.substr(0, comma));
  std::string_view rest = entry.substr(comma + 1);
  // Only the first comma ends the device, so its name may hold blanks: "My Plotter,PNG:300 out/p"
  // gives "My Plotter", "PNG:300" and "out/p". On false some of the outputs may already be set.
  return !device.empty() && token(rest, driver) && token(rest, port);
}

std::unique_ptr<PrintJob> PrintJob::open(std::string_view device, std::string_view driver,
                                         std::string_view port, std::string& reason) {
  std::unique_ptr<PrintJob> job(new PrintJob());
  job->device_ = std::string(device);
  const std::string d = upper(driver);
  std::vector<std::string> parts;
  // Cuts at the colons and keeps empty parts: "PNG::A3" gives "PNG", "" and "A3", and the empty
  // resolution leaves the default in place.
  for (std::size_t at = 0;;) {
    const std::size_t colon = d.find(':', at);
    parts.push_back(d.substr(at, colon - at));
    if (colon == std::string::npos) break;
    at = colon + 1;
  }
  if (parts[0] != "PNG" || parts.size() > 3) {
    reason = "printer driver \"" + std::string(driver) + "\" unknown (PNG[:DPI[:PAPER]])";
    return nullptr;
  }
  if (parts.size() >= 2 && !parts[1].empty()) {
    std::int32_t dpi = 0;
    const auto [p, ec] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), dpi);
    // from_chars stops at the first character that does not fit a number, so P must have reached
    // the end: "300X" is refused.
    if (ec != std::errc() || p != parts[1].data() + parts[1].size() || dpi < 50 || dpi > 600) {
      reason = "printer resolution \"" + parts[1] + "\" not 50..600";
      return nullptr;
    }
    job->dpi_ = dpi;
  }
  if (parts.size() == 3) {
    const auto* paper = std::find_if(std::begin(kPapers), std::end(kPapers),
                                     [&](const Paper& x) { return x.name == parts[2]; });
    if (paper == std::end(kPapers)) {
      reason = "paper \"" + parts[2] + "\" unknown";
      return nullptr;
    }
    job->width_mm_ = paper->w;
    job->height_mm_ = paper->h;
  }
  job->prefix_ = std::filesystem::path(std::string(port));
  std::filesystem::path folder = job->prefix_.parent_path();
  // A bare prefix such as "plot" has no parent path and means the current folder.
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec) || job->prefix_.filename().empty()) {
    reason = "printer port \"" + std::string(port) + "\" is not in an existing folder";
    return nullptr;
  }
  // Pages are numbered on after those already there.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    const std::string base = job->prefix_.filename().string() + "-";
    // The 7 is three digits and ".png". With plot-004.png as the highest page there, the next is
    // 5; gaps below it are not filled.
    if (name.size() != base.size() + 7 || name.compare(0, base.size(), base) != 0 ||
        name.compare(name.size() - 4, 4, ".png") != 0)
      continue;
    std::int32_t k = 0;
    const char* first = name.data() + base.size();
    const auto [p, e] = std::from_chars(first, first + 3, k);
    if (e == std::errc() && p == first + 3) job->next_ = std::max(job->next_, k + 1);
  }
  // A millimetre is 10/254 inch; the division drops the fraction, so 210 mm at 150 DPI is 315000 /
  // 254 = 1240 pixels.
  const auto px = [&](std::int32_t mm) { return static_cast<std::int32_t>(mm * job->dpi_ * 10 / 254); };
  job->page_ = Bitmap(px(job->width_mm_), px(job->height_mm_), rgb(255, 255, 255));
  return job;
}

void PrintJob::start_document(std::string_view name) {
  document_ = std::string(name);
  fill_rect(page_, page_.bounds(), rgb(255, 255, 255));
}

bool PrintJob::end_page(std::string& reason) {
  const std::filesystem::path folder = prefix_.parent_path().empty() ? "." : prefix_.parent_path();
  const std::filesystem::path file = folder / page_name(prefix_, next_);
  // The scan in open knows three-digit numbers only, so numbering ends at 999.
  const bool ok = next_ <= 999 && save_png(page_, file);
  if (ok) {
    written_.push_back(file);
    // The number moves on only after a success; after a failure the next page tries the same one.
    ++next_;
  } else {
    reason = "page " + file.string() + " cannot be written";
  }
  fill_rect(page_, page_.bounds(), rgb(255, 255, 255));
  return ok;
}

// Writes nothing: a page not ended with end_page stays in the bitmap until start_document whitens
// it.
void PrintJob::end_document() { document_.clear(); }

}  // namespace blm::gui
