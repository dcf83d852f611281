#ifndef RINGCONF_REPORT_JSON_TEXT_H
#define RINGCONF_REPORT_JSON_TEXT_H

#include <ostream>
#include <string_view>

// Writes the text as a JSON string, quotes included. Valid UTF-8 is kept;
// every byte that is not part of a valid UTF-8 sequence is written as the
// \u00XX escape of its Latin-1 reading, so the document always parses.
void write_json_string(std::ostream& out, std::string_view text);

#endif
