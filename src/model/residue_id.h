#ifndef RINGCONF_MODEL_RESIDUE_ID_H
#define RINGCONF_MODEL_RESIDUE_ID_H

#include <cstdint>
#include <string>

// Where a ring comes from: the residue of its first ring atom. The texts
// are as they stand in the file.
struct Residue_id {
    std::string residue_name;
    std::string chain;
    std::string insertion_code;
    std::string alt_location;
    std::int32_t residue_number = 0;
    std::int32_t model = 1;
};

#endif
