#ifndef RINGCONF_DRIVER_INPUT_PATHS_H
#define RINGCONF_DRIVER_INPUT_PATHS_H

#include <cstddef>
#include <cstdint>
#include <istream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The paths of the structure files a run reads, in order: the lines of the
// input list, then the words of the command line, a folder among them
// replaced by the structure files below it.
class Input_paths {
public:
    // `list`: the input list, or null. `verbatim`: each line is a path
    // exactly as it stands; else a CR before the line end is no part of the
    // path, and lines that are empty or only blanks are skipped.
    Input_paths(std::istream* list, bool verbatim, std::vector<std::string> words);

    // The next path; false after the last. A list line is read up to
    // max_list_line bytes (readers/list_file.h): of a longer line only its
    // start is handed out, and too_long() gives its line number.
    bool next(std::string& path);
    // The list line number of the path last handed out when that line was
    // too long to be a path; else 0.
    std::uint64_t too_long() const { return too_long_line; }

    // A folder named that holds no structure file, and how many paths came
    // before it (so that its message can stand between theirs).
    struct Empty_folder {
        std::uint64_t after;
        std::string folder;
    };
    // The index-th of them in the order they were met, if met so far. May
    // be asked from another thread while next() runs.
    bool empty_folder(std::size_t index, Empty_folder& folder) const;

private:
    bool next_path(std::string& path);

    std::istream* list;
    bool verbatim;
    std::vector<std::string> words;
    std::size_t next_word = 0;
    std::uint64_t handed_out = 0;
    std::vector<Empty_folder> empty;
    mutable std::mutex empty_lock;
    std::uint64_t line_number = 0;
    std::uint64_t too_long_line = 0;
    // The files of the folder being read, and the next of them.
    std::vector<std::string> folder_files;
    std::size_t next_file = 0;
};

// Whether a file name is that of a structure file: it ends in .pdb, .ent,
// .cif or .mmcif, each also followed by .gz, in any letter case.
bool is_structure_file_name(std::string_view name);

// The structure files below a folder, searched recursively, in byte order
// of their paths (each the folder's path joined with the names below it).
// Entries whose names start with '.' are passed over, and links to folders
// are not followed; a folder below that cannot be read is listed itself
// (as a path that cannot be opened). False when the folder cannot be read
// at all.
bool structure_files_below(const std::string& folder, std::vector<std::string>& files);

#endif
