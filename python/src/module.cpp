// The compiled part of the Python package ringconf (imported as
// ringconf._core). The package's __init__.py checks and converts the
// arguments; these functions take C-contiguous float64 arrays of shape
// (rings, N, 3) and return flat arrays, working without the interpreter lock.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "captured_run.h"
#include "model/conformation.h"
#include "model/ring_type.h"
#include "report/machine_report.h"
#include "ring_arrays.h"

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

py::dict puckering(const Coordinates& coordinates) {
    const std::size_t size =
        coordinates.ndim() == 3 ? static_cast<std::size_t>(coordinates.shape(1)) : 0;
    if (size != 5 && size != 6) throw py::value_error("rings must have 5 or 6 points");
    const std::size_t count = ring_count(coordinates, size);
    const auto n = static_cast<py::ssize_t>(count);
    py::array_t<double> Q(n), theta(n), phi(n), max_dev(n);
    py::array_t<std::uint8_t> descriptor(n), descriptor_class(n);
    const Puckering_columns columns{Q.mutable_data(),          theta.mutable_data(),
                                    phi.mutable_data(),        max_dev.mutable_data(),
                                    descriptor.mutable_data(), descriptor_class.mutable_data()};
    Code_table codes;
    {
        const py::gil_scoped_release unlocked;
        puckering_of_rings(coordinates.data(), count, size, columns, codes);
    }
    py::list code_texts;
    for (const std::string_view code : codes.all()) code_texts.append(py::str(std::string(code)));
    py::dict result;
    result["Q"] = Q;
    result["theta"] = theta;
    result["phi"] = phi;
    result["max_dev"] = max_dev;
    result["descriptor"] = descriptor;
    result["descriptor_texts"] = code_texts;
    result["class"] = descriptor_class;
    return result;
}

py::array_t<std::uint8_t> classify(const Coordinates& coordinates, const std::string& ring) {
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
    const std::size_t count = ring_count(coordinates, ring_size(type));
    py::array_t<std::uint8_t> conformations(static_cast<py::ssize_t>(count));
    std::uint8_t* out = conformations.mutable_data();
    {
        const py::gil_scoped_release unlocked;
        classify_rings(coordinates.data(), count, type, out);
    }
    return conformations;
}

py::tuple run(const std::vector<std::string>& arguments) {
    Captured_run captured;
    {
        const py::gil_scoped_release unlocked;
        captured = run_captured(arguments);
    }
    return py::make_tuple(captured.status, py::bytes(captured.out), py::bytes(captured.err));
}

}  // namespace

PYBIND11_MODULE(_core, m) {
    m.doc() = "The compiled core of the ringconf package; use the functions of ringconf.";
    m.attr("version") = program_version();

    py::list labels;
    for (std::size_t k = 0; k < conformation_count; ++k) {
        labels.append(py::str(std::string(conformation_label(static_cast<Conformation>(k)))));
    }
    m.attr("conformation_labels") = labels;

    m.def("puckering", &puckering, py::arg("coordinates"),
          "Cremer-Pople parameters of (rings, N, 3) float64 rings, positional numbering.");
    m.def("classify", &classify, py::arg("coordinates"), py::arg("ring"),
          "The rules' conformation (index into conformation_labels) of every ring.");
    m.def("run", &run, py::arg("arguments"),
          "Runs the program with the arguments; returns (status, stdout, stderr) as bytes.");
}
