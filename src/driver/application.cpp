#include "driver/application.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>

#include "driver/file_analysis.h"
#include "driver/options.h"
#include "driver/parallel_run.h"
#include "driver/signal_watch.h"
#include "readers/list_file.h"
#include "readers/name_list_reader.h"
#include "report/run_messages.h"
#include "report/machine_report.h"
#include "report/plot_recorder.h"
#include "report/report.h"
#include "report/usage.h"

Application::Application(int argc_, char** argv_, std::ostream& out_, std::ostream& err_)
    : argc(argc_), argv(argv_), out(out_), err(err_) {}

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
    const Options& options = command.options;
    const Report_settings& settings = options.report;
    const std::size_t size = ring_size(settings.ring_type);

    // With detection the name list is optional: without one, every residue
    // is searched.
    const bool without_names = settings.detect && options.name_list.empty();
    const Name_list names =
        without_names ? Name_list{true, {}, {}} : read_name_list(options.name_list, size);
    if (!names.opened) {
        write_list_open_error(err, options.name_list, true);
        return 1;
    }
    const bool new_mode = settings.every_residue || settings.detect || settings.format != Format::text;
    write_name_list_problems(err, options.name_list, names.problems, size, new_mode);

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
    // keeps the signals' own action, which ends the run at once.
    std::optional<Signal_watch> watch;
    if (machine || plot_wanted) {
        watch.emplace(output, [&](int signal) {
            if (!machine) return;
            if (report && !finished) report->finish();
            out.flush();
            std::_Exit(128 + signal);
        });
    }

    std::ifstream list;
    if (!open_list_file(list, options.input_list)) {
        write_list_open_error(err, options.input_list, false);
        return 1;
    }

    {
        std::lock_guard<std::mutex> lock(output);
        report = make_report(settings, out, err);
    }
    std::optional<Plot_recorder> plot;
    if (plot_wanted) plot.emplace(settings, options.input_list);
    const Analysis_setup setup{settings.ring_type, &names.table, settings.every_residue,
                               settings.detect};
    const unsigned jobs = options.jobs > 0 ? options.jobs : available_processors();
    analyse_list(list, options.input_list, jobs, setup, output,
                 [&](const std::string& path, const File_outcome& outcome) {
                     report->add_file(path, outcome);
                     if (plot) plot->add(outcome);
                     // Once standard output cannot be written, the run ends.
                     return !out.bad();
                 });
    std::lock_guard<std::mutex> lock(output);
    if (out.bad()) return 1;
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
