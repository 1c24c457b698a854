/*
 * Fills numbered placeholders in a text and formats the numbers among their arguments. Expand
 * walks the text and hands each placeholder to a callback: FormatText's looks up the argument,
 * PlaceholderIndices' only notes the index, so both accept the same syntax. A number with a format
 * is parsed into a NumberStyle, turned into a Decimal and printed from its digits, so the rounding
 * is done on decimal text rather than in floating point.
 */
#include "game/core/text_format.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/base/error.h"

namespace game {
namespace {

using engine::Error;

struct NumberStyle {
    int minWholeDigits = 1;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool isGrouped = false;
    bool isPercent = false;
};

/// A number as its decimal digits, so that rounding sees what a reader would see and no binary noise.
struct Decimal {
    // Kept apart from the digits, so that rounding works on the magnitude and halves move away
    // from zero.
    bool isNegative = false;
    std::string digits;
    /// How many of the digits stand before the point. It may lie outside them.
    int point = 0;
};

std::optional<int> ParseCount(std::string_view text) {
    // The unsigned 16-bit type makes from_chars refuse a sign and anything above 65535, which also
    // bounds the padding a format can ask for. Empty text and trailing characters are refused too.
    std::uint16_t count = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), count);
    return error == std::errc{} && end == text.end() ? std::optional<int>(count) : std::nullopt;
}

NumberStyle ParsePicture(std::string_view picture) {
    NumberStyle style{.isPercent = picture.ends_with('%')};
    if (style.isPercent) picture.remove_suffix(1);
    const std::string_view whole = picture.substr(0, picture.find('.'));
    // Without a point, `whole` is the entire picture, and the minimum keeps the start within it,
    // leaving no decimals.
    const std::string_view decimals = picture.substr(std::min(whole.size() + 1, picture.size()));
    style.isGrouped = whole.find(',') != std::string_view::npos;
    // Only zeros demand a digit, while `#` merely allows one: `0.##` needs one whole digit and
    // permits up to two decimals.
    style.minWholeDigits = static_cast<int>(std::ranges::count(whole, '0'));
    style.minDecimals = static_cast<int>(std::ranges::count(decimals, '0'));
    style.maxDecimals = static_cast<int>(decimals.size());
    return style;
}

NumberStyle ParseStyle(std::string_view format) {
    if (format.find_first_not_of("0#,.%") == std::string_view::npos) return ParsePicture(format);

    // The test above let through pictures and the empty format, so there is a first character to
    // skip here.
    const std::optional<int> count = ParseCount(format.substr(1));
    // A bare `n` or `f` means two decimals; a bare `d` means at least one digit, through its own
    // default below.
    const int decimals = count.value_or(2);
    if (count || format.size() == 1) {
        switch (std::tolower(static_cast<unsigned char>(format[0]))) {
            case 'n': return {.minDecimals = decimals, .maxDecimals = decimals, .isGrouped = true};
            case 'f': return {.minDecimals = decimals, .maxDecimals = decimals};
            case 'd': return {.minWholeDigits = count.value_or(1)};
        }
    }
    throw Error(fmt::format("'{}' is no number format: use n0, f2, d2 or a picture such as 0.##", format));
}

Decimal ToDecimal(std::int64_t number) {
    // The sign is cut from the text instead of negating the number, since the lowest 64-bit value
    // has no positive counterpart.
    const std::string digits = std::to_string(number).substr(number < 0 ? 1 : 0);
    return {number < 0, digits, static_cast<int>(digits.size())};
}

/// To the digits that the type can be trusted with.
template <std::floating_point T>
Decimal ToDecimal(T number) {
    // Seven significant digits for a float and fifteen for a double. The double 1.005 lies
    // slightly below its decimal form, yet reads as 1.00500000000000 here and so rounds to 1.01
    // under `f2`.
    constexpr int kDigitsAfterFirst = std::is_same_v<T, float> ? 6 : 14;
    const std::string text = fmt::format("{:.{}e}", std::abs(number), kDigitsAfterFirst);
    // The float 1234.5 is written as 1.234500e+03, which gives the digits 1234500 and the point 3
    // + 1 = 4.
    return {number < 0, text[0] + text.substr(2, kDigitsAfterFirst), std::stoi(text.substr(text.find('e') + 1)) + 1};
}

/// Leaves exactly `decimals` digits after the point, and at least one before it.
void Round(Decimal& number, int decimals) {
    // At least one zero goes in front to take a carry: 9.99 to one decimal becomes 09.99 and then
    // 10.0. For 0.05 the point is -1, so two zeros are added and the point moves to 1.
    const int padding = std::max(1, 1 - number.point);
    number.digits.insert(0, padding, '0');
    number.point += padding;

    // One digit more than wanted is kept, cut or zero-filled as needed, and it alone decides the
    // rounding.
    number.digits.resize(number.point + decimals + 1, '0');
    bool carry = number.digits.back() >= '5';
    number.digits.pop_back();
    for (auto digit = number.digits.rbegin(); carry; ++digit) {
        carry = *digit == '9';
        *digit = carry ? '0' : static_cast<char>(*digit + 1);
    }
}

std::string Print(Decimal number, const NumberStyle& style) {
    // Shifted before rounding, so that 0.125 under `0%` is rounded as 12.5 and prints 13%.
    if (style.isPercent) number.point += 2;
    Round(number, style.maxDecimals);

    std::string whole = number.digits.substr(0, number.point);
    // Drops the zeros that Round put in front; the minimum width then restores those the style
    // demands. So 0.5 prints as 0.5 under `0.#` but as .5 under `#.#`.
    whole.erase(0, whole.find_first_not_of('0'));
    whole = fmt::format("{:0>{}}", whole, style.minWholeDigits);
    // Working from the right keeps the remaining positions valid: 1234567 gets a comma at 4, then
    // at 1. Stopping at 0 avoids a leading comma.
    for (auto gap = std::ssize(whole) - 3; style.isGrouped && gap > 0; gap -= 3) whole.insert(gap, ",");

    std::string decimals = number.digits.substr(number.point);
    while (std::ssize(decimals) > style.minDecimals && decimals.back() == '0') decimals.pop_back();

    // Tested after rounding, so -0.004 under `f2` prints 0.00 without a minus.
    const bool isZero = number.digits.find_first_not_of('0') == std::string::npos;
    return (number.isNegative && !isZero ? "-" : "") + whole + (decimals.empty() ? "" : ".") + decimals +
           (style.isPercent ? "%" : "");
}

/// Replaces each placeholder by `fill(index, numberFormat)`.
template <class Fill>
std::string Expand(std::string_view format, Fill fill) {
    std::string text;
    for (std::size_t at = 0; at < format.size(); ++at) {
        const char letter = format[at];
        const bool isBrace = letter == '{' || letter == '}';
        const bool isDoubled = isBrace && at + 1 < format.size() && format[at + 1] == letter;
        if (!isBrace || isDoubled) {
            text += letter;
            if (isDoubled) ++at;
            continue;
        }

        // A lone closing brace gets no end, and so fails the same check as an opening one that is
        // never closed.
        const std::size_t end = letter == '{' ? format.find('}', at) : std::string_view::npos;
        const std::string_view inside = format.substr(at + 1, end - at - 1);
        const std::size_t colon = inside.find(':');
        const std::optional<int> index = ParseCount(inside.substr(0, colon));
        if (end == std::string_view::npos || !index) {
            throw Error(fmt::format("a brace in '{}' belongs to no placeholder: double it", format));
        }
        text += fill(*index, colon == std::string_view::npos ? "" : inside.substr(colon + 1));
        at = end;
    }
    return text;
}

}  // namespace

std::string FormatArgument::ToString(std::string_view format) const {
    return std::visit(
        [format]<class T>(const T& value) -> std::string {
            if constexpr (std::is_same_v<T, std::string>) {
                return value;
            } else {
                // Infinity and NaN have no digits to lay out, so they print plainly and their
                // format is not read.
                if (format.empty() || !std::isfinite(value)) return fmt::format("{}", value);
                return Print(ToDecimal(value), ParseStyle(format));
            }
        },
        value_);
}

std::string FormatText(std::string_view format, const FormatArguments& arguments) {
    return Expand(format, [&](int index, std::string_view numberFormat) {
        if (index >= std::ssize(arguments)) {
            throw Error(fmt::format("'{}' was given only {} arguments", format, arguments.size()));
        }
        return arguments[index].ToString(numberFormat);
    });
}

std::set<int> PlaceholderIndices(std::string_view format) {
    std::set<int> indices;
    Expand(format, [&](int index, std::string_view numberFormat) {
        indices.insert(index);
        // Formatting a dummy number makes a bad number format throw here, before real arguments
        // exist.
        return FormatArgument(0).ToString(numberFormat);
    });
    return indices;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement that contains `from` is not
    // replaced again.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace game
