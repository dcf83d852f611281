#include "driver/options.h"

#include <getopt.h>

#include <string_view>

#include "report/texts.h"

namespace {

// Ring-type codes the ring-type rows of the option table store.
constexpr int cyclohexane_code = 0;
constexpr int cyclopentane_code = 1;
constexpr int benzene_code = 2;

Ring_type ring_type_of(int code) {
    switch (code) {
        case cyclopentane_code:
            return Ring_type::cyclopentane;
        case benzene_code:
            return Ring_type::benzene;
        default:
            return Ring_type::cyclohexane;
    }
}

Parsed_command_line failure(std::string message) {
    Parsed_command_line result;
    result.action = Parsed_command_line::Action::error;
    result.message = std::move(message);
    return result;
}

bool parse_format(const char* text, Format& format) {
    const std::string_view word(text);
    if (word == "text") {
        format = Format::text;
    } else if (word == "tsv") {
        format = Format::tsv;
    } else if (word == "json") {
        format = Format::json;
    } else {
        return false;
    }
    return true;
}

bool parse_method(const char* text, Method& method) {
    const std::string_view word(text);
    if (word == "rules") {
        method = Method::rules;
    } else if (word == "cremer-pople") {
        method = Method::cremer_pople;
    } else {
        return false;
    }
    return true;
}

bool parse_order(const char* text, Order_rule& order) {
    const std::string_view word(text);
    if (word == "auto") {
        order = Order_rule::automatic;
    } else if (word == "positional") {
        order = Order_rule::positional;
    } else {
        return false;
    }
    return true;
}

// The value getopt_long gives for --order, which has no short form.
constexpr int order_code = 256;

// The plot is SVG: its file name ends in .svg, in any letter case.
bool is_svg_name(const std::string& path) {
    if (path.size() < 4) return false;
    std::string end = path.substr(path.size() - 4);
    for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return end == ".svg";
}

// More threads than this serve no machine the tool runs on.
constexpr unsigned max_jobs = 1024;

bool parse_jobs(const char* text, unsigned& jobs) {
    unsigned value = 0;
    if (*text == '\0') return false;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return false;
        value = value * 10 + static_cast<unsigned>(*c - '0');
        if (value > max_jobs) return false;
    }
    if (value == 0) return false;
    jobs = value;
    return true;
}

}  // namespace

Parsed_command_line parse_command_line(int argc, char** argv) {
    Parsed_command_line result;
    Options& options = result.options;
    // The ring-type rows store their code here; the table is built per call
    // so that it points into this call's variable.
    int ring_type_code = -1;
    const struct option long_options[] = {
        {"help", no_argument, nullptr, 'h'},
        {"cyclohexane", no_argument, &ring_type_code, cyclohexane_code},
        {"cyclopentane", no_argument, &ring_type_code, cyclopentane_code},
        {"benzene", no_argument, &ring_type_code, benzene_code},
        {"list", no_argument, nullptr, 'l'},
        {"summary", no_argument, nullptr, 's'},
        {"all", no_argument, nullptr, 'a'},
        {"input_list", required_argument, nullptr, 'i'},
        {"name_list", required_argument, nullptr, 'n'},
        // Options added later; none begins with a letter of the ones above,
        // so every abbreviation of those resolves as it always did.
        {"format", required_argument, nullptr, 'f'},
        {"method", required_argument, nullptr, 'm'},
        {"version", no_argument, nullptr, 'V'},
        {"every-residue", no_argument, nullptr, 'e'},
        {"plot", required_argument, nullptr, 'p'},
        {"jobs", required_argument, nullptr, 'j'},
        {"detect", no_argument, nullptr, 'd'},
        // The one option beginning with a letter of the first ones: "o"
        // abbreviated nothing before it.
        {"order", required_argument, nullptr, order_code},
        {nullptr, 0, nullptr, 0},
    };

    bool ring_type_given = false;
    bool report_option_given = false;
    bool& new_mode = options.new_mode;
    for (;;) {
        const int option = getopt_long(argc, argv, "hlsai:n:f:m:Vep:j:d", long_options, nullptr);
        switch (option) {
            case -1: {
                // The plain invocation keeps its words ignored and its list
                // lines verbatim; every other one reads the words as inputs.
                const bool input_list_given = !options.input_list.empty();
                const bool plain = input_list_given && !new_mode;
                if (!plain) {
                    options.verbatim_list = false;
                    for (int word = optind; word < argc; ++word) {
                        options.inputs.emplace_back(argv[word]);
                    }
                }
                const bool ring_type_needed = !options.analysis.detect;
                if ((!input_list_given && options.inputs.empty()) ||
                    (ring_type_code == -1 && ring_type_needed)) {
                    return failure(texts::missing_arguments);
                }
                if (options.analysis.every_residue && !options.analysis.detect &&
                    options.name_list.empty()) {
                    return failure(texts::every_residue_needs_names);
                }
                if (ring_type_code == -1) {
                    options.analysis.every_size = true;
                } else {
                    options.analysis.ring_type = ring_type_of(ring_type_code);
                }
                return result;
            }
            case 'h':
                result.action = Parsed_command_line::Action::help;
                return result;
            case 0:
                if (ring_type_given) return failure(texts::single_ring_type);
                ring_type_given = true;
                break;
            case 'l':
            case 's':
            case 'a':
                if (report_option_given) return failure(texts::one_report_option);
                report_option_given = true;
                if (option == 'l') options.report.show_summary = false;
                if (option == 's') options.report.show_list = false;
                break;
            case 'i':
                options.input_list = optarg;
                break;
            case 'n':
                options.name_list = optarg;
                break;
            case 'f':
                if (!parse_format(optarg, options.report.format)) {
                    return failure(std::string("Unknown format '") + optarg +
                                   "': use text, tsv or json");
                }
                if (options.report.format != Format::text) new_mode = true;
                break;
            case 'm':
                if (!parse_method(optarg, options.report.method)) {
                    return failure(std::string("Unknown method '") + optarg +
                                   "': use rules or cremer-pople");
                }
                new_mode = true;
                break;
            case 'j':
                if (!parse_jobs(optarg, options.jobs)) {
                    return failure(std::string("Invalid number of jobs '") + optarg +
                                   "': give a whole number from 1 to " +
                                   std::to_string(max_jobs));
                }
                break;
            case order_code:
                if (!parse_order(optarg, options.analysis.order)) {
                    return failure(std::string("Unknown order '") + optarg +
                                   "': use auto or positional");
                }
                break;
            case 'p':
                options.plot = optarg;
                if (!is_svg_name(options.plot)) return failure(texts::plot_not_svg);
                break;
            case 'd':
                options.analysis.detect = true;
                options.analysis.every_residue = true;
                new_mode = true;
                break;
            case 'e':
                options.analysis.every_residue = true;
                new_mode = true;
                break;
            case 'V':
                result.action = Parsed_command_line::Action::version;
                return result;
            default:
                return failure(texts::terminating);
        }
    }
}
