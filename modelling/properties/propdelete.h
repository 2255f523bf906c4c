// DELETE TRANSFORMATION, SECTION and MATERIAL (by number, refused while the
// object is in use) and DELETE HINGE and ECCENTRICITY (at the ends of the
// selected elements). The command loop calls each without arguments.
#pragma once

namespace blm {

void DTRANS();
void DSECT();
void DMATER();
void DHINGE();
void DECC();

}  // namespace blm
