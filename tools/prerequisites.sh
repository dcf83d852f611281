# Checks for what building and testing ringconf needs and, when run as root
# on a Debian machine, installs what is missing.

ensure_prerequisites() {
    local missing=()
    command -v cmake >/dev/null 2>&1 || missing+=(cmake)
    command -v g++ >/dev/null 2>&1 || missing+=(g++)
    [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
    [ -f /usr/include/gmock/gmock.h ] || missing+=(libgmock-dev)
    [ -f /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev)
    [ -f /usr/include/zlib.h ] || missing+=(zlib1g-dev)
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
        echo "Installing missing packages: ${missing[*]}"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
    else
        echo "Missing packages: ${missing[*]} (install them, e.g. with apt-get install ${missing[*]})" >&2
        return 1
    fi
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
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
        echo "Installing missing packages: ${missing[*]}"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
    else
        echo "Missing packages: ${missing[*]} (install them, e.g. with apt-get install ${missing[*]})" >&2
        return 1
    fi
}
