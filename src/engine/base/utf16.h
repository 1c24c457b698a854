#pragma once

#include <string_view>

namespace engine {

/// How many UTF-16 code units the text would take, which is how the game's formats count characters.
constexpr int Utf16Length(std::string_view utf8) {
    int length = 0;
    for (const unsigned char byte : utf8) {
        const bool continuesCharacter = (byte & 0xC0) == 0x80;
        const bool needsSurrogatePair = byte >= 0xF0;
        length += continuesCharacter ? 0 : needsSurrogatePair ? 2 : 1;
    }
    return length;
}

}  // namespace engine
