#include "driver/application.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>

#include "driver/file_analysis.h"
#include "driver/input_paths.h"
#include "driver/options.h"
#include "driver/parallel_run.h"
#include "driver/signal_watch.h"
#include "readers/byte_masks.h"
#include "readers/list_file.h"
#include "readers/name_list_reader.h"
#include "report/run_messages.h"
#include "report/machine_report.h"
#include "report/plot_recorder.h"
#include "report/report.h"
#include "report/usage.h"

Application::Application(int argc_, char** argv_, std::ostream& out_, std::ostream& err_,
                         Process_role role_)
    : argc(argc_), argv(argv_), out(out_), err(err_), role(role_) {}

int Application::run() {
    const Parsed_command_line command = parse_command_line(argc, argv);
    switch (command.action) {
        case Parsed_command_line::Action::help:
            write_usage(out, argv[0]);
            return 0;
        case Parsed_command_line::Action::version:
            out << "ringconf " << program_version() << std::endl;
            return 0;
        case Parsed_command_line::Action::error:
            write_command_line_error(out, command.message, argv[0]);
            return 1;
        case Parsed_command_line::Action::run:
            break;
    }
    // A scan body forced through the environment that cannot be had stops
    // the run before any file is read.
    if (const auto problem = byte_masks::scan_choice_problem()) {
        err << "ringconf: " << *problem << std::endl;
        return 1;
    }
    const Options& options = command.options;
    const Analysis_settings& analysis = options.analysis;
    const Report_settings& settings = options.report;
    // Every size: name-list lines of five or six names.
    const std::size_t size = analysis.every_size ? 0 : ring_size(analysis.ring_type);

    // With detection the name list is optional: without one, every residue
    // is searched.
    const bool without_names = analysis.detect && options.name_list.empty();
    const Name_list names =
        without_names ? Name_list{true, {}, {}} : read_name_list(options.name_list, size);
    if (!names.opened) {
        write_list_open_error(err, options.name_list, true);
        return 1;
    }
    write_name_list_problems(err, options.name_list, names.problems, options.new_mode);

    const bool plot_wanted = !options.plot.empty();
    if (plot_wanted) {
        if (const auto problem = check_plot_path(options.plot)) {
            err << "ringconf: " << *problem << std::endl;
            return 1;
        }
    }

    // Every outcome is handed to the report under `output`; so are the
    // report's end and the plot.
    std::mutex output;
    std::unique_ptr<Report> report;
    bool finished = false;
    const bool machine = settings.format != Format::text;
    // In TSV and JSON an interrupt (SIGINT, SIGTERM) ends the document of
    // the files finished so far, then the run, with status 128 + signal;
    // with a plot the picture is never left half written. The text report
    // keeps the signals' own action, which ends the run at once. A guest
    // run keeps the host's.
    std::optional<Signal_watch> watch;
    if (role == Process_role::own && (machine || plot_wanted)) {
        watch.emplace(output, [&](int signal) {
            if (!machine) return;
            if (report && !finished) report->finish();
            out.flush();
            std::_Exit(128 + signal);
        });
    }

    // "-" is standard input; a list file of that name is "./-".
    std::ifstream list_file;
    std::istream* list = nullptr;
    if (options.input_list == "-") {
        list = &std::cin;
    } else if (!options.input_list.empty()) {
        if (!open_list_file(list_file, options.input_list)) {
            write_list_open_error(err, options.input_list, false);
            return 1;
        }
        list = &list_file;
    }

    {
        std::lock_guard<std::mutex> lock(output);
        report = make_report(analysis, settings, out, err);
    }
    std::optional<Plot_recorder> plot;
    if (plot_wanted) {
        // The title names the input list when it is all the run reads.
        const bool list_only = options.inputs.empty() && options.input_list != "-";
        plot.emplace(analysis, settings, list_only ? options.input_list : std::string());
    }
    const Analysis_setup setup{analysis, &names.table};
    const unsigned jobs = options.jobs > 0 ? options.jobs : available_processors();
    Input_paths inputs(list, options.verbatim_list, options.inputs);
    // A folder without structure files is reported where it stands among
    // the inputs: after the files before it. (Told by whichever thread hands
    // the next outcome over, under `output`.)
    std::uint64_t handed = 0;
    std::size_t folders_told = 0;
    const auto tell_empty_folders = [&](std::uint64_t up_to) {
        Input_paths::Empty_folder folder;
        while (inputs.empty_folder(folders_told, folder) && folder.after <= up_to) {
            write_empty_folder(err, folder.folder);
            ++folders_told;
        }
    };
    analyse_list(inputs, options.input_list, jobs, setup, output,
                 [&](const std::string& path, const File_outcome& outcome) {
                     tell_empty_folders(handed++);
                     report->add_file(path, outcome);
                     if (plot) plot->add(path, outcome);
                     // Once standard output cannot be written, the run ends.
                     return !out.bad();
                 });
    std::lock_guard<std::mutex> lock(output);
    if (out.bad()) return 1;
    tell_empty_folders(handed);
    report->finish();
    finished = true;
    if (plot) {
        if (const auto problem = plot->write(options.plot)) {
            err << "ringconf: " << *problem << std::endl;
            return 1;
        }
    }
    return 0;
}
