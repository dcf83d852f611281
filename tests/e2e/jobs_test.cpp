// --jobs: whatever the number of threads, every stream, their interleaving
// and the exit status are those of a run on one thread.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/gzip_data.h"
#include "support/temp_dir.h"

using testing_support::gzip;
using testing_support::read_file;
using testing_support::run_ringconf;
using testing_support::run_ringconf_combined;
using testing_support::Run_result;
using testing_support::source_dir;
using testing_support::Temp_dir;
using testing_support::usage_text;

namespace {

using Args = std::vector<std::string>;

// Every kind of line the end-to-end tests give a run: the example files
// and whole entries, gzip copies, damaged, doubled and binary files, a
// directory, a missing file, an empty line.
std::string mixed_list(const Temp_dir& dir) {
    std::vector<std::string> paths;
    for (const char* folder : {"/examples/pdb", "/examples/entries"}) {
        for (const auto& entry : std::filesystem::directory_iterator(source_dir() + folder)) {
            paths.push_back(entry.path().string());
        }
    }
    std::sort(paths.begin(), paths.end());
    const std::string nag = read_file(source_dir() + "/examples/pdb/7ddo_NAG_A902.pdb");
    const std::string pro = read_file(source_dir() + "/examples/pdb/5dpv_PRO_A191.pdb");
    paths.push_back(dir.write("nag.pdb.gz", gzip(nag)));
    paths.push_back(dir.write("cut.pdb.gz", gzip(pro).substr(0, 200)));
    paths.push_back(dir.write("doubled.pdb", nag + nag));
    paths.push_back(dir.write("binary.pdb", std::string("\x01\x02\xff\n\0ATOM", 10)));
    std::string bad = pro;
    bad.replace(30, 8, "  12.3ab");
    paths.push_back(dir.write("bad.pdb", bad));
    paths.push_back(dir.make_dir("folder"));
    paths.push_back(dir.file("missing.pdb"));
    paths.push_back("");
    std::string text;
    // Three times over, so that many files are in flight at once.
    for (int round = 0; round < 3; ++round) {
        for (const std::string& path : paths) text += path + "\n";
    }
    return dir.write("list.txt", text);
}

void expect_same_runs(const Args& args) {
    SCOPED_TRACE(::testing::PrintToString(args));
    Args one = args;
    one.insert(one.end(), {"-j", "1"});
    Args many = args;
    many.insert(many.end(), {"--jobs=8"});
    const Run_result a = run_ringconf(one);
    const Run_result b = run_ringconf(many);
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.err, b.err);
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(run_ringconf_combined(one).combined, run_ringconf_combined(many).combined);
}

TEST(Jobs, EveryModeAndFormatGivesTheOneThreadOutput) {
    Temp_dir dir;
    const std::string list = mixed_list(dir);
    const std::string examples = source_dir() + "/examples/";
    for (const char* ring : {"cyclohexane", "cyclopentane", "benzene"}) {
        const Args base = {std::string("--") + ring, "-i", list, "-n",
                           examples + "names_" + ring + ".txt"};
        const std::vector<Args> variants = {
            {},         {"-l"},       {"-s"},           {"-f", "tsv"},  {"-f", "json"},
            {"-e"},     {"-e", "-f", "tsv"},            {"-m", "cremer-pople"},
            {"-e", "-m", "cremer-pople", "-f", "json"}, {"-f", "tsv", "-s"},
        };
        for (const Args& variant : variants) {
            Args args = base;
            args.insert(args.end(), variant.begin(), variant.end());
            expect_same_runs(args);
        }
    }
    // Every ring size, the list's files and then folders.
    expect_same_runs({"-d", "-i", list, examples + "entries", examples + "pdb"});
    expect_same_runs({"-d", "-f", "tsv", "-i", list, examples + "entries"});
}

// A FIFO is read after every earlier file and before every later one; the
// same path listed twice is analysed twice.
TEST(Jobs, FifoAndRepeatedPaths) {
    Temp_dir dir;
    const std::string nag = read_file(source_dir() + "/examples/pdb/7ddo_NAG_A902.pdb");
    const std::string fifo = dir.file("pipe.pdb");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string regular = source_dir() + "/examples/pdb/7ddo_NAG_C601.pdb";
    const std::string small = source_dir() + "/examples/pdb/small02.pdb";
    const std::string list = dir.write(
        "list.txt", regular + "\n" + small + "\n" + fifo + "\n" + regular + "\n" + small + "\n");
    const Args args = {"--cyclohexane", "-i", list, "-n",
                       source_dir() + "/examples/names_cyclohexane.txt", "-f", "tsv"};
    const auto run_with_writer = [&](const std::string& jobs) {
        std::thread writer([&] {
            const int fd = ::open(fifo.c_str(), O_WRONLY);
            if (fd < 0) return;
            std::size_t done = 0;
            while (done < nag.size()) {
                const ssize_t n = ::write(fd, nag.data() + done, nag.size() - done);
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            ::close(fd);
        });
        Args with_jobs = args;
        with_jobs.insert(with_jobs.end(), {"-j", jobs});
        const Run_result result = run_ringconf(with_jobs);
        writer.join();
        return result;
    };
    const Run_result one = run_with_writer("1");
    const Run_result many = run_with_writer("8");
    EXPECT_EQ(one.out, many.out);
    EXPECT_EQ(one.err, many.err);
    // Five rows: the FIFO's ring is the NAG of 7ddo_NAG_A902.
    EXPECT_EQ(std::count(many.out.begin(), many.out.end(), '\n'), 6);
    EXPECT_NE(many.out.find(fifo + "\tok\tNAG\tA\t902"), std::string::npos);
}

TEST(Jobs, BadNumbersAreCommandLineErrors) {
    for (const char* value : {"0", "-1", "x", "", "1.5", "1025", "99999999999999999999"}) {
        const Run_result r = run_ringconf({"--benzene", "-i", "list", "-j", value});
        EXPECT_EQ(r.out, std::string("Invalid number of jobs '") + value +
                             "': give a whole number from 1 to 1024\n\n" + usage_text())
            << value;
        EXPECT_EQ(r.status, 1);
    }
}

}  // namespace
