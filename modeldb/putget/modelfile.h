// Put/get: the model file as a whole. Opening (new or existing) with the
// owner and version check left to the caller, the two control-value arrays
// kept in the file header, super elements with their directories and the
// tree of actual super elements, and auxiliary data sets.
//
// The model file's main directory (record 1) holds the administrative
// types: file header (1020), auxiliary data sets (1030), super elements
// (1000) and actual super elements (1010). Each super element has its own
// directory holding every model data type (schema.h DEFTYP). Routines that
// need the main directory make it current for their work and make the
// current super element's directory current again before returning.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace blm {

// --- model file --------------------------------------------------------------

// Opens the model file on UNIT (already opened for unformatted direct access
// with 65,536-byte records). NEWFLAG non-zero creates the main directory,
// the administrative types, the header record and the root of the
// actual-super-element tree. OWNER (filled to its size) and VERSION come
// from the header. STATUS: 0, kPgNotModelFile (-2000: message -114 for the
// format of an older version, -117 for a file without a model-file header,
// -118 for a format word no version has, each issued), or -12 / a positive
// input/output status of the engine.
void NPGFIL(std::int32_t unit, std::int32_t backup, std::int32_t newflag, std::string& owner,
            std::int32_t& version, std::int32_t& status);

// Integer slot IXIARR and real slot IXRARR of the header record (1..100);
// an index of 0 or less skips that part, one above the stored count is a
// system error. Integer slots 99 and 100 hold the file's token, which the
// engine writes (see note_file_token): no caller writes them.
void GDBVDT(std::int32_t& ivalue, std::int32_t ixiarr, float& rvalue, std::int32_t ixrarr,
            std::int32_t& status);
void PDBVDT(std::int32_t ivalue, std::int32_t ixiarr, float rvalue, std::int32_t ixrarr,
            std::int32_t& status);

// --- super elements ------------------------------------------------------------

// Creates super element (ISUTP, ISUIN): directory, data types and record.
// Does not make it current. An existing pair is a system error (-102).
void NEWSEL(std::int32_t isutp, std::int32_t isuin, std::int32_t& status);
// Makes (ISUTP, ISUIN) current; ISUTP = -1: none (the main directory).
void CURSEL(std::int32_t isutp, std::int32_t isuin, std::int32_t& status);
void EXSSEL(std::int32_t isutp, std::int32_t isuin, std::int32_t& exists, std::int32_t& status);
// The ISELSQ-th super element in order of type.
void GSELNO(std::int32_t iselsq, std::int32_t& isutp, std::int32_t& isuin, std::int32_t& status);
// The current super element; -1, -1 when none.
void WHCSEL(std::int32_t& isutp, std::int32_t& isuin, std::int32_t& status);
// In the current directory (the main one): super-element record or -1.
void FNDSEL(std::int32_t isutp, std::int32_t isuin, std::int32_t& record, std::int32_t& status);

// Actual super elements: the tree in the main directory.
void NEWASU(std::int32_t pisutp, std::int32_t isutp, std::int32_t& isuin, std::int32_t& status);
// In the current directory (the main one): the record or -1.
void FNDASU(std::int32_t isutp, std::int32_t isuin, std::int32_t& record);
void GIPASU(std::int32_t isutp, std::int32_t isuin, std::int32_t& record, std::int32_t& status);
// Codes 204 type, 205 instance, 311 position, 312 height, 313 value, 314 tag;
// PASUDT only 313 and 314.
void GASUDT(std::int32_t record, std::int32_t code, std::int32_t& value, std::int32_t& status);
void PASUDT(std::int32_t record, std::int32_t code, std::int32_t value, std::int32_t& status);
// Codes 301 back link, 302 first child, 303 next sibling.
void GASUIP(std::int32_t record, std::int32_t code, std::int32_t& pointer, std::int32_t& status);
// Tag digit ITAGNO (1..4) := ITAGA (0..9).
void PASUTG(std::int32_t record, std::int32_t itagno, std::int32_t itaga, std::int32_t& status);
// Pre-order: the record after RECORD's subtree / the next record.
void SPRASU(std::int32_t record, std::int32_t& next, std::int32_t& status);
void PREASU(std::int32_t record, std::int32_t& next, std::int32_t& status);
// Heights from RECORD up to the root (DIRECTION 1 after an insertion, 0
// after a removal). Works in the current directory.
void UPDASU(std::int32_t direction, std::int32_t record);
// Copy of SOURCE hung into field LINKFIELD (an offset of the actual-
// super-element layout) of BACK. Works in the current directory.
void CPYASU(std::int32_t back, std::int32_t linkfield, std::int32_t source, std::int32_t& newrec,
            std::int32_t& status);
// Instance translation between the prototype subtree of ISUTP and its copy
// ISUIN: DIRECTION 0 gives ISUINF from ISUIN2, 1 gives ISUIN2 from ISUINF.
void REFASU(std::int32_t direction, std::int32_t isutp, std::int32_t isuin, std::int32_t isutpf,
            std::int32_t& isuinf, std::int32_t& isuin2, std::int32_t& status);

// --- auxiliary data sets -------------------------------------------------------

void EXSAUX(std::int32_t iaux, std::int32_t& exists, std::int32_t& status);
// IAUX = -1: the main directory, no auxiliary data set.
void CURAUX(std::int32_t iaux, std::int32_t& status);
// In the current directory: the administrative record of IAUX or -1.
void GIPAUX(std::int32_t iaux, std::int32_t& record, std::int32_t& status);
// Auxiliary records of the current directory (none unless the directory
// has the auxiliary-record type of the layout).
void FNDAUX(std::int32_t identifier, std::int32_t& record);
// RECORD in: 1 asks for the first; out: the next, -1 after the last.
void GNXAUX(std::int32_t& record);
void NUMAUX(std::int32_t& n);
void GAUXID(std::int32_t record, std::int32_t& identifier);
void GAUXD1(std::int32_t record, std::span<std::int32_t, 3> ints);
void GAUXD2(std::int32_t record, std::span<std::int32_t, 2> ints, std::span<float, 3> reals);
void GAUXD3(std::int32_t record, std::int32_t& ivalue, float& rvalue,
            std::span<std::int32_t, 2> pair1, std::span<std::int32_t, 2> pair2,
            std::span<std::int32_t, 4> pointers);
void GAUXD4(std::int32_t record, std::span<std::int32_t, 2> pointers);
// The load-head field of an auxiliary record (owner of load kind 18); the
// code is not used.
void GAUXLH(std::int32_t aux, std::int32_t code, std::int32_t& head);
void PAUXLH(std::int32_t aux, std::int32_t code, std::int32_t head);

}  // namespace blm
