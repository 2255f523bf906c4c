// The printer stand-in: a printer is named, as on the system this program
// comes from, by a device name, a driver and a port. Here the driver says
// how pages are kept and the port where:
//
//   driver  PNG[:DPI[:PAPER]]   one PNG file a page, DPI 50..600 (150),
//                               PAPER A3, A4 (the default), A5, LETTER, LEGAL
//   port    a path prefix; page k of the run is PREFIX-kkk.png, numbered on
//           after the pages already there, so nothing is overwritten
//
// A page is a white bitmap at the paper's size and resolution, portrait.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/bitmap.h"

namespace blm::gui {

class PrintJob {
 public:
  // The printer (DEVICE, DRIVER, PORT); null with the reason when it cannot
  // be used.
  static std::unique_ptr<PrintJob> open(std::string_view device, std::string_view driver,
                                        std::string_view port, std::string& reason);

  Bitmap& page() { return page_; }
  std::int32_t dpi() const { return dpi_; }
  std::int32_t width_mm() const { return width_mm_; }
  std::int32_t height_mm() const { return height_mm_; }
  std::int32_t bits_per_pixel() const { return 24; }
  const std::string& device() const { return device_; }

  // Print documents: a document holds pages; an ended page is written and
  // a blank one begins.
  void start_document(std::string_view name);
  // Writes the page; false (and the reason) when the file cannot be made.
  bool end_page(std::string& reason);
  void end_document();
  const std::vector<std::filesystem::path>& written() const { return written_; }

 private:
  PrintJob() {}
  std::string device_;
  std::string document_;
  std::filesystem::path prefix_;
  std::int32_t dpi_ = 150, width_mm_ = 210, height_mm_ = 297;
  std::int32_t next_ = 1;
  Bitmap page_;
  std::vector<std::filesystem::path> written_;
};

// The three fields of a printer entry "device,driver,port": split at the
// first comma; the driver and the port end at a comma or a blank. False
// when a field is missing.
bool split_printer_entry(std::string_view entry, std::string& device, std::string& driver,
                         std::string& port);

}  // namespace blm::gui
