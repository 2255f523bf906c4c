// Texts about the host (computer, processor, system version, user,
// account, machine number), each fetched once and kept for the run; the
// letter-case setting; the installation texts shown in banners and
// identification blocks; the memory-size setting; the suite status list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace blm {

// Each fills TEXT (cut or blank-padded to its size) from the kept value.
void CMPTXT(std::string& text);  // computer name, at most 80 characters
void PRCTXT(std::string& text);  // processor type number as text
void WINTXT(std::string& text);  // operating system version text
void USRNAM(std::string& text);  // user name, at most 20 characters
void ACCNAM(std::string& text);  // account: the host gives none, so blank

// Network adapter number made non-negative; CCYYMM of today when it is 0.
void MACNUM(std::int32_t& number);

// True when the identification-list item LETTER-CASE is "UPPER"
// (looked up on every call).
bool ISUPPR();

// Memory-size setting for KEY (e.g. "BUFFER") from the MSIZE items of the
// identification list, computer-specific values first; 0 when none.
void GETMSZ(std::string_view key, std::int32_t& result);

// The installation cache, filled on the first call: installation text
// (INSTALLATION item, a blank and the computer name), processor text,
// system version text, machine number and letter-case flag.
void INSINF(std::string& installation, std::string& processor, std::string& windows,
            std::int32_t& machine, bool& upper);

// Starts the suite's status-list program with "/program=.../version=..."
// without waiting; STATUS 0 when a program was found and started, 1 when
// none was found.
void STSLST(std::int32_t& status);

}  // namespace blm
