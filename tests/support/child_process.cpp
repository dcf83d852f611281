#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace testing_support {

std::string ringconf_binary() { return RINGCONF_BINARY; }

std::string source_dir() { return RINGCONF_SOURCE_DIR; }

namespace {

void drain(int out_fd, int err_fd, std::string& out, std::string& err) {
    struct pollfd fds[2];
    int open_count = 0;
    if (out_fd >= 0) fds[open_count++] = {out_fd, POLLIN, 0};
    if (err_fd >= 0) fds[open_count++] = {err_fd, POLLIN, 0};
    char chunk[65536];
    while (open_count > 0) {
        if (::poll(fds, static_cast<nfds_t>(open_count), -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("poll failed");
        }
        for (int i = 0; i < open_count;) {
            if (fds[i].revents == 0) {
                ++i;
                continue;
            }
            const ssize_t got = ::read(fds[i].fd, chunk, sizeof chunk);
            if (got > 0) {
                (fds[i].fd == out_fd ? out : err).append(chunk, static_cast<std::size_t>(got));
                ++i;
            } else if (got < 0 && errno == EINTR) {
                ++i;
            } else {
                ::close(fds[i].fd);
                fds[i] = fds[open_count - 1];
                --open_count;
            }
        }
    }
}

}  // namespace

Run_result run_program(const std::string& program, const std::string& name,
                       const std::vector<std::string>& args, const std::string& cwd,
                       bool combined) {
    int out_pipe[2];
    int err_pipe[2] = {-1, -1};
    if (::pipe2(out_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (!combined && ::pipe2(err_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");

    std::vector<std::string> words;
    words.push_back(name);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int null_fd = ::open("/dev/null", O_RDONLY);
        if (null_fd >= 0) ::dup2(null_fd, 0);
        ::dup2(out_pipe[1], 1);
        ::dup2(combined ? out_pipe[1] : err_pipe[1], 2);
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
        // Option parsing must not depend on the caller's environment.
        ::unsetenv("POSIXLY_CORRECT");
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out_pipe[1]);
    if (!combined) ::close(err_pipe[1]);

    Run_result result;
    if (combined) {
        std::string unused;
        drain(out_pipe[0], -1, result.combined, unused);
    } else {
        drain(out_pipe[0], err_pipe[0], result.out, result.err);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.status = 128 + WTERMSIG(status);
    }
    return result;
}

Run_result run_ringconf(const std::vector<std::string>& args, const std::string& cwd) {
    return run_program(ringconf_binary(), "ringconf", args, cwd, false);
}

Run_result run_ringconf_combined(const std::vector<std::string>& args, const std::string& cwd) {
    return run_program(ringconf_binary(), "ringconf", args, cwd, true);
}

std::string usage_text(const std::string& program_name) {
    return "Usage:\n"
           "   " + program_name +
           " [-h] -i file_list.txt -n name_list.txt --(ring_type) [-l | -s | -a]\n"
           "\n"
           "Requried:\n"
           "   -i --input_list=FILE\n"
           "      read list of molecules to process from FILE - each line is treated as path to "
           "single PDB file\n"
           "   -n --name_list=FILE\n"
           "      read list of names of atom ring from FILE. Each line represent one ligand, first "
           "word on the\n"
           "      line is treated as ligand name, all the following words are treated as atom "
           "names (if ligand is\n"
           "      not known or if name of the atom is not found in this list, processed atom will "
           "be ommited).\n"
           "      In case of multiple name variations, more lines with the same ligand name has "
           "to be present.\n"
           "      Atom order matters!\n"
           "   --(ring_type)\n"
           "      perform analysis of this type of molecule ring\n"
           "      currently supported:\n"
           "         --cyclohexane\n"
           "         --cyclopentane\n"
           "         --benzene\n"
           "Optional:\n"
           "   -h --help\n"
           "      display this help\n"
           "   -l --list\n"
           "      display results only as a list of molecules and their conformations\n"
           "   -s --summary\n"
           "      display results only as a short summary of relative occurances of "
           "conformations among tested molecules\n"
           "   -a --all\n"
           "      display both list and summary (turned on by default, unless one of -l/-s "
           "options is detected)\n" +
           added_usage_lines() + "Without lists:\n   " + program_name +
           " -d [--(ring_type)] [-f tsv|json] [FILE|FOLDER ...]\n"
           "      find and classify the rings of the structure files named and of those below "
           "the folders\n"
           "      (.pdb, .ent, .cif, .mmcif, also .gz); without a ring type every five- and "
           "six-membered ring.\n"
           "      Files and folders may follow -i in every mode that -e, -d, -f tsv|json or -m "
           "choose, or stand\n"
           "      in for -i; -i - reads the input list from standard input\n";
}

std::string added_usage_lines() {
    return "   -f --format=FORMAT\n"
           "      write the report as text (the default), tsv (one table) or json (one document); "
           "tsv and json\n"
           "      add the Cremer-Pople parameters (Q, theta, phi) and descriptor of every ring\n"
           "   -m --method=METHOD\n"
           "      rules (the default): the conformations above; cremer-pople: list and count the "
           "class of each\n"
           "      ring's Cremer-Pople descriptor (e.g. CHAIR 4C1)\n"
           "   -e --every-residue\n"
           "      analyse every residue of each file whose name is in the name list (whole "
           "entries), each\n"
           "      model and each alternate location; one result per ring\n"
           "   -d --detect\n"
           "      find the rings in every residue from the atoms' distances (implies -e; -n "
           "becomes optional and\n"
           "      pins the ring atoms of the residues it names)\n"
           "   -j --jobs=N\n"
           "      analyse N files at a time (default: one per processor); the output is the same "
           "for every N\n"
           "   -p --plot=FILE\n"
           "      also write an SVG picture of the puckering of every ring analysed to FILE\n"
           "   --order=auto|positional\n"
           "      auto (the default): carbohydrate rings (one ring oxygen, carbons C<a>..C<b>) and "
           "nucleotide sugars\n"
           "      (C1'..C4' O4') are numbered from the ring oxygen and their codes written with "
           "locants (B3,O);\n"
           "      positional: every ring is numbered as listed or found\n"
           "   -V --version\n"
           "      display the version\n";
}

}  // namespace testing_support
