#ifndef RINGCONF_ANALYSERS_LOCANT_CODE_H
#define RINGCONF_ANALYSERS_LOCANT_CODE_H

#include <cstddef>
#include <string_view>

#include "model/ring_convention.h"

// A positional conformation code (see conformation_descriptor.h) of a ring
// numbered carbon first, C_a..C_b then the ring oxygen, written with the
// atoms' locants: position k becomes a + k - 1 and the last position
// (ring_size) "O". With a = 1, "B3,6" becomes "B3,O", "6S2" "OS2" and
// "4C1" stays "4C1"; with a = 2 (sialic acids, C2..C6 and O6) "1C4" becomes
// "2C5". "planar" and the empty code stay as they are.
Ring_code locant_code(std::string_view positional_code, std::size_t ring_size,
                      unsigned first_locant);

#endif
