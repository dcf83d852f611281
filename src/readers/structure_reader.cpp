#include "readers/structure_reader.h"

#include "readers/number_parser.h"

bool Structure_reader::open(const std::string& path) {
    model = 1;
    saw_model = false;
    if (path.find('\0') != std::string::npos) return false;
    return lines.open(path);
}

void Structure_reader::start_model(std::string_view line) {
    // The model serial stands in columns 11-14; a MODEL record without a
    // readable one counts on from the previous model.
    const char* pos = line.data() + 6;
    int number = 0;
    if (extract_int(pos, line.data() + line.size(), number)) {
        model = number;
    } else if (saw_model) {
        ++model;
    }
    saw_model = true;
}
