#include "readers/name_list_reader.h"

#include <fstream>
#include <string_view>

#include "readers/list_file.h"
#include "model/text.h"

Name_list read_name_list(const std::string& path, std::size_t ring_size) {
    Name_list result;
    std::ifstream file;
    if (!open_list_file(file, path)) return result;
    result.opened = true;

    std::string line;
    std::vector<std::string_view> words;
    std::vector<std::string_view> names;
    std::uint64_t number = 0;
    for (List_line read = read_list_line(file, line); read != List_line::end;
         read = read_list_line(file, line)) {
        ++number;
        words.clear();
        const std::string_view text(line);
        std::size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && is_c_space(text[i])) ++i;
            const std::size_t start = i;
            while (i < text.size() && !is_c_space(text[i])) ++i;
            if (i > start) words.push_back(text.substr(start, i - start));
        }
        if (words.empty() && read == List_line::line) {
            result.problems.push_back({Name_list_problem::Kind::empty_line, number, 0, 0});
            continue;
        }
        const std::size_t found = words.empty() ? 0 : words.size() - 1;
        // Any ring size (0): five or six names, as many as the ligand's
        // earlier lines have.
        std::size_t wanted = ring_size;
        if (wanted == 0 && !words.empty()) {
            const Ring_names* earlier = result.table.find(words[0]);
            wanted = earlier != nullptr ? earlier->size() : (found == 5 ? 5 : 6);
        }
        if (read == List_line::too_long) {
            result.problems.push_back({Name_list_problem::Kind::too_long, number, found, wanted});
            continue;
        }
        if (found != wanted) {
            result.problems.push_back(
                {Name_list_problem::Kind::wrong_count, number, found, wanted});
            continue;
        }
        names.assign(words.begin() + 1, words.end());
        result.table.add_variant(words[0], names);
    }
    return result;
}
