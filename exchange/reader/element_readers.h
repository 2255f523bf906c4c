// Interface-file reader: handlers of the records that tie the model
// together once its nodes and properties exist: elements and unit vectors
// (pass 3), element property references (pass 4), node loads (pass 3) and
// element loads (pass 4), sets with their names and descriptions, names of
// sections, materials and concepts, the concepts' contents, general
// sandwiches (pass 3), node coordinates (pass 3) and linear dependencies
// (pass 4).
//
// Arguments as for every record handler (reader_frame.h): MODE is the units
// digit of the reader's mode (2 for READ); DATA the data area (value k is
// DATA[k - 1]) with COUNT values of the current record; OK the record-OK
// flag (set to 1 on entry, 0 to reject the record); STATUS non-zero stops
// the reading. Handlers that read the rest of a long record themselves take
// the record-reading context (LENGTH of the data area, UNIT, FORM, END,
// NEXT_HEADER, LINE) and leave it for the reader to continue from.
// Nodes and elements are found by internal number throughout.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace blm {

// --- elements ------------------------------------------------------------------------

// "GELMNT1": one basic element (external number value 1, internal number
// value 2 only checked unused, type value 3, type addition value 4 stored as
// element integer 211, nodes from value 5 on, trailing zeros being padding).
// Type 70 or an unknown type stops the reading.
void RGELM1(std::int32_t mode, std::span<float> data, std::int32_t count, std::int32_t& ok,
            std::int32_t& status);

// "GUNIVEC": keeps the unit vector (values 2 to 4) under its number (value 1)
// for the "GELREF1" records of pass 4, for the rest of the read.
void RGUNIV(std::int32_t mode, std::span<float> data, std::int32_t count, std::int32_t& ok,
            std::int32_t& status);

// Deletes every attribute record of KIND (the reader's finish passes 0: the
// unit vectors).
void DELSCK(std::int32_t kind);

// "GELREF1": material, section or general sandwich, fixations,
// eccentricities and a transformation or local z axes of an element. A
// fixation or eccentricity number 0 in a list gets a dummy record.
void RGELR1(std::int32_t mode, std::span<float> data, std::int32_t length, std::int32_t unit,
            std::int32_t& count, std::int32_t form, std::int32_t& end,
            std::int32_t& next_header, std::int32_t& line, std::int32_t& ok,
            std::int32_t& status);

// --- loads ---------------------------------------------------------------------------

// Node loads of record CODE: 1 "BNDISPL", 3 "BNLOAD", 4 "BNACCLO",
// 5 "BNTEMP", 6 "BNLOAX" (passed over). The load gets kind CODE and twelve
// reals (real parts of the six degrees of freedom, then the imaginary).
void RNLOAD(std::int32_t mode, std::int32_t code, std::span<float> data, std::int32_t count,
            std::int32_t& ok, std::int32_t& status);

// Element loads of record CODE: 1 "BEUSLO", 2 "BELLO2", 3 "BEUVLO",
// 4 "BELOAD1", 5 "BEISTE", 6 "BELLAX" (passed over).
void RELOAD(std::int32_t mode, std::int32_t code, std::span<float> data, std::int32_t count,
            std::int32_t& ok, std::int32_t& status);

// --- sets, names and descriptions ------------------------------------------------------

// "GSETMEMB" in pass 3: one empty set per set number, entered into the
// reader's set table SETS (key: set number; data: the set).
void RSETNW(std::int32_t mode, std::span<float> data, std::int32_t length, std::int32_t sets);

// "GSETMEMB" in pass 4: the member type (declared once, by the record of
// index 1, whatever the order of the records) and the nodes or elements of
// the set. A set that no "TDSETNAM" names stays without a name.
void RSETMB(std::int32_t mode, std::span<float> data, std::int32_t length, std::int32_t sets,
            std::int32_t unit, std::int32_t& count, std::int32_t form, std::int32_t& end,
            std::int32_t& next_header, std::int32_t& line, std::int32_t& ok,
            std::int32_t& status);

// "TDSETNAM": the name of a set (text line 1) and its description lines
// (text lines 2 on). TEXT is the reader's text area. A set number that no
// "GSETMEMB" gives is an empty set: passed over with a note.
void RTDSET(std::int32_t mode, std::span<float> data, std::int32_t length,
            std::span<const std::string> text, std::int32_t sets, std::int32_t unit,
            std::int32_t& count, std::int32_t form, std::int32_t& end,
            std::int32_t& next_header, std::int32_t& line, std::int32_t& ok,
            std::int32_t& status);

// After the last pass: each set of the reader's set table SETS that no
// "TDSETNAM" named is told once, at severity 1: it is read without a name,
// and a set without a name is not written.
void sets_without_name(std::int32_t sets);

// "TDSECT", "TDMATER", "TDSCONC": the name and description lines of a
// section, material or concept.
void RTDSCT(std::int32_t mode, std::span<float> data, std::int32_t length,
            std::span<const std::string> text, std::int32_t unit, std::int32_t& count,
            std::int32_t form, std::int32_t& end, std::int32_t& next_header,
            std::int32_t& line, std::int32_t& ok, std::int32_t& status);
void RTDMAT(std::int32_t mode, std::span<float> data, std::int32_t length,
            std::span<const std::string> text, std::int32_t unit, std::int32_t& count,
            std::int32_t form, std::int32_t& end, std::int32_t& next_header,
            std::int32_t& line, std::int32_t& ok, std::int32_t& status);
void RTDSCO(std::int32_t mode, std::span<float> data, std::int32_t length,
            std::span<const std::string> text, std::int32_t unit, std::int32_t& count,
            std::int32_t form, std::int32_t& end, std::int32_t& next_header,
            std::int32_t& line, std::int32_t& ok, std::int32_t& status);

// --- concepts --------------------------------------------------------------------------
// A concept, node or element reference that names nothing rejects its
// record; a property reference that names nothing is null.

// "SCONCEPT" in pass 3: type, role, parent and the two concept lists.
void RSCON3(std::int32_t mode, std::span<float> data, std::int32_t count, std::int32_t line,
            std::int32_t& ok, std::int32_t& status);

// The ten "SPRO..." records: one property attribute record (kinds 1 to 15).
void RSPRO(std::int32_t mode, std::span<float> data, std::int32_t count, std::int32_t line,
           std::int32_t& ok, std::int32_t& status);

// "SCONMESH": the node of a joint concept or the element of a segment.
void RSCMSH(std::int32_t mode, std::span<float> data, std::int32_t count, std::int32_t line,
            std::int32_t& ok, std::int32_t& status);

// "SCONPLIS": a concept's list of property records.
void RSCPLS(std::int32_t mode, std::span<float> data, std::int32_t count, std::int32_t line,
            std::int32_t& ok, std::int32_t& status);

// After the last pass: true when every joint and segment concept got its
// node or element; otherwise each that did not is named with the line of
// its "SCONCEPT" (message -33 at severity 2, and the record's place).
bool concepts_meshed();

// --- general sandwiches ----------------------------------------------------------------

// Record CODE (the sandwich kind): 2 "GSLAYER", 3 "GSLPLATE", 4 "GSLSTIFF",
// 5 "GSEPSPEC", keyed by (CODE, value 1).
void RGSLAY(std::int32_t code, std::span<float> data, std::int32_t length, std::int32_t& ok,
            std::int32_t& status);

// --- node coordinates and linear dependencies --------------------------------------------

// "GCOORD": the coordinates of a node (values 2 to 4).
void RGCORD(std::int32_t mode, std::span<float> data, std::int32_t count, std::int32_t& ok,
            std::int32_t& status);

// The node of internal number N, made by the "GNODE" whose line is LINE,
// waits for its "GCOORD".
void node_unplaced(std::int32_t n, std::int32_t line);

// After the last pass: true when every node got its coordinates; otherwise
// each that did not is named (message -33, at severity 2) with the line of
// its "GNODE".
bool nodes_placed();

// "BLDEP": the coefficients of a dependent node on an independent node.
void RBLDEP(std::int32_t mode, std::span<float> data, std::int32_t& count, std::int32_t length,
            std::int32_t unit, std::int32_t form, std::int32_t& end, std::int32_t& next_header,
            std::int32_t& line, std::int32_t& ok, std::int32_t& status);

}  // namespace blm
