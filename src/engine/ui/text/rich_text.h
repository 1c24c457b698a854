#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

struct TextStyle {
    float size = 0;
    std::optional<uint32_t> color;  ///< 0xRRGGBBAA; none means the label's own colour.
    bool bold = false;
    bool italic = false;
};

struct StyledCharacter {
    char32_t code = 0;
    TextStyle style;
};

/// Reads <color=#RGB, #RRGGBB, #RRGGBBAA or a name>, <size=N, +N, -N or N%>, <b> and <i> with their closing tags.
/// A tag that is never closed lasts to the end; anything that is not one of these tags is kept as text.
std::vector<StyledCharacter> ParseRichText(std::string_view text, float size);
std::vector<StyledCharacter> ParsePlainText(std::string_view text, float size);

}  // namespace engine
