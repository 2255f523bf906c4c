// A plain file of bytes addressed by offset, outside the unit table: every
// call is one system call, nothing is buffered. The model database keeps
// its rollback file this way, beside the model file's unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace blm::fio {

class RawFile {
 public:
  RawFile() {}
  RawFile(const RawFile&) = delete;
  RawFile& operator=(const RawFile&) = delete;
  ~RawFile();

  // Opens PATH for reading and writing; CREATE makes it when it is missing.
  // The file is held by this process alone while it is open (as an
  // exclusive unit, see OpenSpec::exclusive): one that another process
  // holds gives kLockedAgainstWriting. Returns 0 or the status of the
  // failure (the open() codes of fio.h).
  std::int32_t open(const std::string& path, bool create);
  bool is_open() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  void close();

  // Reads up to OUT.size() bytes at OFFSET; GOT: the count (short at the
  // end of the file).
  std::int32_t read_at(std::int64_t offset, std::span<std::byte> out, std::size_t& got);
  // Writes all of DATA at OFFSET.
  std::int32_t write_at(std::int64_t offset, std::span<const std::byte> data);
  // Makes what was written durable (fdatasync).
  std::int32_t sync();
  std::int32_t truncate(std::int64_t bytes);
  std::int32_t length(std::int64_t& bytes);
  // Gives the open file the name PATH in one rename (never over an
  // existing file); it stays open and held. 0, or the status of the failure.
  std::int32_t rename_to(const std::string& path);

 private:
  int fd_ = -1;
  std::string path_;
};

// Whether PATH names an existing file.
bool file_exists(const std::string& path);
// Removes PATH; 0, or a status when it exists and cannot be removed.
std::int32_t remove_file(const std::string& path);
// Gives the file PATH the first name of PATH + SUFFIX, PATH + SUFFIX + "-2",
// "-3" ... that no file has, never replacing one; NAME: the name it got.
// 0, or the status of the failure (PATH is then as it was).
std::int32_t set_aside(const std::string& path, std::string_view suffix, std::string& name);

}  // namespace blm::fio
