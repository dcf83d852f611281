/*
 * Creates a uniquely named folder on construction, resolves names against that root to write files
 * and sub-folders, and deletes the tree on destruction.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace testing_support {

Temp_dir::Temp_dir() {
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp.
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                          "/ringconf-test-XXXXXX";
    // mkdtemp replaces the trailing X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root = buffer.data();
}

Temp_dir::~Temp_dir() {
    // Passing an error_code makes remove_all report failures there; an exception leaving a
    // destructor would terminate the test run.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

std::string Temp_dir::file(const std::string& name) const { return root + "/" + name; }

std::string Temp_dir::write(const std::string& name, const std::string& content) const {
    const std::string path = file(name);
    // ofstream creates no folders, so "a/b.txt" needs root/a first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
    if (!out) throw std::runtime_error("cannot write " + path);
    return path;
}

std::string Temp_dir::make_dir(const std::string& name) const {
    const std::string path = file(name);
    std::filesystem::create_directories(path);
    return path;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace testing_support
