// The tick log's doubles for the WebAssembly build, in place of engine/tick_log_number.cpp: the
// same text, written without the floating-point std::to_chars that emscripten's C++ library
// lacks. Every double is written as the shortest text that reads back to the same bits, in
// fixed or scientific notation whichever is shorter (fixed on a tie), as std::to_chars writes
// it; the node tests compare whole logs with the program's byte for byte.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/tick_log.h"

namespace kestrava {

// The shortest text that reads back to the same double, in fixed or scientific notation
// whichever is shorter (fixed on a tie): what std::to_chars(first, last, double) writes in
// the program's tick log. Written out here because the WebAssembly C++ library lacks the
// floating-point to_chars.
void AppendShortestDouble(std::string& line, double value) {
    if (std::isnan(value) || std::isinf(value)) {
        line += std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
        return;
    }
    if (std::signbit(value)) line += '-';
    value = std::fabs(value);
    if (value == 0) {
        line += '0';
        return;
    }
    // The fewest significant digits that read back. At that many digits there are two
    // candidates either side of the value; printf gives the nearer, but next to a power of
    // two only the other one may read back.
    const auto parse = [](const char* text, std::string& digits, int& exponent) {
        digits.clear();
        const char* p = text;
        for (; *p && *p != 'e'; ++p)
            if (*p != '.') digits += *p;
        exponent = std::atoi(p + 1);
    };
    const auto readsBack = [value](const std::string& digits, int exponent) {
        const std::string text = digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent);
        return std::strtod(text.c_str(), nullptr) == value;
    };
    std::string digits;
    int exponent = 0;
    for (int precision = 1; precision <= 17; ++precision) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
        parse(buf, digits, exponent);
        if (readsBack(digits, exponent)) break;
        std::string other = digits;
        int otherExponent = exponent;
        if (std::strtod(buf, nullptr) < value) {
            int k = int(other.size()) - 1;
            while (k >= 0 && other[std::size_t(k)] == '9') other[std::size_t(k--)] = '0';
            if (k < 0) {
                other = "1" + other.substr(0, other.size() - 1);
                ++otherExponent;
            } else {
                ++other[std::size_t(k)];
            }
        } else {
            int k = int(other.size()) - 1;
            while (k >= 0 && other[std::size_t(k)] == '0') other[std::size_t(k--)] = '9';
            if (k >= 0) --other[std::size_t(k)];
            if (other[0] == '0') {
                other = other.substr(1) + "9";
                --otherExponent;
            }
        }
        if (readsBack(other, otherExponent)) {
            digits = other;
            exponent = otherExponent;
            break;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int n = int(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (n > 1) scientific += '.' + digits.substr(1);
    scientific += exponent < 0 ? "e-" : "e+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) scientific += '0';
    scientific += std::to_string(magnitude);

    std::string fixed;
    if (exponent >= 0) {
        if (n <= exponent + 1) {
            // A whole number is written with all its digits, exactly.
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", value);
            fixed = whole;
        } else
            fixed = digits.substr(0, std::size_t(exponent + 1)) + '.' + digits.substr(std::size_t(exponent + 1));
    } else {
        fixed = "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    }
    line += scientific.size() < fixed.size() ? scientific : fixed;
}

}  // namespace kestrava
