#include "driver/input_paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "readers/list_file.h"

namespace {

bool ends_with_folded(std::string_view text, std::string_view end) {
    if (text.size() < end.size()) return false;
    const std::string_view tail = text.substr(text.size() - end.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != end[i]) return false;
    }
    return true;
}

bool only_blanks(const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

bool is_folder(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

}  // namespace

bool is_structure_file_name(std::string_view name) {
    if (ends_with_folded(name, ".gz")) name.remove_suffix(3);
    for (const std::string_view end : {".pdb", ".ent", ".cif", ".mmcif"}) {
        if (ends_with_folded(name, end)) return true;
    }
    return false;
}

bool structure_files_below(const std::string& folder, std::vector<std::string>& files) {
    namespace fs = std::filesystem;
    files.clear();
    std::vector<fs::path> folders{fs::path(folder)};
    for (std::size_t next = 0; next < folders.size(); ++next) {
        std::error_code error;
        fs::directory_iterator entry(folders[next], error);
        if (error) {
            if (next == 0) return false;
            // A folder below that cannot be read stands among the files, as
            // one that cannot be opened.
            files.push_back(folders[next].string());
            continue;
        }
        for (const fs::directory_iterator end; entry != end; entry.increment(error)) {
            if (error) break;
            const std::string name = entry->path().filename().string();
            if (name.empty() || name.front() == '.') continue;
            std::error_code kind_error;
            if (entry->is_symlink(kind_error) && entry->is_directory(kind_error)) continue;
            if (entry->is_directory(kind_error)) {
                folders.push_back(entry->path());
            } else if (is_structure_file_name(name)) {
                files.push_back(entry->path().string());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return true;
}

Input_paths::Input_paths(std::istream* list_, bool verbatim_, std::vector<std::string> words_)
    : list(list_), verbatim(verbatim_), words(std::move(words_)) {}

bool Input_paths::empty_folder(std::size_t index, Empty_folder& folder) const {
    std::lock_guard<std::mutex> lock(empty_lock);
    if (index >= empty.size()) return false;
    folder = empty[index];
    return true;
}

bool Input_paths::next(std::string& path) {
    too_long_line = 0;
    if (!next_path(path)) return false;
    ++handed_out;
    return true;
}

bool Input_paths::next_path(std::string& path) {
    while (list != nullptr) {
        const List_line read = read_list_line(*list, path);
        if (read == List_line::end) {
            list = nullptr;
            break;
        }
        ++line_number;
        if (read == List_line::too_long) {
            too_long_line = line_number;
            return true;
        }
        if (verbatim) return true;
        if (!path.empty() && path.back() == '\r') path.pop_back();
        if (!only_blanks(path)) return true;
    }
    for (;;) {
        if (next_file < folder_files.size()) {
            path = std::move(folder_files[next_file++]);
            return true;
        }
        if (next_word == words.size()) return false;
        const std::string& word = words[next_word++];
        folder_files.clear();
        next_file = 0;
        // A folder that cannot be read is reported as a file that cannot
        // be opened.
        if (!is_folder(word) || !structure_files_below(word, folder_files)) {
            path = word;
            return true;
        }
        if (folder_files.empty()) {
            std::lock_guard<std::mutex> lock(empty_lock);
            empty.push_back({handed_out, word});
        }
    }
}
