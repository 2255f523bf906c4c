// Interface-file reader: handlers of the property and whole-structure load
// records of pass 1 (sections, eccentricities, materials, gravity and
// rigid-body loads), of "MORSSOL" in pass 2 and of "BELFIX" in pass 3.
// Arguments as for every record handler (reader_frame.h).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace blm {

// Section records of KIND 1 to 11 ("GBEAMG", "GPIPE", "GIORH", "GUSYI",
// "GCHAN", "GBOX", "GBARM", "GELTH", "GTONP", "GLSEC", "GDOBO"). A
// "GBEAMG" and one dimension record of the same number make one section of
// the dimension record's kind, in either order.
void RGSECT(std::int32_t mode, std::int32_t kind, std::span<float> data, std::int32_t count,
            std::int32_t& ok, std::int32_t& status);

// "GECCEN": eccentricity of kind 1 (a global vector).
void RGECCE(std::int32_t mode, std::span<float> data, std::int32_t count, std::int32_t& ok,
            std::int32_t& status);

// "GECC": eccentricity of kind 4; option 1 gives (0, 0, value 3).
void RGECC(std::int32_t mode, std::span<float> data, std::int32_t count, std::int32_t& ok,
           std::int32_t& status);

// "BELFIX": a hinge; value 3 below 0 kind 1, 0 kind 2, above 0 kind 3 with
// that transformation.
void RBELFI(std::int32_t mode, std::span<float> data, std::int32_t count, std::int32_t& ok,
            std::int32_t& status);

// One material record NAME (the kind follows from the name). A "MORSSEL"
// record's layers become chained materials of kind 28; a layered record
// longer than DATA is read on through the record-reading context (UNIT,
// FORM, END, NEXT_HEADER, LINE), which the reader continues from.
void RMAT(std::int32_t mode, std::string_view name, std::span<float> data, std::int32_t length,
          std::int32_t unit, std::int32_t& count, std::int32_t form, std::int32_t& end,
          std::int32_t& next_header, std::int32_t& line, std::int32_t& ok, std::int32_t& status);

// "BGRAV": the gravity load of a load case (whole-structure load kind 1).
void RBGRAV(std::int32_t mode, std::span<float> data, std::int32_t count, std::int32_t& ok,
            std::int32_t& status);

// "BRIGAC" (KIND 1) and "BRIGVE" (KIND 2): rigid-body acceleration and
// velocity loads (whole-structure load kinds 2 and 3).
void RBRIG(std::int32_t mode, std::span<float> data, std::int32_t count, std::int32_t kind,
           std::int32_t& ok, std::int32_t& status);

}  // namespace blm
