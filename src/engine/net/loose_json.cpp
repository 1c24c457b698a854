/*
 * Makes near-JSON strict in one pass from left to right, over a view that shrinks from the front
 * as the output grows. The main loop gives a quote to the string copier, tries a literal and then
 * a wrapper at other positions, and otherwise passes one character through. Nothing is validated,
 * so malformed input comes out malformed.
 */
#include "engine/net/loose_json.h"

#include <utility>

#include "engine/storage/codecs.h"

namespace engine {
namespace {

constexpr std::pair<std::string_view, std::string_view> kLiterals[] = {
    {"True", "true"}, {"False", "false"}, {"None", "null"}};

class Tightener {
public:
    explicit Tightener(std::string_view text) : rest_(text) { json_.reserve(text.size()); }

    std::string Run() && {
        while (!rest_.empty()) {
            if (rest_.front() == '"' || rest_.front() == '\'') {
                CopyString();
            } else if (!RewriteLiteral() && !SkipWrapper()) {
                json_ += Take();
            }
        }
        return std::move(json_);
    }

private:
    char Take() {
        const char next = rest_.front();
        rest_.remove_prefix(1);
        return next;
    }

    bool Skip(std::string_view word) {
        if (!rest_.starts_with(word)) return false;
        rest_.remove_prefix(word.size());
        return true;
    }

    bool RewriteLiteral() {
        for (const auto& [loose, strict] : kLiterals) {
            if (!Skip(loose)) continue;
            json_ += strict;
            return true;
        }
        return false;
    }

    bool SkipWrapper() {
        // The flag picks the one token to look for, so `ObjectId('a')` becomes `"a"`, and a `)`
        // with no wrapper open passes through.
        if (!Skip(insideWrapper_ ? ")" : "ObjectId(")) return false;
        insideWrapper_ = !insideWrapper_;
        return true;
    }

    /// A string that never closes is left open, for the parser to refuse.
    void CopyString() {
        const char quote = Take();
        json_ += '"';
        while (!rest_.empty()) {
            const char next = Take();
            if (next == quote) {
                json_ += '"';
                return;
            }
            if (next == '\\' && !rest_.empty()) {
                CopyEscape(Take());
            } else {
                CopyCharacter(next);
            }
        }
    }

    void CopyEscape(char escaped) {
        // JSON has no `\'` escape, so that backslash goes. The others stay, and an escaped quote
        // never reaches the test that ends the string.
        if (escaped != '\'') json_ += '\\';
        json_ += escaped;
    }

    void CopyCharacter(char character) {
        // A bare double quote gets here only from a single-quoted string; in a double-quoted one
        // it would have ended the string.
        if (character == '"') {
            json_ += "\\\"";
        } else if (character == '\n') {
            json_ += "\\n";
        } else if (static_cast<unsigned char>(character) < ' ') {
            json_ += "\\u00" + ToHex({&character, 1});
        } else {
            json_ += character;
        }
    }

    std::string_view rest_;
    std::string json_;
    bool insideWrapper_ = false;
};

}  // namespace

std::string TightenJson(std::string_view text) {
    return Tightener(text).Run();
}

}  // namespace engine
