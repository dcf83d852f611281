#include "captured_run.h"

#include <getopt.h>

#include <clocale>
#include <mutex>
#include <string>
#include <sstream>

#include "driver/application.h"

Captured_run run_captured(const std::vector<std::string>& arguments) {
    static std::mutex one_at_a_time;
    const std::lock_guard<std::mutex> lock(one_at_a_time);

    std::vector<std::string> words;
    words.reserve(arguments.size() + 1);
    words.emplace_back("ringconf");
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    // The parser starts afresh (0 also clears its state within a word);
    // its own messages are kept off the process's standard error: the
    // command line is built by the package, and the program reports
    // every problem it finds in the words themselves.
    struct Quiet_parser {
        int saved = opterr;
        Quiet_parser() {
            optind = 0;
            opterr = 0;
        }
        ~Quiet_parser() { opterr = saved; }
    } quiet;
    // The program reads and writes numbers with the C library, whose
    // decimal point is the locale's: a Python program may have set another
    // one for the whole process (locale.setlocale). The run gets "C".
    struct C_numbers {
        std::string saved;
        C_numbers() {
            const char* current = std::setlocale(LC_NUMERIC, nullptr);
            saved = current != nullptr ? current : "C";
            if (saved != "C" && saved != "POSIX") std::setlocale(LC_NUMERIC, "C");
        }
        ~C_numbers() {
            if (saved != "C" && saved != "POSIX") std::setlocale(LC_NUMERIC, saved.c_str());
        }
    } c_numbers;

    std::ostringstream out;
    std::ostringstream err;
    Application application(static_cast<int>(words.size()), argv.data(), out, err,
                            Process_role::guest);
    Captured_run result;
    result.status = application.run();
    result.out = out.str();
    result.err = err.str();
    return result;
}
