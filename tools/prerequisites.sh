# Checks for what building and testing ringconf needs and, when run as root
# on a Debian machine, installs what is missing.

# Installs the named Debian packages when run as root, else names them and
# fails. Nothing to do without arguments.
install_missing() {
    [ $# -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
        echo "Installing missing packages: $*"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@"
    else
        echo "Missing packages: $* (install them, e.g. with apt-get install $*)" >&2
        return 1
    fi
}

ensure_prerequisites() {
    local missing=()
    command -v cmake >/dev/null 2>&1 || missing+=(cmake)
    command -v g++ >/dev/null 2>&1 || missing+=(g++)
    [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
    [ -f /usr/include/gmock/gmock.h ] || missing+=(libgmock-dev)
    [ -f /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev)
    [ -f /usr/include/zlib.h ] || missing+=(zlib1g-dev)
    [ -f /usr/include/isa-l/igzip_lib.h ] || missing+=(libisal-dev)
    # The gzip benchmark row times ISA-L's own inflater.
    command -v igzip >/dev/null 2>&1 || missing+=(isal)
    # The plot tests check the SVG is well-formed and renders.
    command -v xmllint >/dev/null 2>&1 || missing+=(libxml2-utils)
    command -v rsvg-convert >/dev/null 2>&1 || missing+=(librsvg2-bin)
    install_missing "${missing[@]}"
}

# What the reliability checks of run_tests.sh need on top: valgrind for the
# leak check, GNU time for the peak memory of the soak runs, clang with its
# runtime (libFuzzer, sanitizers) for the fuzz targets.
ensure_check_prerequisites() {
    local missing=()
    command -v valgrind >/dev/null 2>&1 || missing+=(valgrind)
    [ -x /usr/bin/time ] || missing+=(time)
    command -v clang++ >/dev/null 2>&1 || missing+=(clang)
    if ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
        missing+=(libclang-rt-14-dev)
    fi
    install_missing "${missing[@]}"
    ensure_gemmi_prerequisites
}

# The gemmi library is the reference of the mmCIF reader: its headers (and
# the parser library they use) for the comparison test and the benchmark,
# its program for converting PDB files to mmCIF, its Python module for the
# system Python.
ensure_gemmi_prerequisites() {
    local missing=()
    [ -f /usr/include/gemmi/cif.hpp ] || missing+=(gemmi-dev)
    [ -f /usr/include/tao/pegtl.hpp ] || missing+=(tao-pegtl-dev)
    command -v gemmi >/dev/null 2>&1 || missing+=(gemmi)
    /usr/bin/python3 -c 'import gemmi' >/dev/null 2>&1 || missing+=(python3-gemmi)
    install_missing "${missing[@]}"
}

# The Python package (python/): pybind11, the development files and NumPy
# of the system's Python 3 to build it; pandas for analyse; pytest for its
# tests; MDAnalysis and matplotlib for the trajectory example and its test.
ensure_python_prerequisites() {
    local missing=()
    [ -f /usr/include/pybind11/pybind11.h ] || missing+=(pybind11-dev)
    compgen -G "/usr/include/python3*/Python.h" >/dev/null || missing+=(python3-dev)
    local module package
    for module in numpy:python3-numpy pandas:python3-pandas pytest:python3-pytest \
                  MDAnalysis:python3-mdanalysis matplotlib:python3-matplotlib; do
        package=${module#*:}
        /usr/bin/python3 -c "import ${module%%:*}" >/dev/null 2>&1 || missing+=("$package")
    done
    install_missing "${missing[@]}"
}
