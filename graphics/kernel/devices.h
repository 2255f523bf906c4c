// Devices and the driver dispatch: at most four initialised devices in the
// slots 1..4, one of them current; device number = variant * 100 + device
// code; the driver table leads from a device code to a driver number.
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// Calls the current driver with OPERATION (1 initialise, 2 execute, 3
// release, 4 control request).
void CALDRV(std::int32_t operation);

// API routines.
void NITDEV(std::int32_t device);
void SELDEV(std::int32_t device);
void RLSDEV(std::int32_t device);
void CLRDEV(std::int32_t device, std::int32_t colour);
void INQDRV(std::int32_t code, std::int32_t& result);
void DATDEV(std::span<std::int32_t> idata, std::int32_t ni, std::span<float> rdata, std::int32_t nr);

// Helpers: make device D current (-1: none); start a new frame.
void SETDEV(std::int32_t device);
void CLRWRK(std::int32_t colour);
// Device description of the current device into the operand block (NI
// integers) and the reply block (NR reals); the worker of DATDEV.
void DEVINQ(std::int32_t ni, std::int32_t nr);

// Builds the driver table (last step of the start-up defaults).
void DRVTAB();

}  // namespace blm
