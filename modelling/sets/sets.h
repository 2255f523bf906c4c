// Node and element selection, set names and named sets.
//
// The selection dialogues (SELNOD, SELELM) do not return a list: they mark
// the chosen nodes (elements) with the value 1 in one decimal digit of the
// record's tag word, 0 on all others, and the caller then walks all nodes
// (elements) and tests that digit (GNODTG / GELTG). Digit 1 belongs to the
// command handlers, 2 to DISPLAY, 3 to the set routines and ALIGN.
//
// Promise: after ISTAT = 1 and NSEL > 0, digit ITAG is 1 on exactly the
// chosen records and 0 on every other. Callers test ISTAT, their own abort
// test (TRMNAT) and NSEL > 0 before they walk the marks.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace blm {

// --- selection --------------------------------------------------------------------

// Node selection into tag digit ITAG (1..5).
//  NSEL  out: hits summed over the turns (a node hit twice counts twice);
//        0 after an abort.
//  MODE  in: 0 asks the user; 1..6 performs that one alternative without
//        asking (1: the number answered at the caller's last alternative
//        prompt). Out: the last alternative used (1 number, 2 GROUP, 3 LINE,
//        4 PLANE, 5 ALL, 6 SET or three or more prompts).
//  NODES in/out: a LINE stores its end nodes in NODES[0..1], a PLANE its
//        three nodes in NODES[0..2]; nothing else writes it. Given two
//        nodes in NODES[0..1] and -1 in NODES[2], LINE offers them as the
//        defaults of its end nodes.
//  ISTAT out: 1 normal end (also with nothing chosen), 2 aborted or no nodes.
void SELNOD(std::int32_t ITAG, std::int32_t& NSEL, std::int32_t& MODE,
            std::span<std::int32_t, 3> NODES, std::int32_t& ISTAT);

// Element selection into tag digit ITAG (1..4); arguments as SELNOD, with
// MODE 1..9 (7 BY-SECTION, 8 BY-MATERIAL, 9 CONNECTED-TO-NODE; a number and
// ALL leave MODE unwritten). LINE, PLANE and CONNECTED-TO-NODE also rewrite
// node digit ITAG.
void SELELM(std::int32_t ITAG, std::int32_t& NSEL, std::int32_t& MODE,
            std::span<std::int32_t, 3> NODES, std::int32_t& ISTAT);

// True when FIRST, LAST and STEP are positive, FIRST < LAST and LAST - FIRST
// is a multiple of STEP.
bool CHKGRP(std::int32_t FIRST, std::int32_t LAST, std::int32_t STEP);

// --- set names and sets from the selection ---------------------------------------

// Reads one set name with alternative list LIST (-301 define, -302 change,
// -303 include; its one alternative END ends the input). KIND 2 also allows
// "*" and "&" (FLAG 1 when the name holds one); every caller passes 1.
// NAME out: exactly 8 characters, the answer cut or blank-padded. LEN out:
// the length as typed, 0 after END or an abort (NAME then blank). Illegal
// characters are reported and the name is asked again.
void INPSNM(std::int32_t LIST, std::int32_t KIND, std::string& NAME, std::int32_t& LEN,
            std::int32_t& FLAG);

// A new unnamed set (member types elements and nodes of the current super
// element) holding the nodes (elements) the user selects in tag digit 3.
// The set is made even when the selection is aborted or empty; the caller
// names, keeps or deletes it. The set is left closed.
// Names in the model are kept in 7-bit characters. False, after the
// refusal "Illegal character in" with the name and a caret under the
// first other character, when NAME holds one.
bool plain_name(std::string_view name);

void SETNOD(std::int32_t& SET);
void SETELM(std::int32_t& SET);

// Removes the record PTR of data type TYPE (10 node, 20 element) from every
// set of the current super element.
void REMALS(std::int32_t PTR, std::int32_t TYPE);

// --- commands --------------------------------------------------------------------

// DEFINE SET (MODE 1), CHANGE SET (2) and DELETE SET (3); one set per call.
void DEFSET(std::int32_t& MODE);

}  // namespace blm
