#pragma once
// The figure's number texts: fixed and scientific tick labels with a true
// minus sign and superscript exponents, and the count of code points that
// decides between them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::layout {

// Code points of UTF-8 text.
std::size_t CodePoints(std::string_view text);

// q·10^e with the decimals of 10^e ("0" for zero with no decimals).
std::string FixedLabel(std::int64_t q, int e, char separator);

// The superscript digits of n (with a superscript minus).
std::string Superscript(int n);

// q·10^e as a mantissa ×10ⁿ, without trailing zeros.
std::string ScientificLabel(std::int64_t q, int e, char separator);

}  // namespace velmora::layout
