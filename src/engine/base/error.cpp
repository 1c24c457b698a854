/*
 * Builds the readable parts of error messages: type names without their namespaces, and advice on
 * a name that is not among the known ones.
 */
#include "engine/base/error.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <numeric>

namespace engine {
namespace {

constexpr std::size_t kMostNamesListed = 16;

// Levenshtein distance in a single row: before pass `i`, `row[j]` is the cost of turning the first
// `i` characters of `a` into the first `j` of `b`. A swap counts as two edits, so "tpa" is 2 away
// from "tap".
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::size_t diagonal = row[0]++;
        for (std::size_t j = 0; j < b.size(); ++j) {
            const std::size_t replace = diagonal + (a[i] == b[j] ? 0 : 1);
            // Saved before it is overwritten, as the next column needs it for its own replacement.
            diagonal = row[j + 1];
            row[j + 1] = std::min({replace, diagonal + 1, row[j] + 1});
        }
    }
    return row.back();
}

}  // namespace

std::string TypeName(const std::type_info& type) {
    // The demangler allocates with `malloc`, hence `free`; it returns null on failure, and then
    // the raw name serves.
    const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           std::free);
    std::string name = demangled ? demangled.get() : type.name();
    for (const std::string_view prefix : {"(anonymous namespace)::", "engine::", "game::"}) {
        // Erased wherever it occurs, so template arguments lose it too:
        // "engine::Ref<engine::AudioClip>" becomes "Ref<AudioClip>".
        for (std::size_t at = name.find(prefix); at != std::string::npos; at = name.find(prefix)) {
            name.erase(at, prefix.size());
        }
    }
    return name;
}

std::string Suggest(std::string_view wrong, const std::vector<std::string>& known) {
    if (known.empty()) return "there are none to choose from, so remove it";
    const auto nearest = std::ranges::min_element(
        known, {}, [&](const std::string& candidate) { return EditDistance(wrong, candidate); });
    const bool isTypo = EditDistance(wrong, *nearest) <= 2;
    // With more than 16 names the nearest is offered however far off it is, since the full list
    // would be too long to read.
    if (isTypo || known.size() > kMostNamesListed) return fmt::format("did you mean '{}'?", *nearest);
    return fmt::format("use one of: {}", fmt::join(known, ", "));
}

}  // namespace engine
