#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Every fuzz target defines this entry; libFuzzer calls it, and so does the replay of the seed
// corpus that runs with the tests.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

inline QByteArray fuzzBytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// Stops the run when `condition` is false, so the fuzzer reports the input.
#define FUZZ_CHECK(condition) \
    do { \
        if (!(condition)) \
            __builtin_trap(); \
    } while (false)
