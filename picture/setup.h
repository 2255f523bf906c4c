// Start-up of the picture module, its picture parameter block and picture
// flags, and its identification.
//
// The picture parameter block (25 logical colours and 25 sizes of picture
// items) is saved with every model; program control reads and fills it
// through picture_parameters() when it saves and reopens a model.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "control/main/program_seam.h"

namespace blm {

// Start-up: the defaults, DEVICE in slot 1 (current, not yet opened), the
// parameter block from INTS and REALS, then the eye directions EYES (three
// reals per view) with the up axes AXES of VIEWS views (1, 2 or 4); last
// the module's picture buffer, made in the kernel and selected.
void PICINI(std::int32_t device, std::span<const float> eyes, std::span<const std::int32_t> ints,
            std::span<const std::int32_t> styles, std::span<const std::int32_t> axes,
            std::span<const float> reals, std::int32_t views);
// The module defaults with the ten line-style numbers STYLES and VIEWS views.
void PICDEF(std::span<const std::int32_t> styles, std::int32_t views);
// "IMAJ", "KUVRA Picture Module", "7.1-02", " ", " ", "10-FEB-2004".
void PICIDN(std::string& tag, std::string& description, std::string& version,
            std::string& field4, std::string& field5, std::string& date);

PictureParameters& picture_parameters();
// Parameter INDEX (1..25); another index ends the run naming the routine.
std::int32_t GETIPP(std::int32_t index);
void SETIPR(std::int32_t index, std::int32_t value);
float GETRPP(std::int32_t index);
void PUTRPP(std::int32_t index, float value);

void SETHID(std::int32_t value);
std::int32_t IGHID();
void SETPRS(std::int32_t value);
std::int32_t IGPRS();
// 1: the next model picture fits its scale to the model.
void SETPKD(std::int32_t value);
std::int32_t GETPKD();
// OPERATION 1 stores VALUE as the picture update switch, 2 returns it in
// VALUE; any other operation does nothing.
void PICFLG(std::int32_t operation, std::int32_t& value);
// The last graphics error the error display let pass (23, 91, 92, 93, 96).
void CLRGER();
void IGGERR(std::int32_t& value);
// Called after a display command has drawn.
void PICUPD();

}  // namespace blm
