// Runs of ringconf on gzip-compressed PDB files: compressed copies give the
// output of the plain files, and damaged data are reported and read up to
// the fault while the run goes on.

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/gzip_data.h"
#include "support/temp_dir.h"

using testing_support::gzip;
using testing_support::gzip_member;
using testing_support::read_file;
using testing_support::run_ringconf_combined;
using testing_support::source_dir;
using testing_support::Temp_dir;

namespace {

std::vector<std::string> example_files() {
    std::vector<std::string> names;
    const std::string folder = source_dir() + "/examples/pdb";
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pdb") == 0) names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::string example(const std::string& name) {
    return read_file(source_dir() + "/examples/pdb/" + name);
}

struct Ring_type {
    const char* option;
    const char* names;
};

const Ring_type ring_types[] = {
    {"--benzene",
     "BEG C01 C02 C03 C04 C05 C06\nBEG C1 C2 C3 C4 C5 C6\n1C9 C1 C2 C3 C4 C5 C6\n"
     "JVE C16 C17 C19 C22 C21 C18\nLIG C9 C10 C11 C12 C13 C14\n336 C17 C29 C30 N32 C39 C41\n"
     "PHE CG CD1 CE1 CZ CE2 CD2\nTYR CG CD1 CE1 CZ CE2 CD2\nTRP CD2 CE2 CZ2 CH2 CZ3 CE3\n"
     "478 C8 C9 C11 C13 C12 C10\nPH8 CG CD1 CE1 CZ CE2 CD2\n"},
    {"--cyclohexane",
     "JVE C8 N9 C10 C11 C13 C12\n336 C1 N12 C9 C6 C4 C13\nNAG C1 C2 C3 C4 C5 O5\n"
     "FX0 C10 C03 C01 C02 C04 C09\n"},
    {"--cyclopentane",
     "BEG C28 C29 C30 C37 C34\nBEG CB8 CB9 CC0 CC7 CC4\nJVE C23 C24 C27 N28 N25\n"
     "LIG N C7 N1 C8 N2\nPRO N CA CB CG CD\nTRP CG CD1 NE1 CE2 CD2\n478 C1 C4 C2 C25 O6\n"
     "HIS CG ND1 CE1 NE2 CD2\nFX0 C12 C13 C07 C04 C02\n"},
};

}  // namespace

// Every example structure and a gzip copy of it under the same name give the
// same report and the same messages, in the same order, for every ring type.
// An extra file with header lines and malformed records shows that record
// messages carry the same physical line numbers.
TEST(Gzip_e2e, compressed_copies_give_the_same_output) {
    const std::vector<std::string> names = example_files();
    ASSERT_GT(names.size(), 20u);
    std::string headers;
    for (int i = 0; i < 10; ++i) headers += "REMARK   " + std::to_string(i) + "\n";
    const std::string malformed = headers +
                                  "ATOM  xxxxx  X   PRO A 207       6.294  32.310  10.042\n"
                                  "ATOM  \nHETATM\n" +
                                  example("1a8o_PRO_A207.pdb");

    Temp_dir dir;
    std::string list;
    for (const std::string& name : names) {
        const std::string content = example(name);
        dir.write("plain/" + name, content);
        dir.write("packed/" + name, gzip(content));
        list += name + "\n";
    }
    dir.write("plain/malformed.pdb", malformed);
    dir.write("packed/malformed.pdb", gzip(malformed));
    list += "malformed.pdb\n";
    dir.write("plain/input.txt", list);
    dir.write("packed/input.txt", list);

    for (const Ring_type& type : ring_types) {
        SCOPED_TRACE(type.option);
        const std::string name_list = dir.write("names.txt", type.names);
        const auto plain = run_ringconf_combined({type.option, "-i", "input.txt", "-n", name_list},
                                                 dir.file("plain"));
        const auto packed = run_ringconf_combined({type.option, "-i", "input.txt", "-n", name_list},
                                                  dir.file("packed"));
        ASSERT_EQ(plain.status, 0);
        EXPECT_NE(plain.combined.find("Line 11: Error reading atom number!"), std::string::npos);
        EXPECT_EQ(packed.status, 0);
        EXPECT_EQ(packed.combined, plain.combined);
    }
}

// One listed file per case, followed by a plain file that is analysed as
// usual: each case's messages, then its report line if it is kept.
TEST(Gzip_e2e, each_kind_of_compressed_file_is_reported_as_it_should) {
    const std::string pro = example("5dpv_PRO_A138.pdb");  // an envelope, 7 records
    const std::size_t four_records = [&] {
        std::size_t at = 0;
        for (int i = 0; i < 4; ++i) at = pro.find('\n', at) + 1;
        return at;
    }();
    const auto flushed = gzip_member(pro, four_records);
    std::string crc_wrong = flushed.bytes;
    crc_wrong[crc_wrong.size() - 6] ^= 0x40;

    const std::string damaged = ": damaged gzip data, reading stopped after line ";
    const std::string missing = "Not all atoms were found!\n";
    struct Case {
        const char* name;
        std::string bytes;
        std::string output;  // combined output before the report of the plain file
        std::string report;  // report lines of this file
    };
    const std::vector<Case> cases = {
        {"whole", gzip(pro), "", "x.pdb.gz: ENVELOPE\n"},
        {"two members split inside a record", gzip(pro.substr(0, 100)) + gzip(pro.substr(100)), "",
         "x.pdb.gz: ENVELOPE\n"},
        {"truncated after four records", flushed.bytes.substr(0, flushed.flush_offset + 5),
         "x.pdb.gz" + damaged + "4\n" + missing, "x.pdb.gz: ommited\n"},
        {"magic bytes, then plain text", "\x1f\x8b" + pro, "x.pdb.gz" + damaged + "0\n" + missing,
         "x.pdb.gz: ommited\n"},
        {"gzip of nothing", gzip(""), missing, "x.pdb.gz: ommited\n"},
        {"zero bytes", "", missing, "x.pdb.gz: ommited\n"},
        {"trailing garbage", gzip(pro) + "garbage", "x.pdb.gz" + damaged + "7\n",
         "x.pdb.gz: ENVELOPE\n"},
        {"check value wrong", crc_wrong, "x.pdb.gz" + damaged + "7\n", "x.pdb.gz: ENVELOPE\n"},
    };
    const Ring_type& cyclopentane = ring_types[2];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Temp_dir dir;
        dir.write("x.pdb.gz", c.bytes);
        dir.write("good.pdb", pro);
        dir.write("input.txt", "x.pdb.gz\ngood.pdb\n");
        dir.write("names.txt", cyclopentane.names);
        const auto run = run_ringconf_combined(
            {cyclopentane.option, "-l", "-i", "input.txt", "-n", "names.txt"}, dir.path());
        EXPECT_EQ(run.status, 0);
        // Messages go out at once; the omitted line and the report wait in
        // the standard output buffer.
        EXPECT_EQ(run.combined, c.output + c.report + "good.pdb: ENVELOPE\n");
    }
}
