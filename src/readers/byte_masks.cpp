/*
 * Picks one scanning body per process and routes the block and newline scans through it. The first
 * request for the body reads RINGCONF_SCAN, checks it against the processor and stores the result
 * with any complaint. A setting that cannot be followed still yields a usable body, so scanning
 * works whether or not the caller asks for the problem text.
 */
#include "readers/byte_masks.h"

#include <cstdlib>
#include <cstring>

namespace byte_masks {

namespace {

struct Choice {
    Body body;
    std::optional<std::string> problem;
};

Body fastest_here() { return runs_here(Body::avx2) ? Body::avx2 : Body::sse2; }

Choice choose() {
    const char* const value = std::getenv("RINGCONF_SCAN");
    if (value == nullptr || *value == '\0') return {fastest_here(), std::nullopt};
    // The match is exact and case-sensitive: "AVX2" matches no name and ends as unknown.
    for (Body body : {Body::scalar, Body::sse2, Body::avx2}) {
        if (std::strcmp(value, name(body)) != 0) continue;
        if (runs_here(body)) return {body, std::nullopt};
        // Only avx2 can fail the check above, so the fallback here is sse2.
        return {fastest_here(), std::string("RINGCONF_SCAN=") + value +
                                    ": this processor does not run it; choose scalar, sse2" +
                                    (runs_here(Body::avx2) ? " or avx2" : "")};
    }
    return {fastest_here(),
            std::string("RINGCONF_SCAN=") + value + ": unknown; choose scalar, sse2 or avx2"};
}

const Choice& choice() {
    // Initialised once, even with several threads calling; later changes to the environment have
    // no effect.
    static const Choice made = choose();
    return made;
}

}  // namespace

const char* name(Body body) {
    switch (body) {
        case Body::scalar:
            return "scalar";
        case Body::sse2:
            return "sse2";
        case Body::avx2:
            return "avx2";
    }
    return "scalar";
}

bool runs_here(Body body) {
    switch (body) {
        case Body::scalar:
        case Body::sse2:
            return true;  // every x86-64 processor has SSE2
        case Body::avx2:
            return __builtin_cpu_supports("avx2");
    }
    return false;
}

Body chosen_body() { return choice().body; }

std::optional<std::string> scan_choice_problem() { return choice().problem; }

Masks masks_with(Body body, const char* p) {
    switch (body) {
        case Body::avx2:
            return avx2_masks(p);
        case Body::sse2:
            return sse2_masks(p);
        case Body::scalar:
            break;
    }
    return scalar_masks(p);
}

Decimal_masks decimal_masks_with(Body body, const char* p) {
    switch (body) {
        case Body::avx2:
            return avx2_decimal_masks(p);
        case Body::sse2:
            return sse2_decimal_masks(p);
        case Body::scalar:
            break;
    }
    return scalar_decimal_masks(p);
}

Masks masks(const char* p, unsigned n) {
    // A full block needs no copy; for n above 64 only the first 64 bytes are classified.
    if (n >= 64) return masks(p);
    char block[64];
    // The bodies load all 64 bytes, so a short input is copied first to avoid reading beyond p +
    // n.
    std::memcpy(block, p, n);
    std::memset(block + n, 0, 64 - n);
    Masks m = masks(block);
    // A NUL byte is of no class: the padding sets no bit.
    return m;
}

namespace {

template <Masks (*body)(const char*)>
const char* find_newline_with(const char* p, std::size_t n) {
    while (n >= 64) {
        const std::uint64_t newline = body(p).newline;
        // The lowest set bit is the earliest byte: a newline at offset 70 is bit 6 of the second
        // block, giving p + 6 after one advance of 64.
        if (newline != 0) return p + __builtin_ctzll(newline);
        p += 64;
        n -= 64;
    }
    // Under 64 bytes remain, too few for a block load, so memchr searches just those.
    return n == 0 ? nullptr : static_cast<const char*>(std::memchr(p, '\n', n));
}

__attribute__((target("avx2"))) const char* find_newline_avx2(const char* p, std::size_t n) {
    return find_newline_with<avx2_masks>(p, n);
}

}  // namespace

const char* find_newline(const char* p, std::size_t n) {
    switch (chosen_body()) {
        case Body::avx2:
            return find_newline_avx2(p, n);
        case Body::sse2:
            return find_newline_with<sse2_masks>(p, n);
        case Body::scalar:
            break;
    }
    return find_newline_with<scalar_masks>(p, n);
}

}  // namespace byte_masks
