// Interface-file writer: the named sets ("TDSETNAM", "GSETMEMB") and the
// structure concepts with their attributes ("SCONCEPT", "SCONMESH",
// "TDSCONC", "SCONPLIS", "SPROSELE", "SPROSECT" ... "SPROSOIL").
// Arguments as for every record writer (writer_frame.h).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace blm {

// Every named set of kind 0 (elements and nodes), 1 (nodes only) or 2
// (elements only) that has members: its name record, then its element and
// node members by internal number in records of at most 1019 members.
// The sets are numbered 1, 2, ... in set order. SUPER and DIMENSION are
// not used; PROGRAM goes on to the name-record writer. An element member
// that is not among the elements ends the run as a system error naming
// "WSET".
void WSET(std::int32_t super, std::span<float> values, std::int32_t length,
          std::int32_t dimension, std::int32_t unit, std::int32_t form,
          std::string_view program, std::int32_t program_length, std::int32_t& cards,
          std::int32_t& status);

// Every structure concept and concept attribute. Renumbers the concepts
// 1, 2, ... in database order and the attributes per kind (kinds 10 to 15
// share one count) and keeps those numbers in the model.
void WSCONC(std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status);

// The numbering of WSCONC alone. Numbering again without a change of the
// concepts in between gives every concept and attribute the same number.
void number_concepts();

}  // namespace blm
