// Damaged model files, for the fuzz test and the fuzz target: a small sound
// model built once (nodes, beams with a material and sections, a
// dependency, loads in two load cases, a set), copies of it with words
// overwritten, and one run over such a copy the way a session would use
// it: opened, its super element made current, every node (with the
// elements of its links), element (its numbers, type, nodes and attribute
// records), load and set (with its name) reached, a
// node added, the unconnected nodes deleted, an element deleted, saved and
// closed.
//
// A run ends in one of four ways: the damage went unnoticed or the file was
// refused at its opening (both fine), the damage was found and reported as
// a model-file error (fine: the file must then be as it was given), or the
// run ended in a system error (a check that reports damage as a fault of
// the program). Crashes and hangs are what the sanitizers and the caller's
// alarm catch.
#pragma once

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "modeldb/engine/engine.h"
#include "modeldb/engine/state.h"
#include "modeldb/putget/loads.h"
#include "modeldb/putget/nodes.h"
#include "modeldb/putget/putget.h"
#include "modeldb/putget/sets.h"
#include "platform/fio/fio.h"
#include "runtime/messages/messages.h"
#include "runtime/util/seam.h"
#include "runtime/util/util.h"

namespace blm::damage {

inline constexpr std::int32_t kUnit = 10;
inline constexpr std::int32_t kNone = -1;
inline constexpr std::int32_t kNodes = 400;

// One overwritten word: record (from 1), word (from 1), new value.
struct Damage {
  std::int32_t record = 1;
  std::int32_t word = 1;
  std::int32_t value = 0;
};

enum class Outcome { Unnoticed, Refused, ModelFileError, SystemError, FileChanged };

// The run ended through the process exit (intercepted).
struct RunEnded {
  int code;
};

struct HarnessState {
  std::filesystem::path dir;
  bool system_error = false;
  std::string messages;
};

inline HarnessState& harness() {
  static HarnessState h;
  return h;
}

inline std::string file_path(const std::string& name) { return (harness().dir / name).string(); }

inline void start_run() {
  fio::reset();
  fio::set_process_exit([](int code) { throw RunEnded{code}; });
  message_state() = MessageState{};
  harness().system_error = false;
  harness().messages.clear();
  std::int32_t nstars = 5, mstaru = 5, n = 50;
  NOTIKA(0, nstars, mstaru);
  MSGDSU(2);
  ControlSeam seam;
  seam.CORTOL = []() { return 0.01f; };
  seam.HaveMsgWin = [](std::int32_t& flag) -> std::int32_t {
    flag = 1;
    return 1;
  };
  seam.WriteMsgWin = [](std::string_view text) {
    harness().messages.append(text).append("\n");
    if (text.find("SYSTEM ERROR IN ROUTINE") != std::string_view::npos) harness().system_error = true;
  };
  seam.ShowMsgBox = [](std::int32_t, std::string_view) {};
  // The windup of program control: a model file found failing is left at
  // its last save point; anything else would be saved.
  seam.WINDUP = []() {
    if (model_file_failed()) discard_file(kUnit);
  };
  reset_control_seam();
  install_control_seam(seam);
  reset_bspline_type_seam();
  FSSIZE(1, n);
  ARCHON(4, 4, 4, 4, 4, 8);
  NCMINI("QY5048", 66001, 100, 100, 1, 1, 4);
}

inline std::int32_t open_unit(const std::string& file, std::string_view status) {
  fio::OpenSpec spec;
  spec.file = file;
  spec.status = status;
  spec.access = "DIRECT";
  spec.form = "UNFORMATTED";
  spec.recl = kPageBytes;
  return fio::open(kUnit, spec);
}

inline std::vector<char> read_bytes(const std::string& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  std::vector<char> bytes(ec ? 0 : static_cast<std::size_t>(size));
  std::ifstream in(file, std::ios::binary);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

inline void write_bytes(const std::string& file, const std::vector<char>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The sound model, built once per process.
inline const std::vector<char>& seed_model() {
  static const std::vector<char> bytes = [] {
    start_run();
    const std::string file = file_path("seed.mod");
    std::int32_t st = 0, isuin = 0, version = 0;
    std::string owner(20, ' ');
    open_unit(file, "REPLACE");
    NPGFIL(kUnit, -1, 1, owner, version, st);
    NEWSEL(1, 1, st);
    CURSEL(1, 1, st);
    NEWASU(0, 1, isuin, st);
    std::vector<std::int32_t> node(kNodes + 1, kNone);
    for (std::int32_t n = 1; n <= kNodes; ++n) {
      const std::array<float, 3> xyz{static_cast<float>(n % 20), static_cast<float>(n / 20), 0.0f};
      NEWNDN(n, xyz, node[static_cast<std::size_t>(n)], st);
    }
    std::int32_t mat = kNone, sect = kNone;
    const float e[5] = {2.1e11f, 0.3f, 7850, 0, 0};
    NEWMAT(1, 1, e, 5, mat, st);
    // A pipe: its 29 values, the dimensions from the 25th.
    std::array<float, 29> dims{};
    dims[24] = 0.5f;
    dims[25] = 0.02f;
    NEWSCT(1, 2, 0, dims.data(), 29, sect, st);
    // Beams along the rows; the last 40 nodes stay unconnected.
    for (std::int32_t b = 1; b < kNodes - 40; ++b) {
      if (b % 20 == 0) continue;
      const std::int32_t ends[2] = {node[static_cast<std::size_t>(b)], node[static_cast<std::size_t>(b + 1)]};
      std::int32_t el = kNone;
      NEWELB(15, b, 1, ends, 2, el, st);
      PELIP(el, 0, 7, mat);
      PELIP(el, 1, 8, sect);
      PELIP(el, 2, 8, sect);
    }
    std::int32_t chain = kNone, bnd = kNone;
    const std::int32_t ten = 10, eleven = node[11];
    NEWDEP(chain, 1, node[10], 10, &eleven, &ten, 1, 0.5f, 1, 1, st);
    NEWBND(0, std::array<std::int32_t, 6>{3, 0, 0, 0, 0, 0}, chain, bnd, st);
    PNODIP(node[10], 0, 2, bnd);
    for (std::int32_t n = 1; n <= 60; ++n) {
      const std::array<std::int32_t, 2> idx{1, 0};
      std::int32_t ld = kNone;
      NEWLOD(1 + n % 2, 2, node[static_cast<std::size_t>(n)], 2, idx.data(), 2, 12, ld, st);
      const std::int32_t ints[2] = {0, 1};  // a real prescribed displacement
      const float f[12] = {static_cast<float>(n), 0, 1};
      PLODAR(ld, 2, ints, 12, f);
    }
    std::int32_t set = kNone;
    NEWSET(set);
    DMPNAM(set, "EVEN", 4);
    TYPSET(set, 1, 1, 10);
    for (std::int32_t n = 2; n <= 100; n += 2) ADDSET(set, 1, 1, 10, node[static_cast<std::size_t>(n)]);
    SAVFIL();
    CLSFIL(kUnit, -1);
    fio::close(kUnit);
    return read_bytes(file);
  }();
  return bytes;
}

inline void put_word(std::vector<char>& bytes, const Damage& d) {
  const std::size_t at = static_cast<std::size_t>(d.record - 1) * kPageBytes + static_cast<std::size_t>(d.word - 1) * 4;
  if (at + 4 <= bytes.size()) std::memcpy(bytes.data() + at, &d.value, 4);
}

inline std::int32_t get_word(const std::vector<char>& bytes, std::int32_t record, std::int32_t word) {
  std::int32_t v = 0;
  std::memcpy(&v, bytes.data() + static_cast<std::size_t>(record - 1) * kPageBytes + static_cast<std::size_t>(word - 1) * 4, 4);
  return v;
}

// The damages a fuzz input describes: groups of 9 bytes, at most 8 used: a
// selector byte, a 32-bit word number and a 32-bit value (little-endian).
// The selector picks the record (modulo the file's records); its lowest bit
// picks whether the word number counts all words of the record or only those
// that are not 0, so that the fuzzer reaches the words that hold something.
inline std::vector<Damage> decode(std::span<const std::uint8_t> data) {
  const std::vector<char>& seed = seed_model();
  const auto records = static_cast<std::int32_t>(seed.size() / kPageBytes);
  std::vector<Damage> out;
  for (std::size_t at = 0; at + 9 <= data.size() && out.size() < 8; at += 9) {
    std::uint32_t word = 0;
    std::int32_t value = 0;
    std::memcpy(&word, data.data() + at + 1, 4);
    std::memcpy(&value, data.data() + at + 5, 4);
    Damage d;
    d.record = data[at] / 2 % records + 1;
    d.value = value;
    if (data[at] & 1) {
      std::vector<std::int32_t> held;
      for (std::int32_t w = 1; w <= kPageWords; ++w)
        if (get_word(seed, d.record, w) != 0) held.push_back(w);
      d.word = held.empty() ? 1 : held[word % held.size()];
    } else {
      d.word = static_cast<std::int32_t>(word % kPageWords) + 1;
    }
    out.push_back(d);
  }
  return out;
}

// Damages of the kind a disk or a careless tool makes: mostly words that
// hold something (a count, a pointer, a length), given a value near it, a
// small one, an extreme one or any at all.
inline std::vector<Damage> random_damages(std::mt19937& rng, const std::vector<char>& seed, int count) {
  const std::int32_t records = static_cast<std::int32_t>(seed.size() / kPageBytes);
  std::vector<Damage> out;
  for (int i = 0; i < count; ++i) {
    Damage d;
    d.record = static_cast<std::int32_t>(rng() % static_cast<std::uint32_t>(records)) + 1;
    d.word = static_cast<std::int32_t>(rng() % kPageWords) + 1;
    for (int tries = 0; tries < 64 && rng() % 8 != 0; ++tries) {
      if (get_word(seed, d.record, d.word) != 0) break;
      d.word = static_cast<std::int32_t>(rng() % kPageWords) + 1;
    }
    const std::int32_t old = get_word(seed, d.record, d.word);
    switch (rng() % 8) {
      case 0: d.value = old + 1; break;
      case 1: d.value = old - 1; break;
      case 2: d.value = 0; break;
      case 3: d.value = -1; break;
      case 4: d.value = static_cast<std::int32_t>(rng() % 64) - 8; break;
      case 5: d.value = rng() % 2 ? INT32_MIN : INT32_MAX; break;
      case 6: d.value = old + static_cast<std::int32_t>(rng() % 40000) - 20000; break;
      default: d.value = static_cast<std::int32_t>(rng()); break;
    }
    out.push_back(d);
  }
  return out;
}

// Reads everything a session would reach of the current super element.
inline void walk_model() {
  std::int32_t nodes = 0, entries = 0, count = 0;
  NUMNOD(nodes, entries);
  std::int32_t entry = kNone;
  for (GIPNDF(entry); entry != kNone; GIPNPN(entry)) {
    std::int32_t node = kNone, number = 0, links = 0, key_n = 0;
    GNPTIP(entry, 5, node);
    GNPEXT(entry, key_n);
    GNODID(node, 201, number);
    GNODID(node, 202, links);
    for (std::int32_t k = 1; k <= links; ++k) {
      std::int32_t element = kNone;
      GNODIP(node, k, 22, element);
    }
    std::array<float, 3> xyz{};
    GNODXZ(node, xyz);
    std::int32_t again = kNone;
    GIPNOD(key_n, again);
    std::int32_t bnd = kNone;
    GNODIP(node, 0, 2, bnd);
    if (bnd != kNone) {
      std::int32_t bnumber = 0, dependency = kNone;
      std::array<std::int32_t, 6> codes{};
      GBNDP(bnd, bnumber, codes, dependency);
    }
  }
  std::int32_t element = kNone;
  NUMEL(count);
  for (GELFST(element); element != kNone; GELNXT(element, element)) {
    std::int32_t ends[8] = {}, nnod = 0, internal = 0, external = 0, type = 0, mat = kNone;
    GELIDT(element, 206, external);
    GELIDT(element, 207, type);
    GELBIP(element, 8, ends, nnod);
    GELIDT(element, 208, internal);
    GELIP(element, 0, 7, mat);
    std::int32_t refs[3 * 8] = {}, given = 0;
    element_node_pointers(element, 8, 10, 8, refs, given);
  }
  std::int32_t set = kNone;
  GSETNX(set);
  if (set != kNone) {
    std::string name(20, ' ');
    std::int32_t chars = 0;
    DMGNAM(set, name, chars);
    OPNSET(set);
    SELSET(set, 10);
    for (;;) {
      std::int32_t isutp = 0, isuin = 0, dtype = 0, member = kNone;
      GNXSEL(set, isutp, isuin, dtype, member);
      if (member == kNone) break;
    }
    CLSSET(set);
  }
  std::int32_t lc = kNone;
  for (GLCFST(lc); lc != kNone; GLCNXT(lc, lc)) {
    std::int32_t number = 0;
    GLCADT(lc, 218, number);
  }
  for (std::int32_t n = 1; n <= 60; ++n) {
    std::int32_t node = kNone;
    GIPNOD(n, node);
    if (node == kNone) continue;
    std::int32_t lc = kNone, head = kNone;
    GIPLCA(1 + n % 2, lc);
    if (lc == kNone) continue;
    GIPLHH(lc, 2, node, head);
    if (head == kNone) continue;
    std::int32_t load = kNone;
    for (GIPLDF(head, load); load != kNone; GLODNX(load, load)) {
      std::int32_t ni = 0, nr = 3, ints[8] = {};
      float reals[8] = {};
      GLODAR(load, ni, ints, nr, reals);
    }
  }
}

// Changes a session makes: a node, the unconnected nodes deleted, one beam.
inline void change_model() {
  std::int32_t st = 0, node = kNone;
  NEWNDN(kNodes + 1, std::array<float, 3>{100.0f, 100.0f, 0.0f}, node, st);
  std::vector<std::int32_t> loose;
  std::int32_t entry = kNone;
  for (GIPNDF(entry); entry != kNone; GIPNPN(entry)) {
    std::int32_t p = kNone, links = 0;
    GNPTIP(entry, 5, p);
    GNODID(p, 202, links);
    if (links < 1) loose.push_back(p);
  }
  for (std::int32_t p : loose) {
    DELNOD(p, st);
    if (st != 0) break;
  }
  std::int32_t element = kNone;
  GIPELB(5, element);
  if (element != kNone) DELEL(element, st);
}

// One run over the seed with DAMAGES applied.
inline Outcome run_case(std::span<const Damage> damages) {
  std::vector<char> bytes = seed_model();
  for (const Damage& d : damages) put_word(bytes, d);
  const std::string file = file_path("damaged.mod");
  std::filesystem::remove(file + ".RBK");
  write_bytes(file, bytes);
  start_run();
  try {
    if (open_unit(file, "OLD") != 0) return Outcome::Refused;
    std::string owner(20, ' ');
    std::int32_t version = 0, status = 0;
    NPGFIL(kUnit, -1, 0, owner, version, status);
    if (status != 0) return Outcome::Refused;
    std::int32_t supno = 0, instance = 0;
    GSELNO(1, supno, instance, status);
    if (status == 0) CURSEL(supno, instance, status);
    if (status != 0) return Outcome::Refused;
    walk_model();
    change_model();
    SAVFIL();
    CLSFIL(kUnit, -1);
    fio::close(kUnit);
    return Outcome::Unnoticed;
  } catch (const RunEnded&) {
    if (harness().system_error) return Outcome::SystemError;
    // The file is left as it was given: nothing of the run was saved.
    if (read_bytes(file) != bytes || std::filesystem::exists(file + ".RBK")) return Outcome::FileChanged;
    return Outcome::ModelFileError;
  }
}

}  // namespace blm::damage
