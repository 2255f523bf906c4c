// Put/get: loads of the current super element.
//
// A load case (found by its number) holds, per load kind, a list of load
// heads; a head gathers the loads of one kind on one owner (a node, an
// element, an auxiliary record, or nobody for kinds 1 and 30). A head with
// NIDX index values sorts its loads by the first NIDX - 1 values in an AVL
// index (NIDX > 1); the last value is the load's position in the chain of
// its entry.
//
// Invariants kept by NEWLOD and DELLOD:
//  - the heads of one kind in one load case, and the heads of one owner for
//    one kind, form doubly linked lists whose first head is in the load
//    case's field and in the owner's attribute of the kind's code;
//  - a head exists only while it holds a load, an index node only while its
//    entry holds a load, a load case only while it holds a head;
//  - a NEWLOD that fails leaves no record behind.
//
// GLODIX, GLODAR and DELLOD first check that a load of the structure, a node
// or an element has a shape its kind allows (its type code, its counts
// filling its record, the forms its integers choose): a load of another
// shape ends the run as a damaged model file.
#pragma once

#include <cstdint>

namespace blm {

// --- load cases ------------------------------------------------------------------

void GIPLCA(std::int32_t number, std::int32_t& lc);
void GSQLCA(std::int32_t n, std::int32_t& lc);
void GLCFST(std::int32_t& lc);
void GLCNXT(std::int32_t lc, std::int32_t& next);
// Codes 218 number (PLCADT also re-keys), 217 attribute.
void GLCADT(std::int32_t lc, std::int32_t code, std::int32_t& value);
void PLCADT(std::int32_t lc, std::int32_t code, std::int32_t value);
// Codes 14, 51..59, 60..68, 70..76: the first head of a kind.
void GLCAIP(std::int32_t lc, std::int32_t code, std::int32_t& pointer);

// --- load heads ----------------------------------------------------------------------

// Codes 15 load case, 16/17 next/previous head of the kind, 18/19 next/
// previous head of the owner, 20 owner.
void GLHDIP(std::int32_t head, std::int32_t code, std::int32_t& pointer);
void GIPLHH(std::int32_t lc, std::int32_t kind, std::int32_t owner, std::int32_t& head);
void GIPLDF(std::int32_t head, std::int32_t& load);

// --- loads ------------------------------------------------------------------------------

// Creates a load (and the load case, head and index entry it needs) at the
// end of the chain of its entry. STATUS 0, or -12 / a positive engine status
// with nothing created.
void NEWLOD(std::int32_t lcnum, std::int32_t kind, std::int32_t owner, std::int32_t nidx,
            const std::int32_t* index, std::int32_t ni, std::int32_t nr, std::int32_t& load,
            std::int32_t& status);
// Deletes a load and whatever becomes empty (index node, head, load case).
void DELLOD(std::int32_t load);
void GIPLDI(std::int32_t head, std::int32_t nidx, const std::int32_t* index, std::int32_t& load);
void GLODIX(std::int32_t load, std::int32_t nidx, std::int32_t* index);
void GLODNX(std::int32_t load, std::int32_t& next);
void GLODIT(std::int32_t load, std::int32_t& ivalue, std::int32_t& pointer1,
            std::int32_t& pointer2);
// NI and NR in: room in the arrays; out: the stored counts.
void GLODAR(std::int32_t load, std::int32_t& ni, std::int32_t* ints, std::int32_t& nr,
            float* reals);
void PLODAR(std::int32_t load, std::int32_t ni, const std::int32_t* ints, std::int32_t nr,
            const float* reals);
// Codes 213 load cases, 214 heads, 215 index records, 216 loads.
void CNTLOD(std::int32_t code, std::int32_t& n);

// --- owners of load kinds 10 to 17 -------------------------------------------------------
// Not present in this program: each call reports message -116 and ends in a
// system error under its own name.

void SPNTIP(std::int32_t owner, std::int32_t code, std::int32_t head);
void GPNTIP(std::int32_t owner, std::int32_t code, std::int32_t& head);
void CNTPNT(std::int32_t& n);
void SLINIP(std::int32_t owner, std::int32_t code, std::int32_t head);
void GLINIP(std::int32_t owner, std::int32_t code, std::int32_t& head);
void CNTLIN(std::int32_t& n);
void SSURIP(std::int32_t owner, std::int32_t code, std::int32_t head);
void GSURIP(std::int32_t owner, std::int32_t code, std::int32_t& head);
void CNTSUR(std::int32_t& n);
void SBODIP(std::int32_t owner, std::int32_t code, std::int32_t head);
void GBODIP(std::int32_t owner, std::int32_t code, std::int32_t& head);
void CNTBOD(std::int32_t& n);
void STUBIP(std::int32_t owner, std::int32_t code, std::int32_t head);
void GTUBIP(std::int32_t owner, std::int32_t code, std::int32_t& head);
void NUMTUB(std::int32_t& n);
void SPCHIP(std::int32_t owner, std::int32_t code, std::int32_t head);
void GPCHIP(std::int32_t owner, std::int32_t code, std::int32_t& head);
void NUMPCH(std::int32_t& n);
void SPBSIP(std::int32_t owner, std::int32_t code, std::int32_t head);
void GPBSIP(std::int32_t owner, std::int32_t code, std::int32_t& head);
void NUMPBS(std::int32_t& n);

}  // namespace blm
