#pragma once
// Composite formatting of format texts in the .NET syntax ("level-{0:d}-{1:d}", "{0:F0}",
// "{0:N0}", "{0:D2}:{1:D2}"), with the invariant culture: '.' decimal point, ',' group separator.
//
// An item is {index[,alignment][:specifier]}:
//   index       argument number, from 0; an index may repeat
//   alignment   minimum width in characters (UTF-8 code points); positive pads on the left,
//               negative on the right
//   specifier   none   integers in decimal; floating values as the shortest text that reads back
//                      as the same value ("3", "0.1", "12.5", "1E+20"), as .NET Core 3.0+ prints
//               Dn     integer in decimal, zero-padded to n digits after the sign ("-005")
//               Fn     fixed point with n decimals (default 2), rounding half away from zero
//               Nn     as Fn with ',' between groups of three integer digits
//               The letter may be upper or lower case; n is 0 to 99. Strings ignore the specifier.
// "{{" and "}}" are literal braces.
//
// Errors (misuse, logged as one error line and never thrown):
//   - a malformed pattern (unclosed or lone brace, bad index or alignment, an index beyond the
//     arguments, an unknown specifier): the pattern is returned unchanged;
//   - D on a floating value (.NET would throw): the value is truncated toward zero and printed
//     as an integer.
// Following .NET Core 3.0+, a negative floating value that rounds to zero keeps its sign
// ("-0", "-0.00"), and infinities and NaN print as "Infinity", "-Infinity" and "NaN".
#include <concepts>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

using FormatArg = std::variant<long long, double, std::string>;

std::string formatComposite(std::string_view pattern, std::span<const FormatArg> args);

// A float as the double that is nearest to its shortest decimal text, so that 0.1f prints as
// "0.1" rather than "0.10000000149011612". Fixed-point digits then come from that text's value,
// which differs from the float's exact value only beyond the float's own precision. Unlike
// .NET, a float from 1E+09 to 1E+17 prints without an exponent (as a double of that size does).
double floatAsShortestDouble(float value);

template <class T>
FormatArg toFormatArg(const T& value) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, FormatArg>) {
    return value;
  } else if constexpr (std::is_same_v<U, char>) {
    return std::string(1, value);  // .NET formats a char as the character itself
  } else if constexpr (std::is_same_v<U, bool>) {
    static_assert(!std::is_same_v<U, bool>, "format: bool arguments are not supported");
  } else if constexpr (std::is_integral_v<U>) {
    if constexpr (std::is_unsigned_v<U> && sizeof(U) >= sizeof(long long)) {
      // Beyond long long only a double can hold it (approximately).
      if (value > static_cast<U>(std::numeric_limits<long long>::max()))
        return static_cast<double>(value);
    }
    return static_cast<long long>(value);
  } else if constexpr (std::is_same_v<U, float>) {
    return floatAsShortestDouble(value);
  } else if constexpr (std::is_floating_point_v<U>) {
    return static_cast<double>(value);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(value));
  } else {
    static_assert(std::is_convertible_v<const T&, std::string_view>,
                  "format: arguments are integers, floating values or strings");
  }
}

// formatComposite over the arguments converted to FormatArg (see toFormatArg).
template <class... Args>
std::string format(std::string_view pattern, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return formatComposite(pattern, {});
  } else {
    const FormatArg converted[] = {toFormatArg(args)...};
    return formatComposite(pattern, converted);
  }
}

}  // namespace engine
