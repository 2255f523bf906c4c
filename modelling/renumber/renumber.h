// RENUMBER NODE, ELEMENT, SECTION, MATERIAL and LOADCASE: give one record a
// new, free external number. Every reference in the model is a database
// pointer, so only the renumbered record changes; the next free numbers of
// the command state are left alone. Each handler repeats old number / new
// number pairs until END or an abort.
#pragma once

namespace blm {

void RNNODE();
void RNELEM();
void RNSECT();
void RNMATE();
void RNLDCS();

}  // namespace blm
