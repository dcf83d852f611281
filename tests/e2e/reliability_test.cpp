// Hostile and careless inputs: atoms given many times over, write errors,
// over-long list lines, devices, signals and odd plot paths. Each ends with
// a clear message and status, never with lost output or a touched file.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "ring_fixtures.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

using testing_support::read_file;
using testing_support::ringconf_binary;
using testing_support::run_program;
using testing_support::run_ringconf;
using testing_support::Run_result;
using testing_support::Temp_dir;

namespace {

using Args = std::vector<std::string>;

// A flat six-ring with bond lengths of 1.39 A (found by detection).
std::vector<ring_fixtures::Position> benzene() {
    std::vector<ring_fixtures::Position> ring;
    for (int k = 0; k < 6; ++k) {
        const double angle = k * M_PI / 3.0;
        ring.push_back({1.39 * std::cos(angle), 1.39 * std::sin(angle), 0.0});
    }
    return ring;
}

// `copies` copies of one benzene in one residue; with `distinct`, each copy
// has names of its own (C1A..C6A, C1B..).
std::string piled_benzenes(int copies, bool distinct) {
    std::string text;
    const auto ring = benzene();
    int serial = 1;
    for (int c = 0; c < copies; ++c) {
        for (int k = 0; k < 6; ++k) {
            std::string name = " C" + std::to_string(k + 1);
            name += distinct ? std::string(1, static_cast<char>('A' + c)) : " ";
            text += ring_fixtures::hetatm(serial++, name, "BNZ", ring[k]);
        }
    }
    return text;
}

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace

// Sixteen copies of one benzene in one residue once made 16^6 rings and
// ended in an allocation failure that lost the rows of the files before.
TEST(Reliability, AtomsGivenManyTimesOverMakeOneAtomTwiceRing) {
    Temp_dir dir;
    const std::string good = dir.write("good.pdb", piled_benzenes(1, false));
    const std::string piled = dir.write("piled.pdb", piled_benzenes(16, false));
    const std::string list = dir.write("list.txt", good + "\n" + piled + "\n" + good + "\n");
    const Run_result tsv = run_ringconf({"--benzene", "-d", "-i", list, "-f", "tsv", "-l"});
    EXPECT_EQ(tsv.status, 0);
    EXPECT_EQ(count_of(tsv.out, "\n"), 4u) << tsv.out;
    EXPECT_EQ(count_of(tsv.out, good + "\tok\t"), 2u);
    EXPECT_NE(tsv.out.find(piled + "\tatom_twice\tBNZ\tA\t1\t\t\t1\t\t\t\t\t\t\tC1 atom found twice!\t"),
              std::string::npos)
        << tsv.out;
    EXPECT_EQ(tsv.err, piled + " A/BNZ 1: C1 atom found twice!\n");

    // The text report counts the two good rings.
    const Run_result text = run_ringconf({"--benzene", "-d", "-i", list, "-s"});
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("TOTAL:        2"), std::string::npos) << text.out;
}

// A ring whose atoms share one name (a ligand written with element names
// only) cannot be found from the first atom of each name: the residue is
// atom_twice, not a file without rings. Hydrogens of one name hide no ring.
TEST(Reliability, ARingHiddenByRepeatedNamesIsAtomTwice) {
    Temp_dir dir;
    std::string one_name;
    std::string hydrogens;
    const auto ring = benzene();
    for (int k = 0; k < 6; ++k) {
        one_name += ring_fixtures::hetatm(k + 1, " C  ", "LIG", ring[k]);
        std::string atom = ring_fixtures::hetatm(k + 1, k == 0 ? " C1 " : " H  ", "ETH",
                                                 {1.1 * k, 0.0, 0.0});
        if (k > 0) atom.replace(76, 2, " H");  // the element columns
        hydrogens += atom;
    }
    // The same with copies far away, so many that the copies are let go
    // while the residue is read.
    std::string many_copies = one_name;
    for (int k = 0; k < 70; ++k)
        many_copies += ring_fixtures::hetatm(k + 7, " C  ", "LIG", {100.0 + 3.0 * k, 0.0, 0.0});
    const std::string named_c = dir.write("c.pdb", one_name);
    const std::string named_h = dir.write("h.pdb", hydrogens);
    const std::string copied_c = dir.write("copied.pdb", many_copies);
    for (const char* type : {"--benzene", "--cyclopentane"}) {
        SCOPED_TRACE(type);
        const Run_result tsv =
            run_ringconf({type, "-d", "-f", "tsv", "-l", named_c, named_h, copied_c});
        EXPECT_EQ(tsv.status, 0);
        EXPECT_NE(tsv.out.find(named_c + "\tatom_twice\tLIG\t"), std::string::npos) << tsv.out;
        EXPECT_NE(tsv.out.find(named_h + "\tno_ring\t"), std::string::npos) << tsv.out;
        EXPECT_NE(tsv.out.find(copied_c + "\tatom_twice\tLIG\t"), std::string::npos) << tsv.out;
        EXPECT_EQ(tsv.err, named_c + " A/LIG 1: C atom found twice!\n" + named_h +
                               ": no ring found\n" + copied_c + " A/LIG 1: C atom found twice!\n");
    }
}

// Copies with names of their own bond every copy to every copy of its
// neighbours: the search stops at its bound and says so.
TEST(Reliability, ARingSearchPastItsBoundIsTooManyRings) {
    Temp_dir dir;
    const std::string piled = dir.write("piled.pdb", piled_benzenes(16, true));
    const std::string list = dir.write("list.txt", piled + "\n");
    const Run_result tsv = run_ringconf({"--benzene", "-d", "-i", list, "-f", "tsv", "-l"});
    EXPECT_EQ(tsv.status, 0);
    EXPECT_NE(tsv.out.find(piled + "\ttoo_many_rings\tBNZ\t"), std::string::npos) << tsv.out;
    EXPECT_EQ(count_of(tsv.out, "\n"), 2u);
    EXPECT_EQ(tsv.err, piled + " A/BNZ 1: too many rings: the search stopped (over 10000 rings, "
                               "or too many bonds and paths)\n");
}

namespace {

// Runs a shell command line, the program as "$R", in `cwd`.
Run_result shell(const std::string& command, const std::string& cwd) {
    return run_program("/bin/sh", "sh", {"-c", "R='" + ringconf_binary() + "'; " + command}, cwd,
                       false);
}

std::string examples() { return testing_support::source_dir() + "/examples"; }

const std::string cyclohexane_run =
    "--cyclohexane -i inputs_cyclohexane.txt -n names_cyclohexane.txt";

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

}  // namespace

// A full disk, a closed descriptor: one message and status 1 in every mode
// (the original text report included), never a silent success.
TEST(Reliability, WriteErrorsOnStandardOutputEndTheRunWithStatus1) {
    if (!exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::string full = "ringconf: error writing standard output: No space left on device\n";
    for (const std::string& args :
         {cyclohexane_run, cyclohexane_run + " -f tsv", cyclohexane_run + " -e -f json",
          cyclohexane_run + " -s", std::string("-h"), std::string("-V"), std::string("--bogus")}) {
        SCOPED_TRACE(args);
        const Run_result run = shell("\"$R\" " + args + " >/dev/full", examples());
        EXPECT_EQ(run.status, 1);
        ASSERT_GE(run.err.size(), full.size());
        EXPECT_EQ(run.err.substr(run.err.size() - full.size()), full);
    }
    const Run_result closed = shell("\"$R\" " + cyclohexane_run + " >&-", examples());
    EXPECT_EQ(closed.status, 1);
    EXPECT_NE(closed.err.find("ringconf: error writing standard output: Bad file descriptor\n"),
              std::string::npos)
        << closed.err;
}

// A reader that goes away: SIGPIPE ends the run as ever; with SIGPIPE
// ignored the run ends quietly with status 1.
TEST(Reliability, AClosedPipeEndsTheRunQuietly) {
    Temp_dir dir;
    std::string list;
    for (int k = 0; k < 5000; ++k) list += examples() + "/pdb/small02.pdb\n";
    const std::string path = dir.write("list.txt", list);
    const std::string run = "\"$R\" --cyclohexane -n " + examples() +
                            "/names_cyclohexane.txt -f tsv -i " + path;
    const Run_result ignored = shell(
        "trap '' PIPE; { " + run + "; echo \"status $?\" >&2; } | head -c 1 >/dev/null", "");
    EXPECT_EQ(ignored.err, "status 1\n");
    const Run_result killed =
        shell("{ " + run + "; echo \"status $?\" >&2; } | head -c 1 >/dev/null", "");
    EXPECT_EQ(killed.err, "status 141\n");
}

// An input-list line longer than a path is skipped with a message naming
// the line, and the run goes on; the original text report gives it the
// could-not-open message. A name-list line likewise.
TEST(Reliability, OverLongListLinesAreSkippedAndNamed) {
    Temp_dir dir;
    const std::string small = examples() + "/pdb/small02.pdb";
    const std::string names = examples() + "/names_cyclohexane.txt";
    const std::string long_line(5000, 'x');
    const std::string list = dir.write("list.txt", small + "\n" + long_line + "\n" + small + "\n");

    const Run_result tsv = run_ringconf({"--cyclohexane", "-i", list, "-n", names, "-f", "tsv"});
    EXPECT_EQ(tsv.status, 0);
    EXPECT_EQ(tsv.err, list + ": line 2 is longer than 4096 bytes\n");
    const std::size_t row = tsv.out.find("\n" + long_line.substr(0, 4096) + "\tcannot_open\t");
    ASSERT_NE(row, std::string::npos);
    const std::string row_text = tsv.out.substr(row + 1, tsv.out.find('\n', row + 1) - row - 1);
    EXPECT_NE(row_text.find("\tline 2 is longer than 4096 bytes"), std::string::npos);
    EXPECT_EQ(count_of(tsv.out, small + "\tok\t"), 2u);

    const Run_result text = run_ringconf({"--cyclohexane", "-i", list, "-n", names, "-l"});
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.err, "Could not open file " + long_line.substr(0, 4096) + "...\n");
    EXPECT_EQ(text.out, long_line.substr(0, 4096) +
                            ": ommited\nsmall02.pdb: UNDEFINIED\nsmall02.pdb: UNDEFINIED\n");

    const std::string long_names =
        dir.write("names.txt", "336 C1 N12 C9 C6 C4 C13\n336" + std::string(3000, ' ') +
                                   std::string(2000, 'A') + " B\n");
    const Run_result names_tsv = run_ringconf(
        {"--cyclohexane", "-i", list, "-n", long_names, "-f", "tsv", "-s"});
    EXPECT_EQ(names_tsv.status, 0);
    EXPECT_EQ(names_tsv.err.find(long_names + ": line 2 is longer than 4096 bytes\n"), 0u)
        << names_tsv.err;
}

// A device is never read as a structure file (its data need not end); a
// FIFO is, as a decompressor piped in.
TEST(Reliability, DevicesAreRefusedAndFifosRead) {
    Temp_dir dir;
    const std::string small = examples() + "/pdb/small02.pdb";
    const std::string names = examples() + "/names_cyclohexane.txt";
    const std::string list = dir.write("list.txt", "/dev/zero\n" + small + "\n");
    const Run_result tsv = run_ringconf({"--cyclohexane", "-i", list, "-n", names, "-f", "tsv", "-l"});
    EXPECT_EQ(tsv.status, 0);
    EXPECT_EQ(tsv.err, "/dev/zero: not a regular file\n");
    EXPECT_NE(tsv.out.find("/dev/zero\tcannot_open\t"), std::string::npos);
    const Run_result text = run_ringconf({"--cyclohexane", "-i", list, "-n", names, "-l"});
    EXPECT_EQ(text.err, "Could not open file /dev/zero...\n");
    EXPECT_EQ(text.out, "/dev/zero: ommited\nsmall02.pdb: UNDEFINIED\n");

    const std::string fifo = dir.file("piped.pdb");
    const std::string fifo_list = dir.write("fifo_list.txt", fifo + "\n");
    const Run_result piped = shell("mkfifo '" + fifo + "' && { cat '" + small + "' > '" + fifo +
                                       "' & } && \"$R\" --cyclohexane -l -n '" + names + "' -i '" +
                                       fifo_list + "'",
                                   "");
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, "piped.pdb: UNDEFINIED\n");
}

// A water-only file with detection: the row and standard error give the
// same reason.
TEST(Reliability, AWaterOnlyFileHasOneMessageOnBothStreams) {
    Temp_dir dir;
    const std::string water = dir.write(
        "water.pdb", ring_fixtures::hetatm(1, " O  ", "HOH", {0, 0, 0}));
    const std::string list = dir.write("list.txt", water + "\n");
    for (const std::string format : {"tsv", "json"}) {
        const Run_result run = run_ringconf({"--benzene", "-d", "-i", list, "-f", format});
        EXPECT_EQ(run.err, water + ": no residue to search for rings\n");
        EXPECT_NE(run.out.find("no residue to search for rings"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("name list"), std::string::npos) << run.out;
    }
}

// The plot goes only to a new or a regular file. A symbolic link is
// followed (the file it leads to is replaced, the link stays); a folder, a
// device (here through a link), a FIFO or a socket is an error before the
// run, and nothing is touched.
TEST(Reliability, ThePlotReplacesOnlyARegularFile) {
    Temp_dir dir;
    const std::string run = "\"$R\" " + cyclohexane_run + " -l -p ";
    const std::string target = dir.write("target.svg", "old");
    ASSERT_EQ(::symlink("target.svg", dir.file("link.svg").c_str()), 0);
    ASSERT_EQ(::symlink("link.svg", dir.file("link2.svg").c_str()), 0);
    const Run_result linked = shell(run + "'" + dir.file("link2.svg") + "'", examples());
    EXPECT_EQ(linked.status, 0) << linked.err;
    EXPECT_EQ(read_file(target).compare(0, 5, "<?xml"), 0);
    char link[64] = {};
    ASSERT_GT(::readlink(dir.file("link2.svg").c_str(), link, sizeof link - 1), 0);
    EXPECT_EQ(std::string(link), "link.svg");

    ASSERT_EQ(::symlink("/dev/null", dir.file("device.svg").c_str()), 0);
    ASSERT_EQ(::mkfifo(dir.file("fifo.svg").c_str(), 0644), 0);
    dir.make_dir("folder.svg");
    const struct {
        std::string name;
        std::string reason;
    } cases[] = {
        {"device.svg", "not a regular file"},
        {"fifo.svg", "not a regular file"},
        {"folder.svg", "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        const Run_result refused = shell(run + "'" + path + "'", examples());
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, "ringconf: cannot write the plot " + path + ": " + c.reason + "\n");
    }
    struct stat info {};
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    ASSERT_EQ(::lstat(dir.file("fifo.svg").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    // Nothing but the files made here.
    const Run_result listing = shell("ls -A '" + dir.path() + "'", "");
    EXPECT_EQ(listing.out, "device.svg\nfifo.svg\nfolder.svg\nlink.svg\nlink2.svg\ntarget.svg\n");
}

// SIGINT or SIGTERM while a FIFO that never ends is read: in TSV and JSON
// the rows of every file finished before are written, in order, the JSON
// document closed, and the run ends with 128 + the signal; the text report
// keeps the signal's own action.
TEST(Reliability, AnInterruptWritesTheFinishedRowsAndEnds) {
    Temp_dir dir;
    const std::string small = examples() + "/pdb/small02.pdb";
    const std::string fifo = dir.file("stuck.pdb");
    const std::string list =
        dir.write("list.txt", small + "\n" + small + "\n" + fifo + "\n" + small + "\n");
    const auto interrupted = [&](const std::string& args, const std::string& signal,
                                 const std::string& input = "") {
        // The FIFO's writer holds it open without writing, for a while.
        // The run starts with the signals' default action, as at a terminal
        // (a script's background job starts with SIGINT ignored).
        return shell("mkfifo '" + fifo + "'; sleep 20 > '" + fifo +
                         "' & W=$!; env --default-signal=INT \"$R\" --cyclohexane -n names_cyclohexane.txt -i '" +
                         (input.empty() ? list : input) +
                         "' " + args + " > '" + dir.file("out") + "' & P=$!; sleep 0.5; kill -" +
                         signal + " $P; wait $P; echo \"status $?\"; kill $W; rm -f '" + fifo + "'",
                     examples());
    };
    const Run_result tsv = interrupted("-f tsv -j 4", "TERM");
    EXPECT_EQ(tsv.out, "status 143\n");
    const std::string rows = read_file(dir.file("out"));
    EXPECT_EQ(count_of(rows, "\n"), 3u) << rows;
    EXPECT_EQ(count_of(rows, small + "\tok\t"), 2u) << rows;

    const Run_result json = interrupted("-f json -j 1", "INT");
    EXPECT_EQ(json.out, "status 130\n");
    const std::string document = read_file(dir.file("out"));
    EXPECT_EQ(count_of(document, "\"status\": \"ok\""), 2u) << document;
    const std::string end = "\"UNDEFINIED\": 2}, \"total\": 2}}\n";
    ASSERT_GE(document.size(), end.size());
    EXPECT_EQ(document.substr(document.size() - end.size()), end) << document;

    const Run_result text = interrupted("-l", "TERM");
    EXPECT_EQ(text.out, "status 143\n");
    EXPECT_EQ(read_file(dir.file("out")), "");

    // With one thread a gzip file is decoded on a thread of its own, which
    // stays, idle, while the FIFO is read: the signal still ends the run
    // with the rows before it.
    const std::string gzip = examples() + "/entries/1A8O.pdb.gz";
    const std::string gzip_list =
        dir.write("gzip_list.txt", gzip + "\n" + small + "\n" + fifo + "\n" + small + "\n");
    const Run_result after_gzip = interrupted("-f tsv -j 1", "TERM", gzip_list);
    EXPECT_EQ(after_gzip.out, "status 143\n");
    const std::string gzip_rows = read_file(dir.file("out"));
    EXPECT_EQ(count_of(gzip_rows, "\n"), 3u) << gzip_rows;
    EXPECT_EQ(count_of(gzip_rows, gzip + "\tnot_recognized\t"), 1u) << gzip_rows;
    EXPECT_EQ(count_of(gzip_rows, small + "\tok\t"), 1u) << gzip_rows;
}

// A signal the run was started with ignored (a background job of a script,
// which the shell shields from the terminal's ^C) stays ignored in TSV and
// JSON as in the text report: the run goes on to its end.
TEST(Reliability, AnInterruptIgnoredByTheCallerStaysIgnored) {
    Temp_dir dir;
    const std::string small = examples() + "/pdb/small02.pdb";
    const std::string fifo = dir.file("slow.pdb");
    const std::string list =
        dir.write("list.txt", small + "\n" + fifo + "\n" + small + "\n");
    for (const std::string signal : {"INT", "TERM"}) {
        SCOPED_TRACE(signal);
        const Run_result run = shell(
            "mkfifo '" + fifo + "'; sleep 20 > '" + fifo + "' & W=$!; trap '' " + signal +
                "; \"$R\" --cyclohexane -n names_cyclohexane.txt -f tsv -i '" + list + "' > '" +
                dir.file("out") + "' & P=$!; sleep 0.5; kill -" + signal +
                " $P; sleep 0.2; kill $W; wait $P; echo \"status $?\"; rm -f '" + fifo + "'",
            examples());
        EXPECT_EQ(run.out, "status 0\n");
        EXPECT_EQ(count_of(read_file(dir.file("out")), small + "\tok\t"), 2u);
    }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool under_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool under_sanitizer = true;
#else
constexpr bool under_sanitizer = false;
#endif
#else
constexpr bool under_sanitizer = false;
#endif

// Memory that runs out (here a name list too large for the address space
// allowed) ends the run with a message and status 1, never with a partial
// report and status 0.
TEST(Reliability, ExhaustedMemoryEndsTheRunWithStatus1) {
    if (under_sanitizer) GTEST_SKIP() << "the sanitizers reserve more address space than allowed";
    Temp_dir dir;
    std::string names;
    for (int v = 0; v < 100000; ++v) {
        const std::string s = std::to_string(v);
        names += "LIG A" + s + " B" + s + " C" + s + " D" + s + " E" + s + " F" + s + "\n";
    }
    const std::string names_path = dir.write("names.txt", names);
    const std::string list = dir.write("list.txt", examples() + "/pdb/small02.pdb\n");
    const std::string run = "\"$R\" --cyclohexane -j 1 -s -i '" + list + "' -n '" + names_path + "'";
    const Run_result small = shell("ulimit -v 50000; " + run, "");
    EXPECT_EQ(small.status, 1);
    EXPECT_EQ(small.out, "");
    EXPECT_EQ(small.err, "ringconf: out of memory\n");
    // The same run with room enough.
    EXPECT_EQ(shell(run, "").status, 0);
}
