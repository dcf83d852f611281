#include "report/atomic_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "support/temp_dir.h"

namespace {

using testing_support::read_file;
using testing_support::Temp_dir;

// Every entry below a folder, recursively.
std::set<std::string> entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.insert(entry.path().string());
    return names;
}

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNothingElse) {
    Temp_dir dir;
    const std::string path = dir.write("plot.svg", std::string(100000, 'o'));
    EXPECT_EQ(report::write_file_atomically(path, std::string_view("new")), std::nullopt);
    EXPECT_EQ(read_file(path), "new");
    EXPECT_EQ(report::write_file_atomically(path, [](std::ostream& out) { out << "streamed"; }),
              std::nullopt);
    EXPECT_EQ(read_file(path), "streamed");
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{path});

    // A plain create's permissions, not the temporary file's.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0666u & ~mask);

    // A bare name goes to the current folder.
    const std::string here = std::filesystem::current_path().string();
    std::filesystem::current_path(dir.path());
    EXPECT_EQ(report::write_file_atomically("bare.svg", std::string_view("x")), std::nullopt);
    std::filesystem::current_path(here);
    EXPECT_EQ(read_file(dir.file("bare.svg")), "x");
}

TEST(AtomicFile, FailuresReturnTheReasonAndLeaveNoFile) {
    Temp_dir dir;
    dir.write("file.txt", "keep");
    dir.make_dir("folder");
    const std::string locked = dir.make_dir("locked");
    ::chmod(locked.c_str(), 0555);
    struct Case {
        std::string path;
        std::string reason;
    };
    std::vector<Case> cases = {
        {dir.file("missing/plot.svg"), "No such file or directory"},
        {dir.file("file.txt/plot.svg"), "Not a directory"},
        // The temporary file is written, and removed when the rename fails.
        {dir.file("folder"), "Is a directory"},
        {dir.file("folder/"), "Is a directory"},
    };
    // Root writes into read-only folders anyway.
    if (::geteuid() != 0) cases.push_back({locked + "/plot.svg", "Permission denied"});
    const std::set<std::string> before = entries(dir.path());
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path);
        const auto error = report::write_file_atomically(test.path, std::string_view("content"));
        ASSERT_TRUE(error.has_value());
        EXPECT_THAT(*error, testing::HasSubstr(test.path + ": " + test.reason));
        EXPECT_EQ(entries(dir.path()), before);
    }
    EXPECT_EQ(read_file(dir.file("file.txt")), "keep");
    ::chmod(locked.c_str(), 0755);
}

TEST(AtomicFile, AFailingProducerLeavesTheOldFile) {
    Temp_dir dir;
    const std::string path = dir.write("plot.svg", "old");
    EXPECT_THROW(report::write_file_atomically(path,
                                               [](std::ostream& out) {
                                                   out << "partial";
                                                   throw std::runtime_error("no memory");
                                               }),
                 std::runtime_error);
    const auto error = report::write_file_atomically(
        path, [](std::ostream& out) { out.setstate(std::ios::badbit); });
    ASSERT_TRUE(error.has_value());
    EXPECT_THAT(*error, testing::HasSubstr(path));
    EXPECT_EQ(read_file(path), "old");
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{path});
}

}  // namespace
