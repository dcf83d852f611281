// --plot: the picture is written besides the normal output, whole or not at
// all, and a path that cannot be written stops the run before it starts.

#include <dirent.h>
#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

using testing_support::read_file;
using testing_support::run_program;
using testing_support::run_ringconf;
using testing_support::Run_result;
using testing_support::source_dir;
using testing_support::Temp_dir;

namespace {

using Args = std::vector<std::string>;

// Without a path the arguments leave out --plot, which gives the plain run to compare with. The
// list names are relative, so the run has to start in the examples folder.
Args example_run(const std::string& extra_path = "") {
    Args args = {"--cyclohexane", "-i", "inputs_cyclohexane.txt", "-n", "names_cyclohexane.txt"};
    if (!extra_path.empty()) {
        args.push_back("--plot");
        args.push_back(extra_path);
    }
    return args;
}

// Names come in the order readdir gives them, which is unspecified, so a caller expecting more
// than one must sort them. A folder that cannot be opened looks the same as an empty one.
std::vector<std::string> files_in(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(dir);
    }
    return names;
}

// Two runs differing only in --plot must agree on both streams.
TEST(Plot, WrittenBesideTheUnchangedReport) {
    Temp_dir dir;
    const std::string svg = dir.file("rings.svg");
    const std::string examples = source_dir() + "/examples";
    const Run_result plain = run_ringconf(example_run(), examples);
    const Run_result plotted = run_ringconf(example_run(svg), examples);
    EXPECT_EQ(plotted.out, plain.out);
    EXPECT_EQ(plotted.err, plain.err);
    EXPECT_EQ(plotted.status, 0);
    const std::string text = read_file(svg);
    EXPECT_NE(text.find("cyclohexane: 5 rings from inputs_cyclohexane.txt"), std::string::npos);
    // With --noout, xmllint prints no document and its status alone tells whether the picture
    // parses as XML.
    const Run_result lint = run_program("/usr/bin/xmllint", "xmllint", {"--noout", svg}, "", false);
    EXPECT_EQ(lint.status, 0) << lint.err;
    // The picture must be the only entry, so a temporary file left beside it would fail here.
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"rings.svg"});
}

TEST(Plot, UnwritablePathStopsTheRunFirst) {
    Temp_dir dir;
    const std::string examples = source_dir() + "/examples";
    // The three paths fail for different reasons: a parent folder that does not exist, a parent
    // that is a plain file, and a target that is itself a folder.
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {dir.file("missing/rings.svg"), "No such file or directory"},
        {dir.write("file", "") + "/rings.svg", "Not a directory"},
        {dir.make_dir("folder.svg"), "Is a directory"},
    };
    for (const auto& c : cases) {
        const Run_result r = run_ringconf(example_run(c.path), examples);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "ringconf: cannot write the plot " + c.path + ": " + c.reason + "\n");
        EXPECT_EQ(r.status, 1);
    }
    // Sorted to allow an exact comparison: just the two entries made by the cases may remain, so a
    // failed run creates neither a picture nor the "missing" folder.
    std::vector<std::string> left = files_in(dir.path());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"file", "folder.svg"}));
}

}  // namespace
