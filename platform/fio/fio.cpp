// Placeholder bodies; the run time is being filled in.
#include "platform/fio/fio.h"

#include <cstdlib>
#include <ctime>

namespace blm::fio {

std::int32_t open(std::int32_t, const OpenSpec&) { return kOpenFailure; }
std::int32_t close(std::int32_t, Disposition) { return kOk; }
bool is_open(std::int32_t unit) { return unit == kStdIn || unit == kStdOut; }
std::int32_t inquire_unit(std::int32_t unit, bool& opened, std::string& name) {
  opened = is_open(unit);
  name.clear();
  return kOk;
}
std::int32_t inquire_file(std::string_view, bool& exists, bool& opened, std::int32_t& unit) {
  exists = false;
  opened = false;
  unit = -1;
  return kOk;
}
std::int32_t rewind(std::int32_t) { return kOk; }
std::int32_t backspace(std::int32_t) { return kOk; }
std::int32_t endfile(std::int32_t) { return kOk; }
void flush_all() {}
namespace {
ProcessExit g_exit = nullptr;
Clock g_clock = nullptr;
}  // namespace
void exit_all(std::int32_t code) {
  if (g_exit) {
    g_exit(code);
    return;
  }
  std::exit(code);
}
void set_process_exit(ProcessExit fn) { g_exit = fn; }
std::int32_t write_record(std::int32_t, std::string_view) { return kOk; }
std::int32_t read_record(std::int32_t, std::string&) { return kEndOfFile; }
std::int32_t write(std::int32_t, std::string_view, std::span<const Item>) { return kOk; }
std::int32_t write(std::int32_t u, std::string_view f, std::initializer_list<Item> i) {
  return write(u, f, std::span<const Item>(i.begin(), i.size()));
}
std::int32_t read(std::int32_t, std::string_view, std::span<const OutItem>) { return kEndOfFile; }
std::int32_t read(std::int32_t u, std::string_view f, std::initializer_list<OutItem> i) {
  return read(u, f, std::span<const OutItem>(i.begin(), i.size()));
}
std::int32_t write_internal(std::string&, std::string_view, std::span<const Item>) { return kOk; }
std::int32_t write_internal(std::string& t, std::string_view f, std::initializer_list<Item> i) {
  return write_internal(t, f, std::span<const Item>(i.begin(), i.size()));
}
std::string format(std::string_view, std::span<const Item>, std::int32_t* status) {
  if (status) *status = kOk;
  return {};
}
std::string format(std::string_view f, std::initializer_list<Item> i, std::int32_t* status) {
  return format(f, std::span<const Item>(i.begin(), i.size()), status);
}
std::int32_t read_internal(std::string_view, std::string_view, std::span<const OutItem>) { return kOk; }
std::int32_t read_internal(std::string_view t, std::string_view f, std::initializer_list<OutItem> i) {
  return read_internal(t, f, std::span<const OutItem>(i.begin(), i.size()));
}
std::int32_t write_unformatted(std::int32_t, std::span<const std::byte>) { return kOk; }
std::int32_t read_unformatted(std::int32_t, std::span<std::byte>, std::size_t*) { return kEndOfFile; }
std::int32_t write_direct(std::int32_t, std::int32_t, std::span<const std::byte>) { return kOk; }
std::int32_t read_direct(std::int32_t, std::int32_t, std::span<std::byte>) { return kNonExistentRecord; }
DateTime now() { return g_clock ? g_clock() : DateTime{}; }
void set_clock(Clock clock) { g_clock = clock; }
void date_and_time(std::string& date, std::string& time) {
  date = "00000000";
  time = "000000.000";
}
double cpu_time() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }
void reset() {
  g_exit = nullptr;
  g_clock = nullptr;
}

}  // namespace blm::fio
