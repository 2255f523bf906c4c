// Put/get: property records of the current super element (materials,
// sections, transformations, eccentricities, hinges, boundary and initial
// conditions), linear dependencies and the read-only IEQ records.
//
// Every property kind has one search key, its number. A non-zero number is
// unique per kind (creation refuses a duplicate with the kind's status);
// number 0 may occur many times. Link fields not set hold -1.
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// --- creation ---------------------------------------------------------------------

void NEWMAT(std::int32_t number, std::int32_t kind, const float* values, std::int32_t count,
            std::int32_t& pointer, std::int32_t& status);
void NEWSCT(std::int32_t number, std::int32_t kind, std::int32_t extra, const float* values,
            std::int32_t count, std::int32_t& pointer, std::int32_t& status);
void NEWTRN(std::int32_t number, std::span<const float, 12> values, std::int32_t& pointer,
            std::int32_t& status);
void NEWECC(std::int32_t number, std::int32_t kind, std::int32_t pointer1, std::int32_t pointer2,
            std::span<const float, 6> values, std::int32_t& pointer, std::int32_t& status);
void NEWHNG(std::int32_t number, std::int32_t int1, std::int32_t int2, std::int32_t link,
            std::span<const float, 6> values, std::int32_t& pointer, std::int32_t& status);
void NEWBND(std::int32_t number, std::span<const std::int32_t, 6> codes, std::int32_t link,
            std::int32_t& pointer, std::int32_t& status);
void NEWICO(std::int32_t number, std::int32_t kind, std::span<const float, 6> values,
            std::int32_t& pointer, std::int32_t& status);

// --- shapes --------------------------------------------------------------------------
// The values a section of KIND (1 to 11) stores, and a material of KIND
// whose count is fixed; 0 for another kind (a material curve's count is
// twice its points and a base). A record of another count, or another
// kind, is damage wherever it is read (the routines below say so).

std::int32_t section_values(std::int32_t kind);
std::int32_t material_values(std::int32_t kind);

// --- whole-record get and put ---------------------------------------------------------
// GMATP / GSCTP: COUNT in: room in VALUES; out: min(room, stored count).
// PMATP / PSCTP: the kind may not change and the count may not shrink
// (system errors).

void GMATP(std::int32_t pointer, std::int32_t& number, std::int32_t& kind, float* values,
           std::int32_t& count);
void PMATP(std::int32_t pointer, std::int32_t number, std::int32_t kind, const float* values,
           std::int32_t count);
void GSCTP(std::int32_t pointer, std::int32_t& number, std::int32_t& kind, std::int32_t& extra,
           float* values, std::int32_t& count);
void PSCTP(std::int32_t pointer, std::int32_t number, std::int32_t kind, std::int32_t extra,
           const float* values, std::int32_t count);
void GTRNP(std::int32_t pointer, std::int32_t& number, std::span<float, 12> values);
void PTRNP(std::int32_t pointer, std::int32_t number, std::span<const float, 12> values);
void GTRNKD(std::int32_t pointer, std::int32_t& kind);
void GECCP(std::int32_t pointer, std::int32_t& number, std::int32_t& kind, std::int32_t& pointer1,
           std::int32_t& pointer2, std::span<float, 6> values);
void PECCP(std::int32_t pointer, std::int32_t number, std::int32_t kind, std::int32_t pointer1,
           std::int32_t pointer2, std::span<const float, 6> values);
void GHNGP(std::int32_t pointer, std::int32_t& number, std::int32_t& int1, std::int32_t& int2,
           std::int32_t& link, std::span<float, 6> values);
void PHNGP(std::int32_t pointer, std::int32_t number, std::int32_t int1, std::int32_t int2,
           std::int32_t link, std::span<const float, 6> values);
void GBNDP(std::int32_t pointer, std::int32_t& number, std::span<std::int32_t, 6> codes,
           std::int32_t& link);
// Sets key 1 only for a non-zero number.
void PBNDP(std::int32_t pointer, std::int32_t number, std::span<const std::int32_t, 6> codes,
           std::int32_t link);
void GICOP(std::int32_t pointer, std::int32_t& number, std::int32_t& kind,
           std::span<float, 6> values);
void PICOP(std::int32_t pointer, std::int32_t number, std::int32_t kind,
           std::span<const float, 6> values);

// --- attribute pointers by code -------------------------------------------------------
// Materials: 114, 115, 116, 3 own links; 117, 130, 131, 132, 133 one shared
// slot told apart by its tag. Sections and transformations: 114, 115.

void GMATIP(std::int32_t pointer, std::int32_t code, std::int32_t& link);
void PMATIP(std::int32_t pointer, std::int32_t code, std::int32_t link);
void PMATIX(std::int32_t pointer, std::int32_t code, std::int32_t link);
void GSCTIP(std::int32_t pointer, std::int32_t code, std::int32_t& link);
void PSCTIP(std::int32_t pointer, std::int32_t code, std::int32_t link);
void GTRNIP(std::int32_t pointer, std::int32_t code, std::int32_t& link);
void GTRNIX(std::int32_t pointer, std::int32_t code, std::int32_t& link);

// --- counting, finding, walking, deleting ---------------------------------------------
// NUMxxx the count; GSQxxx the N-th by number (-1 outside 1..count); GIPxxx
// by number (-1 when none); GNXxxx next in storage order (1: the first).

void NUMMAT(std::int32_t& n);
void GSQMAT(std::int32_t n, std::int32_t& pointer);
void GIPMAT(std::int32_t number, std::int32_t& pointer);
void GNXMAT(std::int32_t pointer, std::int32_t& next);
// Deletes the material and the chain of materials on its code-116 link.
void DELMAT(std::int32_t& pointer);
void NUMSCT(std::int32_t& n);
void GSQSCT(std::int32_t n, std::int32_t& pointer);
void GIPSCT(std::int32_t number, std::int32_t& pointer);
void GNXSCT(std::int32_t pointer, std::int32_t& next);
void DELSCT(std::int32_t pointer);
void NUMTRN(std::int32_t& n);
void GSQTRN(std::int32_t n, std::int32_t& pointer);
void GIPTRN(std::int32_t number, std::int32_t& pointer);
void DELTRN(std::int32_t pointer);
void NUMECC(std::int32_t& n);
void GSQECC(std::int32_t n, std::int32_t& pointer);
void GIPECC(std::int32_t number, std::int32_t& pointer);
void DELECC(std::int32_t pointer);
void NUMHNG(std::int32_t& n);
void GSQHNG(std::int32_t n, std::int32_t& pointer);
void GIPHNG(std::int32_t number, std::int32_t& pointer);
void DELHNG(std::int32_t pointer);
void DELBND(std::int32_t pointer);
void DELICO(std::int32_t pointer);

// --- linear dependencies ----------------------------------------------------------------
// A chain of records, one per identity (pointer field, first and second
// identifier, n, the n term pointers and integers); the caller keeps the
// chain's first record (HEAD). The first record's tally is 1 plus the n of
// every later record; the others hold 0.

// Finds or appends the record of the identity and stores COEFFICIENT at
// (I, J), both 1..6 (otherwise kPgBadDof and nothing created or written).
void NEWDEP(std::int32_t& head, std::int32_t id1, std::int32_t pfield, std::int32_t id2,
            const std::int32_t* term_pointers, const std::int32_t* term_ints, std::int32_t n,
            float coefficient, std::int32_t i, std::int32_t j, std::int32_t& status);
// The find-or-append step: BUFOFF and LENGTH of the record found or made.
void ADDDEP(std::int32_t& head, std::int32_t id1, std::int32_t pfield, std::int32_t id2,
            const std::int32_t* term_pointers, const std::int32_t* term_ints, std::int32_t n,
            std::int32_t& bufoff, std::int32_t& length, std::int32_t& status);
void FNDDEP(std::int32_t head, std::int32_t id1, std::int32_t pfield, std::int32_t id2,
            const std::int32_t* term_pointers, const std::int32_t* term_ints, std::int32_t n,
            std::int32_t& pointer);
// COUNT in: room in the term arrays; out: min(room, n). The 36 coefficients
// always come whole (coefficient (i, j) at [i - 1 + 6 (j - 1)]).
void GDEPP(std::int32_t pointer, std::int32_t& pfield, std::int32_t& id2,
           std::int32_t* term_pointers, std::int32_t* term_ints, std::int32_t& id1,
           std::span<float, 36> coefficients, std::int32_t& count, std::int32_t& tally);
void GNXDEP(std::int32_t pointer, std::int32_t& next);
// Deletes one record and takes it out of its chain: a later record of a
// chain is unlinked from its predecessor; the first record of a chain hands
// the chain (and its tally) to its successor, which the holder of the chain
// must take from GNXDEP before the call.
void DELDEP(std::int32_t pointer);

// --- IEQ records (read only) ------------------------------------------------------------

void NUMIEQ(std::int32_t& n);
void GFSIEQ(std::int32_t& pointer);
void GNXIEQ(std::int32_t pointer, std::int32_t& next);
// STATUS 1 when the record has no instance length (nothing read); otherwise
// left as the caller set it.
void GIEQP(std::int32_t pointer, std::int32_t& int1, std::int32_t& int2,
           std::span<float, 42> reals, std::span<std::int32_t, 42> ints, std::int32_t& status);

}  // namespace blm
