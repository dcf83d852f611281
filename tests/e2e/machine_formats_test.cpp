// The TSV and JSON reports, the Cremer-Pople text method and --version:
// what stands on each stream, and that the document parses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/fixtures.h"
#include "support/gzip_data.h"
#include "support/temp_dir.h"

using testing_support::benzene_pdb;
using testing_support::gzip;
using testing_support::run_program;
using testing_support::run_ringconf;
using testing_support::Run_result;
using testing_support::source_dir;
using testing_support::Temp_dir;
using testing_support::usage_text;

namespace {

using Args = std::vector<std::string>;

const char* const header =
    "file\tstatus\tligand\tchain\tseq\ticode\taltloc\tmodel\tconformation\tdescriptor\tQ\t"
    "theta\tphi\tmax_dev\tmessage\tatoms\tclass\tsize\tnumbering\tP\ttm\tpucker\n";

// The cyclohexane examples, run from examples/.
Run_result run_examples(const Args& extra) {
    Args args = {"--cyclohexane", "-i", "inputs_cyclohexane.txt", "-n", "names_cyclohexane.txt"};
    args.insert(args.end(), extra.begin(), extra.end());
    return run_ringconf(args, source_dir() + "/examples");
}

TEST(Machine_formats, TsvOfTheCyclohexaneExamples) {
    const Run_result r = run_examples({"--format=tsv"});
    EXPECT_EQ(r.out,
              std::string(header) +
                  "pdb/4uzh_JVE.pdb\tok\tJVE\tA\t1392\t\t\t1\tHALF CHAIR\t2E\t0.458\t125.28\t"
                  "240.43\t0.324\t\tC8 N9 C10 C11 C13 C12\tENVELOPE\t6\tpositional\t\t\t\n"
                  "pdb/small02.pdb\tok\t336\t\t3001\t\t\t1\tUNDEFINIED\t4C1\t0.522\t171.12\t"
                  "34.61\t0.252\t\tC1 N12 C9 C6 C4 C13\tCHAIR\t6\tpositional\t\t\t\n"
                  // The sugar rings numbered from the ring oxygen: 4C1 at theta near 0.
                  "pdb/7ddo_NAG_A902.pdb\tok\tNAG\tA\t902\t\t\t1\tCHAIR\t4C1\t0.570\t0.76\t"
                  "358.16\t0.237\t\tC1 C2 C3 C4 C5 O5\tCHAIR\t6\tcarbohydrate\t\t\t\n"
                  "pdb/7ddo_NAG_C601.pdb\tok\tNAG\tC\t601\t\t\t1\tCHAIR\t4C1\t0.570\t1.79\t"
                  "349.79\t0.243\t\tC1 C2 C3 C4 C5 O5\tCHAIR\t6\tcarbohydrate\t\t\t\n"
                  "pdb/7cfn_FX0_R401.pdb\tok\tFX0\tR\t401\t\t\t1\tCHAIR\t4C1\t0.575\t173.52\t"
                  "30.28\t0.266\t\tC10 C03 C01 C02 C04 C09\tCHAIR\t6\tpositional\t\t\t\n"
                  "pdb/7ddo_NAG_A902_C601_pair.pdb\tatom_twice\t\t\t\t\t\t\t\t\t\t\t\t\t"
                  "C1 atom found twice!\t\t\t\t\t\t\t\n");
    // Every message on standard error, naming the file.
    EXPECT_EQ(r.err, "pdb/7ddo_NAG_A902_C601_pair.pdb: C1 atom found twice!\n");
    EXPECT_EQ(r.status, 0);
}

TEST(Machine_formats, CremerPopleMethodInTheTextReport) {
    const Run_result r = run_examples({"--method=cremer-pople"});
    EXPECT_EQ(r.out,
              "pdb/7ddo_NAG_A902_C601_pair.pdb: ommited\n"
              "4uzh_JVE.pdb: ENVELOPE 2E\n"
              "small02.pdb: CHAIR 4C1\n"
              "7ddo_NAG_A902.pdb: CHAIR 4C1\n"
              "7ddo_NAG_C601.pdb: CHAIR 4C1\n"
              "7cfn_FX0_R401.pdb: CHAIR 4C1\n"
              "\n"
              "SUMMARY\n"
              "-------\n"
              "BOAT:         0 (0%)\n"
              "CHAIR:        4 (80%)\n"
              "ENVELOPE:     1 (20%)\n"
              "FLAT:         0 (0%)\n"
              "HALF CHAIR:   0 (0%)\n"
              "TWISTED BOAT: 0 (0%)\n"
              "UNANALYSED:   0 (0%)\n"
              "UNDEFINIED:   0 (0%)\n"
              "TOTAL:        5\n");
    EXPECT_EQ(r.err, "C1 atom found twice!\n");
}

TEST(Machine_formats, SummaryOnlyIsTheOneTable) {
    EXPECT_EQ(run_examples({"-f", "tsv", "-s"}).out,
              "conformation\tcount\tpercent\n"
              "BOAT\t0\t0\nCHAIR\t3\t60\nFLAT\t0\t0\nHALF CHAIR\t1\t20\nTWISTED BOAT\t0\t0\n"
              "UNANALYSED\t0\t0\nUNDEFINIED\t1\t20\nTOTAL\t5\t100\n");
    Temp_dir dir;
    const std::string empty = dir.write("empty.txt", "");
    const Run_result none = run_ringconf(
        {"--benzene", "-i", empty, "-n", dir.write("n.txt", "BEN C1 C2 C3 C4 C5 C6\n"), "-f",
         "tsv", "-s"});
    EXPECT_EQ(none.out,
              "conformation\tcount\tpercent\nFLAT\t0\t\nUNANALYSED\t0\t\nUNDEFINIED\t0\t\n"
              "TOTAL\t0\t\n");
}

// Every status, and escaping of a path with a tab and a backslash.
TEST(Machine_formats, EveryStatusAndEscapedPaths) {
    Temp_dir dir;
    const std::string names = dir.write("names.txt", "BEN C1 C2 C3 C4 C5 C6\n");
    const std::string ok = dir.write("a\tb\\c.pdb", benzene_pdb);
    const std::string other = dir.write(
        "other.pdb",
        "ATOM      1  N   ALA A   1       0.000   0.000   0.000  1.00  0.00           N\n");
    const std::string twice = dir.write("twice.pdb", std::string(benzene_pdb) + benzene_pdb);
    const std::string bad_x = dir.write(
        "bad.pdb", std::string(benzene_pdb).replace(30, 8, "   x.xxx"));
    // Cut right after the gzip header: no line can be decoded.
    const std::string cut = dir.write("cut.pdb.gz", gzip(benzene_pdb).substr(0, 10));
    const std::string missing = dir.file("missing.pdb");
    const std::string list =
        dir.write("list.txt", ok + "\n" + other + "\n" + twice + "\n" + bad_x + "\n" + cut +
                                  "\n" + missing + "\n");
    const Run_result r = run_ringconf({"--benzene", "-i", list, "-n", names, "-f", "tsv"});
    const std::string p = dir.path() + "/";
    const std::string no_ring = "\t\t\t\t\t\t\t\t\t\t\t\t\t";
    const std::string no_ring_end = "\t\t\t\t\t\t\t\n";
    EXPECT_EQ(r.out, std::string(header) + p + "a\\tb\\\\c.pdb\tok\tBEN\tA\t1\t\t\t1\tFLAT\tplanar\t" +
                         "0.000\t0.00\t0.00\t0.000\t\tC1 C2 C3 C4 C5 C6\tFLAT\t6\tpositional\t\t\t\n" +
                         p + "other.pdb\tnot_recognized" + no_ring + "Ligand not recognized!" + no_ring_end +
                         p + "twice.pdb\tatom_twice" + no_ring + "C1 atom found twice!" + no_ring_end + p +
                         "bad.pdb\tmissing_atoms" + no_ring + "missing ring atoms C1" + no_ring_end + p +
                         "cut.pdb.gz\tdamaged" + no_ring +
                         "damaged gzip data, reading stopped after line 0; Not all atoms were "
                         "found!" + no_ring_end +
                         p + "missing.pdb\tcannot_open" + no_ring + "Could not open file " + p +
                         "missing.pdb..." + no_ring_end);
    EXPECT_EQ(r.err, p + "other.pdb: Ligand not recognized!\n" + p +
                         "twice.pdb: C1 atom found twice!\n" + p +
                         "bad.pdb: Line 1: Error while reading coordinates!\n" + p +
                         "bad.pdb: missing ring atoms C1\n" + p +
                         "cut.pdb.gz: damaged gzip data, reading stopped after line 0\n" + p +
                         "cut.pdb.gz: Not all atoms were found!\n" + "Could not open file " + p +
                         "missing.pdb...\n");
    EXPECT_EQ(r.status, 0);
}

// The document is read back by a real JSON parser; bytes that are not
// UTF-8 in a path still give a document that parses.
TEST(Machine_formats, JsonParsesAndHoldsTheRows) {
    Temp_dir dir;
    const std::string names = dir.write("names.txt", "BEN C1 C2 C3 C4 C5 C6\n");
    const std::string odd = dir.write("caf\xe9\x01\"q\".pdb", benzene_pdb);
    const std::string utf8 = dir.write("caf\xc3\xa9.pdb", benzene_pdb);
    const std::string list = dir.write("list.txt", odd + "\n" + utf8 + "\n" + dir.file("no") + "\n");
    const Run_result r = run_ringconf({"--benzene", "-i", list, "-n", names, "--format=json"});
    ASSERT_EQ(r.status, 0);
    const std::string document = dir.write("out.json", r.out);
    const std::string script = dir.write(
        "check.py",
        "import json, sys\n"
        "d = json.load(open(sys.argv[1], encoding='utf-8'))\n"
        "print(d['ringconf'] != '', d['ring_type'], d['method'])\n"
        "for row in d['results']:\n"
        "    print(row['file'].rsplit('/', 1)[1].encode('unicode_escape').decode(),\n"
        "          row['status'], row['seq'], row['icode'], row['conformation'],\n"
        "          row['descriptor'], row['Q'], row['theta'] is None, row['message'])\n"
        "print(d['summary'])\n");
    const Run_result parsed = run_program("/usr/bin/python3", "python3", {script, document}, "",
                                          false);
    EXPECT_EQ(parsed.err, "");
    EXPECT_EQ(parsed.out,
              "True benzene rules\n"
              "caf\\xe9\\x01\"q\".pdb ok 1 None FLAT planar 0.0 False None\n"
              "caf\\xe9.pdb ok 1 None FLAT planar 0.0 False None\n"
              "no cannot_open None None None None None True Could not open file " +
                  dir.file("no") +
                  "...\n"
                  "{'counts': {'FLAT': 2, 'UNANALYSED': 0, 'UNDEFINIED': 0}, 'total': 2}\n");
    // -l leaves the summary out, -s the results.
    const std::string listed =
        run_ringconf({"--benzene", "-i", list, "-n", names, "-f", "json", "-l"}).out;
    EXPECT_EQ(listed.find("\"summary\""), std::string::npos);
    const std::string summary =
        run_ringconf({"--benzene", "-i", list, "-n", names, "-f", "json", "-s"}).out;
    EXPECT_EQ(summary.find("\"results\""), std::string::npos);
    EXPECT_NE(summary.find("\"total\": 2}}"), std::string::npos);
}

TEST(Machine_formats, VersionAndBadValues) {
    const Run_result version = run_ringconf({"-V"});
    EXPECT_EQ(version.out.rfind("ringconf ", 0), 0u);
    EXPECT_EQ(version.out.back(), '\n');
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(run_ringconf({"--version"}).out, version.out);

    const struct {
        Args args;
        std::string message;
    } cases[] = {
        {{"--benzene", "-i", "x", "-f", "xml"}, "Unknown format 'xml': use text, tsv or json"},
        {{"--benzene", "-i", "x", "--form=TSV"}, "Unknown format 'TSV': use text, tsv or json"},
        {{"--benzene", "-i", "x", "-m", "cp"}, "Unknown method 'cp': use rules or cremer-pople"},
    };
    for (const auto& c : cases) {
        const Run_result r = run_ringconf(c.args);
        EXPECT_EQ(r.out, c.message + "\n\n" + usage_text());
        EXPECT_EQ(r.status, 1);
    }
}

}  // namespace
