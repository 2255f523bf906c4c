// Put/get: member concepts (type 700), SCA records (type 701) and
// general-sandwich section records (type 390) of the current super element.
//
// A concept owns its name record, its description record and its virtual
// arrays: they go when the concept is deleted. An SCA record owns its name
// and description records. General-sandwich records of the four kinds
// (2 GSLAYER, 3 GSLPLATE, 4 STIFFENER, 5 SEPARATION CARD) are indexed by
// (kind, number) in one B-tree; counts are checked against the caller's
// maxima and an overflow is a system error.
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// --- concepts ----------------------------------------------------------------------

void NEWSCO(std::int32_t object, std::int32_t name, std::int32_t i3, std::int32_t i4,
            std::int32_t p5, std::int32_t a6, std::int32_t a7, std::int32_t i8, std::int32_t i9,
            std::int32_t a13, std::int32_t a12, std::int32_t& concept_record,
            std::int32_t& status);
void GETSCO(std::int32_t concept_record, std::int32_t& object, std::int32_t& name,
            std::int32_t& description, std::int32_t& i3, std::int32_t& i4, std::int32_t& p5,
            std::int32_t& a6, std::int32_t& a7, std::int32_t& i8, std::int32_t& i9,
            std::int32_t& a10, std::int32_t& i11, std::int32_t& a13, std::int32_t& a12);
void PDISCO(std::int32_t concept_record, std::int32_t object);
void PDSCO1(std::int32_t concept_record, std::int32_t a6, std::int32_t a7);
void PDSCO2(std::int32_t concept_record, std::int32_t i3, std::int32_t i4, std::int32_t p5,
            std::int32_t i8, std::int32_t i9);
void PDSCO3(std::int32_t concept_record, std::int32_t i8, std::int32_t i9);
void PDSCO4(std::int32_t concept_record, std::int32_t name);
void PDSCO5(std::int32_t concept_record, std::int32_t a10, std::int32_t i11);
void PDSCO6(std::int32_t concept_record, std::int32_t a13, std::int32_t a12);
void PDSCO7(std::int32_t concept_record, std::int32_t p5);
void GESCOP(std::int32_t concept_record, std::int32_t& object);
void GESCON(std::int32_t concept_record, std::int32_t& name);
void GSCOTR(std::int32_t concept_record, std::int32_t& i3, std::int32_t& i4);
void GDSCO1(std::int32_t concept_record, std::int32_t& a13, std::int32_t& a12);
void NUMSCO(std::int32_t& n);
// The first concept in storage order whose name / object field equals the
// pointer, or -1.
void FNDSCN(std::int32_t name, std::int32_t& concept_record);
void FNDSCP(std::int32_t object, std::int32_t& concept_record);
void DELSCO(std::int32_t concept_record);

// --- SCA records ------------------------------------------------------------------------

void NEWSCA(std::int32_t object, std::int32_t name, std::int32_t ivalue, const float* values,
            std::int32_t n, std::int32_t& record, std::int32_t& status);
// N := the stored count; at most VALUES.size() values are copied.
void GETSCA(std::int32_t record, std::int32_t& object, std::int32_t& name,
            std::int32_t& description, std::int32_t& ivalue, std::span<float> values,
            std::int32_t& n);
void PDISCA(std::int32_t record, std::int32_t object);
// The first record in storage order with these object and integer fields.
void FNDSCA(std::int32_t object, std::int32_t ivalue, std::int32_t& record);
void DELSCA(std::int32_t record);

// --- general-sandwich sections ---------------------------------------------------------

void NGSGSW(std::int32_t kind, std::int32_t number, std::int32_t ivalue,
            const std::int32_t* layers, std::int32_t n, std::int32_t maximum,
            std::int32_t& status);
void NPLGSW(std::int32_t kind, std::int32_t number, std::int32_t int2, float real3,
            const std::int32_t* eccentricities, std::int32_t ne, std::int32_t int4,
            std::int32_t max_ne, const float* thicknesses, std::int32_t nt, std::int32_t int_last,
            std::int32_t max_nt, std::int32_t& status);
void NSTGSW(std::int32_t kind, std::int32_t number, std::int32_t int2, float real3,
            const std::int32_t* eccentricities, std::int32_t ne, std::int32_t int4,
            std::int32_t max_ne, const std::int32_t* sections, std::int32_t ns,
            std::int32_t max_ns, std::int32_t ivalue, float rvalue, std::int32_t& status);
// VALUES: the field-4 value followed by the N distances.
void NSPGSW(std::int32_t kind, std::int32_t number, std::int32_t maximum, std::int32_t ivalue,
            std::int32_t n, const float* values, std::int32_t& status);

// LENGTH is the record length (4 + N); it is not stored.
void PGSGSW(std::int32_t record, std::int32_t length, std::int32_t ivalue,
            const std::int32_t* layers, std::int32_t n, std::int32_t maximum);
void PPLGSW(std::int32_t record, std::int32_t int2, float real3,
            const std::int32_t* eccentricities, std::int32_t ne, std::int32_t int4,
            std::int32_t max_ne, const float* thicknesses, std::int32_t nt, std::int32_t int_last,
            std::int32_t max_nt);
void PSTGSW(std::int32_t record, std::int32_t int2, float real3,
            const std::int32_t* eccentricities, std::int32_t ne, std::int32_t int4,
            std::int32_t max_ne, const std::int32_t* sections, std::int32_t ns,
            std::int32_t max_ns, std::int32_t ivalue, float rvalue);
void PSPGSW(std::int32_t record, std::int32_t maximum, std::int32_t ivalue, std::int32_t n,
            const float* values);

// LENGTH out: the record's length.
void GGSGSW(std::int32_t record, std::int32_t& length, std::int32_t& ivalue, std::int32_t* layers,
            std::int32_t& n, std::int32_t maximum);
void GPLGSW(std::int32_t record, std::int32_t& int2, float& real3, std::int32_t* eccentricities,
            std::int32_t& ne, std::int32_t& int4, std::int32_t max_ne, float* thicknesses,
            std::int32_t& nt, std::int32_t& int_last, std::int32_t max_nt);
void GSTGSW(std::int32_t record, std::int32_t& int2, float& real3, std::int32_t* eccentricities,
            std::int32_t& ne, std::int32_t& int4, std::int32_t max_ne, std::int32_t* sections,
            std::int32_t& ns, std::int32_t max_ns, std::int32_t& ivalue, float& rvalue);
void GSPGSW(std::int32_t record, std::int32_t maximum, std::int32_t& ivalue, std::int32_t& n,
            float* values);
void GGSWHD(std::int32_t record, std::int32_t& kind, std::int32_t& number);

void GIPGSW(std::int32_t number, std::int32_t& record);
void GFSGSW(std::int32_t& record);
void GNXGSW(std::int32_t record, std::int32_t& next);

}  // namespace blm
