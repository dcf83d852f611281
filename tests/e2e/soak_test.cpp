// Long runs over input lists of thousands of lines that mix every outcome:
// every line must be accounted for exactly once, in order, and memory must
// not grow with the files that are passed over.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <filesystem>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/fixtures.h"

namespace {

using testing_support::read_file;
using testing_support::run_ringconf;
using testing_support::source_dir;
using testing_support::Temp_dir;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool under_address_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool under_address_sanitizer = true;
#else
constexpr bool under_address_sanitizer = false;
#endif
#else
constexpr bool under_address_sanitizer = false;
#endif

const std::string names_six_ring = testing_support::example_names("benzene");
const std::string names_cyclohexane = testing_support::example_names("cyclohexane");
const std::string names_cyclopentane = testing_support::example_names("cyclopentane");

// What one input line gives: the omitted line, or the list line of a kept
// molecule.
struct Outcome {
    bool kept = false;
    std::string line;
};

struct Measured_run {
    std::string out;
    int status = -1;
    long max_rss_kib = 0;
};

// GNU time, which reports the peak memory of the program it starts. The
// test's own wait4 would not do: a child forked from this (larger) process
// counts the pages it shared with it before exec as its own peak.
const char time_program[] = "/usr/bin/time";

// Runs ringconf with standard output into a file and standard error
// discarded; `time` measures its peak memory.
Measured_run run_measured(const std::vector<std::string>& args, const std::string& out_path) {
    const std::string rss_path = out_path + ".rss";
    std::vector<std::string> words{"time", "-f", "%M", "-o", rss_path,
                                   testing_support::ringconf_binary()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0 || err < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(time_program, argv.data());
        ::_exit(127);
    }
    Measured_run run;
    if (pid < 0) return run;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = read_file(out_path);
    // The last line holds the figure; a line about the status may precede it.
    std::istringstream rss(read_file(rss_path));
    std::string line;
    while (std::getline(rss, line)) {
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
            run.max_rss_kib = std::stol(line);
        }
    }
    return run;
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// Files of every kind a list may name, made once per test: the example
// structures (every class the examples produce) and files that are cut,
// doubled, binary or otherwise unusable.
class Soak : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::access(time_program, X_OK), 0)
            << time_program << " is missing (Debian package time, see tools/prerequisites.sh)";
        const std::string pdb = source_dir() + "/examples/pdb";
        for (const auto& entry : std::filesystem::directory_iterator(pdb)) {
            if (entry.path().extension() == ".pdb") entries.push_back(entry.path().string());
        }
        std::sort(entries.begin(), entries.end());
        const std::string nag = read_file(pdb + "/7ddo_NAG_A902.pdb");
        const std::string pro = read_file(pdb + "/5dpv_PRO_A191.pdb");
        const std::string phe = read_file(pdb + "/2c6e_PHE_19.pdb");

        std::mt19937 random(20240229u);
        std::string binary;
        for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>(random() & 0xff));

        // The ring atoms whole, the record after them cut in the middle.
        const std::size_t after_o5 = nag.find('\n', nag.find(" O5 ")) + 1;
        entries.push_back(dir.write("truncated_after_ring.pdb", nag.substr(0, after_o5 + 40)));
        entries.push_back(dir.write("truncated_in_ring.pdb", nag.substr(0, 700)));
        entries.push_back(dir.write("cut_pro.pdb", pro.substr(0, pro.size() / 2)));
        entries.push_back(dir.write("doubled_nag.pdb", nag + nag));
        entries.push_back(dir.write("doubled_phe.pdb", phe + phe));
        entries.push_back(dir.write("doubled_pro.pdb", pro + pro));
        entries.push_back(dir.write("binary.pdb", binary));
        entries.push_back(dir.write("binary_after_records.pdb", phe + binary));
        entries.push_back(dir.write("empty.pdb", ""));
        entries.push_back(dir.write("headers_only.pdb", "HEADER    X\nREMARK   2\nEND\n"));
        entries.push_back(dir.write("crlf_pro.pdb", std::regex_replace(pro, std::regex("\n"), "\r\n")));
        entries.push_back(
            dir.write("long_line_phe.pdb", "REMARK " + std::string(200000, 'x') + "\n" + phe));
        std::string bad_coordinates = nag;
        bad_coordinates.replace(30, 8, "  12.3ab");
        entries.push_back(dir.write("bad_coordinates.pdb", bad_coordinates));
        entries.push_back(dir.make_dir("a_directory"));
        entries.push_back(dir.file("does_not_exist.pdb"));
        entries.push_back("");
        entries.push_back(pdb + "/2c6e_PHE_19.pdb ");
        entries.push_back("relative/missing.pdb");

        dir.write("names_cyclohexane.txt", names_cyclohexane);
        dir.write("names_cyclopentane.txt", names_cyclopentane);
        dir.write("names_benzene.txt", names_six_ring);
    }

    // What each entry gives in a run of its own.
    std::vector<Outcome> reference(const std::string& ring) {
        std::vector<Outcome> outcomes;
        for (const std::string& entry : entries) {
            const std::string list = dir.write("one.txt", entry + "\n");
            const testing_support::Run_result run =
                run_ringconf({"--" + ring, "-l", "-i", list, "-n", names(ring)});
            EXPECT_EQ(run.status, 0) << entry;
            const std::vector<std::string> lines = split_lines(run.out);
            Outcome outcome;
            if (!lines.empty()) outcome.line = lines.back();
            outcome.kept = outcome.line != entry + ": ommited";
            outcomes.push_back(outcome);
        }
        return outcomes;
    }

    std::string names(const std::string& ring) const {
        return dir.file("names_" + ring + ".txt");
    }

    // What each entry gives, computed once per ring type.
    const std::vector<Outcome>& outcomes(const std::string& ring) {
        auto found = reference_runs.find(ring);
        if (found == reference_runs.end()) found = reference_runs.emplace(ring, reference(ring)).first;
        return found->second;
    }

    // `count` entries drawn in a fixed order, every entry at least once.
    std::vector<std::size_t> mixed_picks(std::size_t count) const {
        std::mt19937 random(static_cast<std::uint32_t>(count));
        std::vector<std::size_t> picks;
        for (std::size_t i = 0; i < count; ++i) {
            picks.push_back(i < entries.size() ? i : random() % entries.size());
        }
        return picks;
    }

    // `picks` grown to `count` entries with entries that are omitted.
    std::vector<std::size_t> grown_by_omitted(std::vector<std::size_t> picks, std::size_t count,
                                              const std::string& ring) {
        std::vector<std::size_t> omitted;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!outcomes(ring)[i].kept) omitted.push_back(i);
        }
        std::mt19937 random(7u);
        while (picks.size() < count) picks.push_back(omitted[random() % omitted.size()]);
        return picks;
    }

    // Runs a list of the picked entries and checks that its report accounts
    // for every line exactly once, in input order.
    Measured_run run_and_account(const std::string& ring, const std::vector<std::size_t>& picks,
                                 const std::string& jobs = "1") {
        const std::vector<Outcome>& reference_outcomes = outcomes(ring);
        std::string text;
        for (const std::size_t pick : picks) text += entries[pick] + "\n";
        const std::size_t count = picks.size();
        const std::string list = dir.write("list.txt", text);
        const Measured_run run = run_measured({"--" + ring, "-i", list, "-n", names(ring), "-j", jobs},
                                              dir.file("out.txt"));
        EXPECT_EQ(run.status, 0);

        std::vector<std::string> omitted;
        std::vector<std::string> kept;
        std::map<std::string, std::size_t> counts;
        for (const std::size_t pick : picks) {
            const Outcome& outcome = reference_outcomes[pick];
            (outcome.kept ? kept : omitted).push_back(outcome.line);
            if (outcome.kept) ++counts[outcome.line.substr(outcome.line.rfind(": ") + 2)];
        }
        EXPECT_FALSE(kept.empty());
        EXPECT_FALSE(omitted.empty());

        const std::vector<std::string> lines = split_lines(run.out);
        std::size_t summary = 0;
        while (summary < lines.size() && lines[summary] != "SUMMARY") ++summary;
        EXPECT_LT(summary, lines.size()) << "no summary";
        if (summary >= lines.size() || summary < kept.size() + 1) return run;
        EXPECT_EQ(lines[summary - 1], "");

        // The list lines come last before the summary, one per kept line.
        const std::size_t list_begin = summary - 1 - kept.size();
        const std::vector<std::string> list_lines(lines.begin() + static_cast<long>(list_begin),
                                                  lines.begin() + static_cast<long>(summary - 1));
        EXPECT_TRUE(list_lines == kept) << "list lines differ from the kept input lines";

        // Before them: one omitted line per omitted input line, in order,
        // among the record messages of the malformed files.
        const std::regex record_message(
            R"(Line \d+: Error (reading atom number|while reading coordinates)!|The line number \d+ is too short!)");
        std::vector<std::string> omitted_lines;
        for (std::size_t i = 0; i < list_begin; ++i) {
            if (!std::regex_match(lines[i], record_message)) omitted_lines.push_back(lines[i]);
        }
        EXPECT_EQ(omitted_lines.size(), omitted.size());
        EXPECT_TRUE(omitted_lines == omitted) << "omitted lines differ from the input lines";
        EXPECT_EQ(kept.size() + omitted.size(), count);

        // Summary: each conformation's count, and the total of kept lines.
        std::size_t summed = 0;
        for (std::size_t i = summary + 2; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            const std::size_t colon = line.find(": ");
            EXPECT_NE(colon, std::string::npos) << line;
            if (colon == std::string::npos || line.size() <= 14) return run;
            const std::string name = line.substr(0, colon);
            const std::size_t value = std::stoul(line.substr(14));
            if (name == "TOTAL") {
                EXPECT_EQ(value, kept.size());
                EXPECT_EQ(i + 1, lines.size()) << "lines after the total";
            } else {
                EXPECT_EQ(value, counts[name]) << name;
                summed += value;
            }
        }
        EXPECT_EQ(summed, kept.size());
        EXPECT_EQ(lines.back().substr(0, 14), "TOTAL:        ");
        return run;
    }

    Temp_dir dir;
    std::vector<std::string> entries;
    std::map<std::string, std::vector<Outcome>> reference_runs;
};

TEST_F(Soak, EveryLineOfALongListIsAccountedForOnceInOrder) {
    for (const char* ring : {"cyclohexane", "cyclopentane", "benzene"}) {
        SCOPED_TRACE(ring);
        run_and_account(ring, mixed_picks(4000));
    }
}

// On eight threads too, every line is accounted for once, in input order.
TEST_F(Soak, EveryLineIsAccountedForOnEightThreads) {
    for (const char* ring : {"cyclohexane", "cyclopentane", "benzene"}) {
        SCOPED_TRACE(ring);
        run_and_account(ring, mixed_picks(4000), "8");
    }
}

// Files that are passed over leave nothing behind: ten times as many lines,
// the same kept molecules, the same peak memory.
TEST_F(Soak, PeakMemoryStaysFlatAsOmittedLinesGrow) {
    if (under_address_sanitizer) {
        GTEST_SKIP() << "the address sanitizer holds freed memory back; peak memory says nothing";
    }
    const std::vector<std::size_t> base = mixed_picks(1000);
    const Measured_run small = run_and_account("cyclohexane", base);
    const Measured_run large =
        run_and_account("cyclohexane", grown_by_omitted(base, 10000, "cyclohexane"));
    ASSERT_GT(small.max_rss_kib, 0);
    std::cout << "peak memory: " << small.max_rss_kib << " KiB for 1,000 lines, "
              << large.max_rss_kib << " KiB for 10,000 lines (9,000 more omitted)" << std::endl;
    EXPECT_LE(large.max_rss_kib, small.max_rss_kib + small.max_rss_kib / 10);
}

// The report is printed at the end, so every kept file's list line is held
// until then, and nothing else of it. (Memory is measured on one thread:
// with several, how many files are in flight at the peak varies.)
TEST_F(Soak, PeakMemoryGrowsOnlyByTheKeptRings) {
    if (under_address_sanitizer) {
        GTEST_SKIP() << "the address sanitizer holds freed memory back; peak memory says nothing";
    }
    const std::vector<std::size_t> small_picks = mixed_picks(1000);
    const std::vector<std::size_t> large_picks = mixed_picks(10000);
    const Measured_run small = run_and_account("cyclohexane", small_picks);
    const Measured_run large = run_and_account("cyclohexane", large_picks);
    const auto kept = [this](const std::vector<std::size_t>& picks) {
        long n = 0;
        for (const std::size_t pick : picks) n += outcomes("cyclohexane")[pick].kept ? 1 : 0;
        return n;
    };
    const long more_kept = kept(large_picks) - kept(small_picks);
    ASSERT_GT(more_kept, 0);
    const long per_kept_bytes = (large.max_rss_kib - small.max_rss_kib) * 1024 / more_kept;
    std::cout << "peak memory: " << small.max_rss_kib << " KiB for 1,000 mixed lines, "
              << large.max_rss_kib << " KiB for 10,000 (" << more_kept
              << " more kept, about " << per_kept_bytes << " bytes each)" << std::endl;
    // The list line's text; a kept file's ring atoms, let alone its records,
    // would be several times more.
    EXPECT_LT(per_kept_bytes, 512);
}

}  // namespace
