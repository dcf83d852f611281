// The byte-scan body forced with RINGCONF_SCAN: each body the processor
// runs gives the output of the body chosen by default, on whole entries as
// PDB, gzip-compressed PDB and mmCIF; a value that cannot be followed stops the
// run with a message naming the choices.

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "readers/byte_masks.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

using testing_support::Run_result;

namespace {

Run_result run_with_scan(const std::string& scan, const std::vector<std::string>& args) {
    std::vector<std::string> all = {"RINGCONF_SCAN=" + scan, testing_support::ringconf_binary()};
    all.insert(all.end(), args.begin(), args.end());
    return testing_support::run_program("/usr/bin/env", "env", all, "", false);
}

}  // namespace

TEST(Scan_body, every_body_gives_the_same_output) {
    const std::string examples = testing_support::source_dir() + "/examples";
    testing_support::Temp_dir dir;
    const std::string examples_copy = dir.path();
    const std::vector<std::vector<std::string>> runs = {
        {"--cyclopentane", "-e", "-i", "inputs_entries.txt", "-n", "names_cyclopentane.txt", "-a"},
        {"--benzene", "-d", "--format=tsv", "-i", "inputs_entries.txt"},
        {"--benzene", "-i", "inputs_benzene.txt", "-n", "names_benzene.txt", "-l"},
        {"--cyclohexane", "-e", "-i", "mmcif.txt", "-n", "names.txt", "-a"},
        {"--cyclopentane", "-d", "-i", "mmcif.txt", "-a"},
    };
    // The mmCIF entries of the test data, every one.
    const std::string mmcif_dir = testing_support::source_dir() + "/tests/data/mmcif";
    {
        std::ofstream list(examples_copy + "/mmcif.txt");
        DIR* dir = ::opendir(mmcif_dir.c_str());
        ASSERT_NE(dir, nullptr);
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.find(".cif") != std::string::npos) names.push_back(mmcif_dir + "/" + name);
        }
        ::closedir(dir);
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) list << name << "\n";
        std::ofstream(examples_copy + "/names.txt") << "NAG C1 C2 C3 C4 C5 O5\n";
    }
    for (const auto& args : runs) {
        const Run_result chosen = testing_support::run_program(
            "/usr/bin/env", "env", [&] {
                std::vector<std::string> all = {testing_support::ringconf_binary()};
                all.insert(all.end(), args.begin(), args.end());
                return all;
            }(),
            args[3] == "mmcif.txt" ? examples_copy : examples, false);
        ASSERT_EQ(chosen.status, 0) << chosen.err;
        for (auto body : {byte_masks::Body::scalar, byte_masks::Body::sse2, byte_masks::Body::avx2}) {
            if (!byte_masks::runs_here(body)) continue;
            std::vector<std::string> all = {std::string("RINGCONF_SCAN=") + byte_masks::name(body),
                                            testing_support::ringconf_binary()};
            all.insert(all.end(), args.begin(), args.end());
            const Run_result forced =
                testing_support::run_program("/usr/bin/env", "env", all,
                                             args[3] == "mmcif.txt" ? examples_copy : examples,
                                             false);
            SCOPED_TRACE(std::string(byte_masks::name(body)) + " " + args[0] + " " + args[1]);
            EXPECT_EQ(forced.out, chosen.out);
            EXPECT_EQ(forced.err, chosen.err);
            EXPECT_EQ(forced.status, chosen.status);
        }
    }
}

TEST(Scan_body, a_value_that_cannot_be_followed_stops_the_run) {
    for (const std::string value : {"bogus", "AVX2", "sse"}) {
        const Run_result result = run_with_scan(value, {"--benzene", "-i", "x", "-n", "y"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err,
                  "ringconf: RINGCONF_SCAN=" + value + ": unknown; choose scalar, sse2 or avx2\n");
    }
}
