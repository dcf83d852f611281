#include "readers/mmcif_start.h"

#include "readers/cif_tokenizer.h"

bool is_mmcif_start(std::string_view first_significant_line) {
    std::size_t i = 0;
    while (i < first_significant_line.size() &&
           (first_significant_line[i] == ' ' || first_significant_line[i] == '\t')) {
        ++i;
    }
    return cif::starts_with_nocase(first_significant_line.substr(i), "data_");
}
