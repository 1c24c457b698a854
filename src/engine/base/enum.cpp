/*
 * Turns the text of an enum's declaration into names and numbers, counting on from the last value
 * as the language does.
 */
#include "engine/base/enum.h"

#include <algorithm>
#include <sstream>

namespace engine {

std::vector<Enumerator> ParseEnumDeclaration(std::string_view declaration) {
    std::string compact(declaration);
    // `stoi` would stop at a digit separator and read 1'000 as 1.
    std::erase_if(compact, [](char c) { return c == ' ' || c == '\''; });

    std::vector<Enumerator> enumerators;
    std::istringstream entries(compact);
    int next = 0;
    for (std::string entry; std::getline(entries, entry, ',');) {
        const std::size_t equals = entry.find('=');
        // Base 0 lets the literal's prefix choose the base: "A, B = 0x10, C" gives 0, 16 and 17.
        if (equals != std::string::npos) next = std::stoi(entry.substr(equals + 1), nullptr, 0);
        enumerators.push_back({entry.substr(0, equals), next++});
    }
    return enumerators;
}

}  // namespace engine
