/*
 * Turns marked-up text into characters that each carry their full style, so that later steps need
 * not know about tags. The text is decoded first, then walked once: a recognised tag changes the
 * set of open tags and is dropped, and any other character is stored with the style in force at
 * that point. Colours and sizes nest as stacks, while bold and italic are plain switches.
 */
#include "engine/ui/text/rich_text.h"

#include "engine/ui/text/utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace engine {
namespace {

constexpr size_t kLongestTag = 32;
constexpr float kLargestSize = 1000;

constexpr std::pair<std::string_view, uint32_t> kColorNames[] = {
    {"white", 0xFFFFFFFF}, {"black", 0x000000FF},  {"red", 0xFF0000FF},    {"green", 0x00FF00FF},
    {"blue", 0x0000FFFF},  {"yellow", 0xFFEB04FF}, {"orange", 0xFF8000FF}, {"grey", 0x808080FF}};

std::optional<uint32_t> ParseColor(std::string_view value) {
    for (const auto& [name, color] : kColorNames) {
        if (value == name) return color;
    }
    if (!value.starts_with('#')) return std::nullopt;
    std::string digits(value.substr(1));
    // The short form doubles each digit, and a missing alpha becomes opaque: "#F80" turns into
    // "FF8800" and then "FF8800FF".
    if (digits.size() == 3) digits = {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
    if (digits.size() == 6) digits += "FF";
    uint32_t color = 0;
    const char* end = digits.data() + digits.size();
    // Parsing stops at the first character that is not a hex digit, so the end must be reached for
    // the colour to count.
    if (digits.size() != 8 || std::from_chars(digits.data(), end, color, 16).ptr != end) return std::nullopt;
    return color;
}

// With a base of 20, "30" gives 30, "+4" gives 24, "-4" gives 16, "150%" gives 30 and "+50%" gives
// 30 too.
std::optional<float> ParseSize(std::string_view value, float base) {
    const bool relative = value.starts_with('+') || value.starts_with('-');
    const bool percent = value.ends_with('%');
    // `from_chars` reads a minus but refuses a plus.
    if (value.starts_with('+')) value.remove_prefix(1);
    if (percent) value.remove_suffix(1);
    float number = 0;
    const char* end = value.data() + value.size();
    const auto parsed = std::from_chars(value.data(), end, number);
    if (parsed.ec != std::errc() || parsed.ptr != end || !std::isfinite(number)) return std::nullopt;
    if (percent) number = number * base / 100;
    return std::clamp(relative ? base + number : number, 1.0f, kLargestSize);
}

/// The tags that are open at one point of a text.
class OpenTags {
public:
    explicit OpenTags(float size) : baseSize_(size) {}

    /// False when `tag`, given without its brackets, is not a tag.
    bool Apply(std::string_view tag) {
        if (tag == "b" || tag == "/b") {
            // Not counted, so the first closing tag ends bold however often it was opened.
            bold_ = tag == "b";
        } else if (tag == "i" || tag == "/i") {
            italic_ = tag == "i";
        } else if (tag == "/color") {
            // A closing tag with nothing open is still a tag: it is dropped from the text and
            // changes nothing.
            if (!colors_.empty()) colors_.pop_back();
        } else if (tag == "/size") {
            if (!sizes_.empty()) sizes_.pop_back();
        } else if (const auto color = ParseColor(ValueOf(tag, "color="))) {
            // Closing the tag brings back the colour around it.
            colors_.push_back(*color);
        } else if (const auto size = ParseSize(ValueOf(tag, "size="), baseSize_)) {
            // Relative sizes count from the base size and not from the enclosing tag, so "+4"
            // inside "+4" is no larger.
            sizes_.push_back(*size);
        } else {
            return false;
        }
        return true;
    }

    TextStyle Style() const {
        return {.size = sizes_.empty() ? baseSize_ : sizes_.back(),
                .color = colors_.empty() ? std::nullopt : std::optional(colors_.back()),
                .bold = bold_,
                .italic = italic_};
    }

private:
    static std::string_view ValueOf(std::string_view tag, std::string_view prefix) {
        return tag.starts_with(prefix) ? tag.substr(prefix.size()) : "";
    }

    float baseSize_;
    std::vector<uint32_t> colors_;
    std::vector<float> sizes_;
    bool bold_ = false;
    bool italic_ = false;
};

}  // namespace

std::vector<StyledCharacter> ParseRichText(std::string_view text, float size) {
    const std::u32string codes = DecodeUtf8(text);
    std::vector<StyledCharacter> result;
    result.reserve(codes.size());
    OpenTags tags(size);
    for (size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] == '<') {
            // The search covers 32 characters with the closing bracket, so a stray '<' in a long
            // text costs little and stays as text.
            const auto rest = std::u32string_view(codes).substr(i + 1, kLongestTag);
            const size_t length = rest.find('>');
            if (length != rest.npos && tags.Apply(EncodeUtf8(rest.substr(0, length)))) {
                // Leaves `i` on the closing bracket, which the loop then steps over: for "<b>" the
                // length is 1 and `i` moves by 2.
                i += length + 1;
                continue;
            }
        }
        result.push_back({codes[i], tags.Style()});
    }
    return result;
}

// Brackets have no meaning here, and every character keeps the label's own colour.
std::vector<StyledCharacter> ParsePlainText(std::string_view text, float size) {
    std::vector<StyledCharacter> result;
    for (const char32_t code : DecodeUtf8(text)) result.push_back({code, {.size = size}});
    return result;
}

}  // namespace engine
