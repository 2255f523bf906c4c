// Soil data of the model: soil types, the soil profile with its divisions
// and layers, the soil parameters with the mudline level, the control data
// of the soil-data generator and the soil data sets by level. All of it is
// kept as SCA records (data type 701) told apart by their record kind, and
// found through FNDSOI; the handlers here write them.
//
// Invariants the writers keep:
// - soil records have null pointer fields and hold only REAL values (codes
//   and counts as their REAL value, read back as the nearest integer);
// - at most one record per kind and key, and two level sets of one kind are
//   never within 1.0e-4 of each other;
// - a record is never changed in place: the old one is deleted only after
//   every question of its dialogue has been answered.
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// Record kinds of the soil records.
inline constexpr std::int32_t kSoilTypeKind = 10;       // key value 2, the soil number
inline constexpr std::int32_t kSoilProfileKind = 11;    // key value 1, the soil ID
inline constexpr std::int32_t kSoilParameterKind = 12;  // key value 1: 1 parameters, 2-6 sections
inline constexpr std::int32_t kSoilCodeSetKind = 13;    // P-Y/T-Z/Q-Z codes, key the level
inline constexpr std::int32_t kSkinFrictionKind = 14;   // key the level
inline constexpr std::int32_t kTipResistanceKind = 15;  // key the level

// The capacity every caller of FNDSOI passes.
inline constexpr std::int32_t kSoilCapacity = 200;

// Mudline field (value 2 of the soil parameter record) while no mudline
// level has been given.
inline constexpr float kUndefinedMudline = 1234567.0f;

// Soil records by kind. MODE 1: the first record (database order) whose key
// is IDENTIFIER; MODE 2: every record of KIND, one entry each; MODE 3: the
// record whose value 1 lies within 1.0e-4 of the level in VALUES[0].
// RECORD is the record found (always null in mode 2). Modes 1 and 3: VALUES
// receives the record's values and COUNT their number (0 and VALUES
// untouched when none is found). Mode 2: COUNT entries, LIST[i] the record
// pointer (kinds 10, 11, 13-15) or the nearest integer of value 1 (other
// kinds), VALUES[i] value 1 (kinds 13-15) or value 2 (other kinds); level
// sets come ordered from the highest level down. Nothing is written past
// CAPACITY or past the spans: a longer record or list is cut there.
void FNDSOI(std::int32_t mode, std::int32_t kind, std::int32_t identifier, std::int32_t& record,
            std::int32_t capacity, std::span<float> values, std::span<std::int32_t> list,
            std::int32_t& count);

// The mudline level of the soil parameter record: true with LEVEL set when
// the record exists and its mudline is defined (not within 1.0e-4 of the
// undefined value); false and LEVEL untouched otherwise.
bool soil_mudline(float& level);

// DEFINE SOIL: the soil profile of soil ID 1 and the soil parameters.
void SOIDEF(std::int32_t unused);

// DEFINE MOSKET-DATA: the control data sections of the soil-data generator.
void SOIMKT(std::int32_t unused);

// Soil data sets by level. MODE 0 defines them (ASSIGN SOIL-DATA), any other
// mode deletes them (DELETE SOIL DATA). STATUS 0 unless creating a set
// failed, then the creation's status.
void SOIDAT(std::int32_t unused, std::int32_t mode, std::int32_t& status);

// Soil types. MODE 0 is PROPERTY SOIL (any number of types in one command),
// MODE 1 deletes one soil type (DELETE SOIL TYPE); the second argument is
// not read. STATUS 0, or the status of a failed record creation.
void SOIPRP(std::int32_t mode, std::int32_t unused, std::int32_t& status);

// ADD-DISPLAY SOIL-PROFILE: builds the soil-profile display model of the
// soil profile (nodes, beams and one concept "SOIL<id>" of kind 7), after
// dropping the one of an earlier run. STATUS 0 after success, 1 after a
// failed soil-data check, else the failing step's status; left as it was
// when the user ends without a soil ID.
void ADDSOI(std::int32_t& status);

}  // namespace blm
