#pragma once
// Included before every file of the browser build: what this emscripten's C library and C++
// library lack of what the game uses, in the standard's own form.
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From> constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

// Floating-point from_chars (general format), through strtod on a bounded copy.
template <class Float>
inline from_chars_result fairytale_from_chars_float(const char* first, const char* last, Float& value) {
    const std::string text(first, last);
    if (text.empty() || text[0] == ' ' || text[0] == '+' || text[0] == '\t' || text[0] == '\n')
        return {first, errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = static_cast<Float>(parsed);
    return {stop, errc()};
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return fairytale_from_chars_float(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return fairytale_from_chars_float(first, last, value);
}

} // namespace std

// No renameat2 here: the callers' fallback for a file system without the flag takes over.
#include <fcntl.h>
#include <stdio.h>
#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1
inline int renameat2(int, const char*, int, const char*, unsigned) {
    errno = ENOSYS;
    return -1;
}
#endif
