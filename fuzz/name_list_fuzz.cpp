// Reads arbitrary bytes as the name list of a six-ring run and checks what
// read_name_list returns against a plain reading of the same lines: every
// line of six names is in the table, every other line is reported, in line
// order, with the right kind and count.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "readers/name_list_reader.h"
#include "model/text.h"
#include "support.h"

namespace {

constexpr std::size_t ring_size = 6;

fuzz_support::Memory_file* names_file = nullptr;

std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (is_c_space(line[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < line.size() && !is_c_space(line[i])) ++i;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    names_file = new fuzz_support::Memory_file();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    names_file->assign(data, size);
    const Name_list list = read_name_list(names_file->path(), ring_size);
    FUZZ_CHECK(list.opened);

    // Lines as std::getline gives them: a final line needs no newline.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t problem = 0;
    std::uint64_t number = 0;
    bool any_kept = false;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::vector<std::string_view> words = words_of(text.substr(start, end - start));
        start = end + 1;
        ++number;
        if (words.size() == ring_size + 1) {
            any_kept = true;
            const Ring_names* names = list.table.find(words[0]);
            FUZZ_CHECK(names != nullptr);
            FUZZ_CHECK(names->size() == ring_size);
            for (std::size_t k = 0; k < ring_size; ++k) {
                // The name is accepted at its position, or at a lower one
                // that another line gave it.
                const int position = names->position_of(words[k + 1]);
                FUZZ_CHECK(position >= 0 && static_cast<std::size_t>(position) <= k);
                bool listed = false;
                for (const std::string& name : names->at(k)) listed = listed || name == words[k + 1];
                FUZZ_CHECK(listed);
            }
            continue;
        }
        FUZZ_CHECK(problem < list.problems.size());
        const Name_list_problem& p = list.problems[problem++];
        FUZZ_CHECK(p.line == number);
        if (words.empty()) {
            FUZZ_CHECK(p.kind == Name_list_problem::Kind::empty_line);
        } else {
            FUZZ_CHECK(p.kind == Name_list_problem::Kind::wrong_count);
            FUZZ_CHECK(p.found == words.size() - 1);
        }
    }
    FUZZ_CHECK(problem == list.problems.size());
    FUZZ_CHECK(list.table.empty() == !any_kept);
    return 0;
}
