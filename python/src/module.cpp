// The compiled part of the Python package ringconf (imported as
// ringconf._core). The package's __init__.py checks and converts the
// arguments; these functions take C-contiguous float64 arrays of shape
// (rings, N, 3) and return flat arrays, working without the interpreter lock.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <string>
#include <vector>

#include "captured_run.h"
#include "analysers/ring_numbering.h"
#include "model/conformation.h"
#include "model/ring_convention.h"
#include "model/ring_type.h"
#include "report/machine_report.h"
#include "ring_arrays.h"
#include "ring_parts.h"
#include "tsv_columns.h"

namespace py = pybind11;

namespace {

using Coordinates = py::array_t<double, py::array::c_style | py::array::forcecast>;

// The number of rings of a (rings, size, 3) array; throws ValueError otherwise.
std::size_t ring_count(const Coordinates& coordinates, std::size_t size) {
    if (coordinates.ndim() != 3 || coordinates.shape(1) != static_cast<py::ssize_t>(size) ||
        coordinates.shape(2) != 3) {
        throw py::value_error("expected an array of shape (rings, " + std::to_string(size) +
                              ", 3)");
    }
    return static_cast<std::size_t>(coordinates.shape(0));
}

using Texts = std::vector<std::vector<std::uint32_t>>;

template <typename Strings>
Texts texts_of(const Strings& strings) {
    Texts texts;
    for (const auto& text : strings) texts.push_back(code_points_of(text));
    return texts;
}

// The conformation labels, indexed by Conformation value.
Texts conformation_texts() {
    std::vector<std::string_view> labels;
    for (std::size_t k = 0; k < conformation_count; ++k) {
        labels.push_back(conformation_label(static_cast<Conformation>(k)));
    }
    return texts_of(labels);
}

// The pucker names, indexed by Pucker value.
Texts pucker_texts() {
    std::vector<std::string_view> names;
    for (std::size_t k = 0; k <= static_cast<std::size_t>(Pucker::cg_exo); ++k) {
        names.push_back(pucker_name(static_cast<Pucker>(k)));
    }
    return texts_of(names);
}

// The width of a numpy text array that holds them all (at least 1).
std::size_t longest(const Texts& texts) {
    std::size_t width = 1;
    for (const auto& text : texts) width = std::max(width, text.size());
    return width;
}

// A new numpy array of `count` texts of up to `width` characters.
py::array text_array(std::size_t count, std::size_t width) {
    return py::array(py::dtype("U" + std::to_string(width)),
                     std::vector<py::ssize_t>{static_cast<py::ssize_t>(count)});
}

std::uint32_t* code_points(py::array& texts) {
    return static_cast<std::uint32_t*>(texts.mutable_data());
}

py::dict puckering(const Coordinates& coordinates,
                   const std::optional<std::vector<std::string>>& order) {
    const std::size_t size =
        coordinates.ndim() == 3 ? static_cast<std::size_t>(coordinates.shape(1)) : 0;
    if (size != 5 && size != 6) throw py::value_error("rings must have 5 or 6 points");
    const std::size_t count = ring_count(coordinates, size);
    std::vector<std::string_view> names;
    if (order) {
        if (order->size() != size) throw py::value_error("order must name every ring atom");
        names.assign(order->begin(), order->end());
    }
    const std::string_view* ring_names = order ? names.data() : nullptr;
    const auto n = static_cast<py::ssize_t>(count);
    py::array_t<double> Q(n), theta(n), phi(n), max_dev(n), P(n), tm(n);
    std::vector<std::uint8_t> descriptor(count), descriptor_class(count), pucker(count);
    const Puckering_columns columns{Q.mutable_data(),  theta.mutable_data(), phi.mutable_data(),
                                    max_dev.mutable_data(), P.mutable_data(), tm.mutable_data(),
                                    descriptor.data(),  descriptor_class.data(), pucker.data()};
    const double* points = coordinates.data();
    const std::size_t parts = part_count(count);
    // Each part numbers the codes it meets; the parts' numbers are then
    // turned into those of one table for the whole array.
    std::vector<Code_table> part_codes(parts);
    Code_table codes;
    const Texts labels = conformation_texts();
    const Texts pucker_names = pucker_texts();
    Texts code_texts;
    py::array descriptor_texts, class_texts, pucker_texts_out;
    {
        const py::gil_scoped_release unlocked;
        run_in_parts(count, parts, [&](std::size_t begin, std::size_t end, std::size_t part) {
            const Puckering_columns at{
                columns.Q + begin,          columns.theta + begin,
                columns.phi + begin,        columns.max_dev + begin,
                columns.P + begin,          columns.tm + begin,
                columns.descriptor + begin, columns.descriptor_class + begin,
                columns.pucker + begin};
            puckering_of_rings(points + begin * size * 3, end - begin, size, ring_names, at,
                               part_codes[part]);
        });
        std::vector<std::vector<std::uint8_t>> renumbered(parts);
        for (std::size_t part = 0; part < parts; ++part) {
            for (const std::string_view code : part_codes[part].all()) {
                renumbered[part].push_back(codes.index_of_text(code));
            }
        }
        code_texts = texts_of(codes.all());
        const std::size_t descriptor_width = longest(code_texts);
        {
            const py::gil_scoped_acquire locked;
            descriptor_texts = text_array(count, descriptor_width);
            class_texts = text_array(count, longest(labels));
            pucker_texts_out = text_array(count, longest(pucker_names));
        }
        std::uint32_t* descriptor_out = code_points(descriptor_texts);
        std::uint32_t* class_out = code_points(class_texts);
        std::uint32_t* pucker_out = code_points(pucker_texts_out);
        const std::size_t class_width = longest(labels);
        const std::size_t pucker_width = longest(pucker_names);
        run_in_parts(count, parts, [&](std::size_t begin, std::size_t end, std::size_t part) {
            for (std::size_t k = begin; k < end; ++k) {
                descriptor[k] = renumbered[part][descriptor[k]];
            }
            write_texts(descriptor.data() + begin, end - begin, code_texts, descriptor_width,
                        descriptor_out + begin * descriptor_width);
            write_texts(descriptor_class.data() + begin, end - begin, labels, class_width,
                        class_out + begin * class_width);
            write_texts(pucker.data() + begin, end - begin, pucker_names, pucker_width,
                        pucker_out + begin * pucker_width);
        });
    }
    py::dict result;
    result["Q"] = Q;
    result["theta"] = theta;
    result["phi"] = phi;
    result["max_dev"] = max_dev;
    if (size == 5) {
        result["P"] = P;
        result["tm"] = tm;
    }
    result["descriptor"] = descriptor_texts;
    result["class"] = class_texts;
    result["numbering"] =
        py::str(std::string(numbering_name(field_numbering(ring_names, size).numbering)));
    result["pucker"] = pucker_texts_out;
    return result;
}

py::array classify(const Coordinates& coordinates, const std::string& ring) {
    Ring_type type;
    if (ring == "cyclohexane") {
        type = Ring_type::cyclohexane;
    } else if (ring == "cyclopentane") {
        type = Ring_type::cyclopentane;
    } else if (ring == "benzene") {
        type = Ring_type::benzene;
    } else {
        throw py::value_error("unknown ring type '" + ring + "'");
    }
    const std::size_t size = ring_size(type);
    const std::size_t count = ring_count(coordinates, size);
    const Texts labels = conformation_texts();
    const std::size_t width = longest(labels);
    py::array texts = text_array(count, width);
    std::uint32_t* out = code_points(texts);
    const double* points = coordinates.data();
    {
        const py::gil_scoped_release unlocked;
        std::vector<std::uint8_t> conformations(count);
        run_in_parts(count, part_count(count),
                     [&](std::size_t begin, std::size_t end, std::size_t) {
                         classify_rings(points + begin * size * 3, end - begin, type,
                                        conformations.data() + begin);
                         write_texts(conformations.data() + begin, end - begin, labels, width,
                                     out + begin * width);
                     });
    }
    return texts;
}

// A text of the program's output as str; bytes that are not UTF-8 (a
// file name, an atom name) are kept as lone surrogates, as os.fsdecode does.
py::str decoded(std::string_view text) {
    PyObject* object =
        PyUnicode_DecodeUTF8(text.data(), static_cast<py::ssize_t>(text.size()), "surrogateescape");
    if (object == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(object);
}

template <typename T>
py::array_t<T> numpy_copy(const std::vector<T>& values) {
    py::array_t<T> array(static_cast<py::ssize_t>(values.size()));
    std::copy(values.begin(), values.end(), array.mutable_data());
    return array;
}

// Runs the program with a TSV report and returns (status, stdout, stderr,
// columns, problem): stdout only when the status is not 0 (the message of a
// command-line error), else the table cut into columns, each
// (name, "text", distinct texts, row codes), (name, "integer", values,
// missing) or (name, "real", values, None); problem is "" or what is wrong
// with the table.
py::tuple run_table(const std::vector<std::string>& arguments,
                    const std::set<std::string, std::less<>>& integers,
                    const std::set<std::string, std::less<>>& reals) {
    Captured_run captured;
    Tsv_table table;
    {
        const py::gil_scoped_release unlocked;
        captured = run_captured(arguments);
        if (captured.status == 0) table = cut_tsv(captured.out, integers, reals);
    }
    py::list columns;
    for (const Tsv_column& column : table.columns) {
        switch (column.kind) {
            case Tsv_column::Kind::text: {
                py::list distinct;
                for (const std::string_view text : column.distinct) distinct.append(decoded(text));
                columns.append(py::make_tuple(decoded(column.name), "text", distinct,
                                              numpy_copy(column.codes)));
                break;
            }
            case Tsv_column::Kind::integer:
                columns.append(py::make_tuple(decoded(column.name), "integer",
                                              numpy_copy(column.integers),
                                              numpy_copy(column.missing)));
                break;
            case Tsv_column::Kind::real:
                columns.append(py::make_tuple(decoded(column.name), "real",
                                              numpy_copy(column.reals), py::none()));
                break;
        }
    }
    return py::make_tuple(captured.status,
                          py::bytes(captured.status == 0 ? std::string() : captured.out),
                          py::bytes(captured.err), columns, table.problem);
}

}  // namespace

PYBIND11_MODULE(_core, m) {
    m.doc() = "The compiled core of the ringconf package; use the functions of ringconf.";
    m.attr("version") = program_version();

    m.def("puckering", &puckering, py::arg("coordinates"), py::arg("order"),
          "Cremer-Pople parameters of (rings, N, 3) float64 rings; order: the N ring atom "
          "names or None.");
    m.def("classify", &classify, py::arg("coordinates"), py::arg("ring"),
          "The rules' conformation of every ring of (rings, N, 3) float64 rings.");
    m.def("run_table", &run_table, py::arg("arguments"), py::arg("integer_columns"),
          py::arg("real_columns"),
          "Runs the program with a TSV report; returns (status, stdout, stderr, columns, "
          "problem).");
}
