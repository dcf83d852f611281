#ifndef RINGCONF_READERS_NUMBER_PARSER_H
#define RINGCONF_READERS_NUMBER_PARSER_H

// Reading numbers from PDB columns without string streams or allocation.
//
// Each function behaves exactly like `stream >> value` on a std::istringstream
// (classic locale, default flags) whose remaining characters are [pos, end):
//   - leading whitespace is skipped; when nothing follows it, the read fails
//     and `value` is left untouched;
//   - the number ends at the first character that cannot continue it, and
//     `pos` is left there, so consecutive calls read whitespace-separated
//     numbers (or numbers that touch, as in "12.345-67.890");
//   - text that is no number ("nan", "-", ".", "1e", "1e+") fails with value 0;
//   - overflow fails with the largest finite value of the sign read.
// They return true when the read succeeded.
bool extract_int(const char*& pos, const char* end, int& value);
bool extract_double(const char*& pos, const char* end, double& value);

#endif
