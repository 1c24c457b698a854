/*
 * Fuzzes text formatting and tag parsing with the input as the format string. Tags are read both
 * before and after the placeholders are filled in, since an argument can bring tags of its own.
 * The run also holds two readers of placeholders against each other: a format that
 * `PlaceholderIndices` finds sound must be filled in, and one that it doesn't must be refused.
 */
#include <cmath>
#include <limits>

#include "engine/ui/text/rich_text.h"
#include "engine/ui/text/utf8.h"
#include "fuzz/readers.h"
#include "game/core/text_format.h"

namespace fuzz {
namespace {

using namespace engine;

constexpr float kFontSize = 32;

/// A text's way to the screen: its placeholders are filled in, and then its tags are read.
class TextTarget : public Target {
public:
    std::vector<std::string> Seeds() override {
        return {"{0} {1:n0} {2:f2} {1:d3} {{{3}}}", "{4:0.##} {5:#,0} {6:0%} {7:00} {8:n1} {9:f0}",
                "<color=#f80>용사 {3}</color> <color=red><b><i>{0}</i></b></color>",
                "<size=+4>a</size><size=150%>b</size><size=20><color=#11223344>c"};
    }

    bool Feed(std::string_view input) override {
        const std::u32string characters = DecodeUtf8(input);
        // The input need not be valid UTF-8, so the round trip starts from the decoded characters.
        Expect(DecodeUtf8(EncodeUtf8(characters)) == characters, "decoded text is valid");
        ReadTags(input);

        // Stays false when `PlaceholderIndices` itself throws, so that the handler below takes it
        // for a plain refusal.
        bool isSound = false;
        std::string filled;
        try {
            const std::set<int> indices = game::PlaceholderIndices(input);
            // The set is sorted, so its last index is the highest. With ten arguments {9} is sound
            // and {10} is not.
            isSound = indices.empty() || *indices.rbegin() < std::ssize(arguments_);
            filled = game::FormatText(input, arguments_);
        } catch (const Error&) {
            Expect(!isSound, "a format that passes the pack step's check can be filled in");
            return false;
        }
        Expect(isSound, "a missing argument is refused");
        ReadTags(filled);
        return true;
    }

private:
    static void ReadTags(std::string_view text) {
        for (const StyledCharacter& character : ParseRichText(text, kFontSize)) {
            Expect(std::isfinite(character.style.size) && character.style.size > 0, "a character has a size");
        }
    }

    // Extremes of each kind, and a text that looks like a placeholder and a tag.
    const game::FormatArguments arguments_ = {
        0, -1234567, 2.5f, "{0}<b>", 0.005, std::numeric_limits<std::int64_t>::min(), -1e-30, 1e300, NAN, -INFINITY};
};

}  // namespace

std::unique_ptr<Target> MakeTextTarget() {
    return std::make_unique<TextTarget>();
}

}  // namespace fuzz
