#include "game/server/nickname.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uscript.h>
#include <unicode/uspoof.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/utf16.h"
#include "engine/ui/text/utf8.h"

namespace game {
namespace {

constexpr int kMinLength = 3;
constexpr int kMaxLength = 12;
constexpr std::u32string_view kForbidden =
    U"~!@#$%^&*()=+|\\/:;.,?\"<>' \u2000\u2001\u2002\u2003\u2004\u2005\u2006\u200B\u3000\u3164";
/// Controls, line and paragraph separators, unassigned characters and surrogates.
constexpr std::uint32_t kUnsafeCategories = U_GC_CC_MASK | U_GC_ZL_MASK | U_GC_ZP_MASK | U_GC_CN_MASK | U_GC_CS_MASK;

/// Nothing when the text is no well-formed UTF-8: decoding turns each broken byte into U+FFFD, which then does not
/// encode back to the same bytes.
std::optional<std::u32string> CodePoints(std::string_view utf8) {
    std::u32string points = engine::DecodeUtf8(utf8);
    if (engine::EncodeUtf8(points) != utf8) return std::nullopt;
    return points;
}

/// The embeddings, overrides and isolates, and the mark that ends them: each turns the order of the text after it,
/// the rest of a ranking's line included.
bool TurnsDirection(char32_t point) {
    return (point >= U'\u202A' && point <= U'\u202E') || (point >= U'\u2066' && point <= U'\u2069');
}

bool IsSafeToShow(char32_t point) {
    return (U_GET_GC_MASK(static_cast<UChar32>(point)) & kUnsafeCategories) == 0 && !TurnsDirection(point);
}

using Text = std::u16string;

/// Converts between UTF-8 and UTF-16 in `room` units at most, with U+FFFD in place of what is broken; empty when ICU
/// fails.
template <class Out, class In, class Convert>
Out Converted(const In& in, std::size_t room, Convert convert) {
    Out out(room, typename Out::value_type{});
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    convert(out.data(), static_cast<int32_t>(out.size()), &length, in.data(), static_cast<int32_t>(in.size()), 0xFFFD,
            nullptr, &status);
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return out;
}

Text ToText(std::string_view utf8) {
    return Converted<Text>(utf8, utf8.size(), u_strFromUTF8WithSub);
}

/// A UTF-16 unit takes at most three bytes of UTF-8.
std::string ToUtf8(const Text& text) {
    return Converted<std::string>(text, text.size() * 3, u_strToUTF8WithSub);
}

/// Runs an ICU function that writes UTF-16, growing the room once when it asks for more. On failure the text is kept.
template <class Write>
Text Written(const Text& text, Write write) {
    Text out(text.size() * 2 + 8, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = write(out.data(), static_cast<int32_t>(out.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<std::size_t>(length), u'\0');
        status = U_ZERO_ERROR;
        length = write(out.data(), length, &status);
    }
    if (U_FAILURE(status)) return text;
    out.resize(static_cast<std::size_t>(length));
    return out;
}

struct SpoofCheckerClose {
    void operator()(USpoofChecker* checker) const { uspoof_close(checker); }
};

/// Opened once; ICU lets any number of threads read skeletons through one checker that nobody changes.
const USpoofChecker* Checker() {
    static const std::unique_ptr<USpoofChecker, SpoofCheckerClose> checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<USpoofChecker, SpoofCheckerClose> opened(uspoof_open(&status));
        return U_SUCCESS(status) ? std::move(opened) : nullptr;
    }();
    return checker.get();
}

/// The confusable skeleton: each character in the form that its look-alikes share.
Text Skeleton(const Text& text) {
    const USpoofChecker* checker = Checker();
    if (!checker) return text;
    return Written(text, [&](UChar* out, int32_t room, UErrorCode* status) {
        return uspoof_getSkeleton(checker, 0, text.data(), static_cast<int32_t>(text.size()), out, room, status);
    });
}

Text Normalized(const UNormalizer2* normalizer, const Text& text) {
    if (!normalizer) return text;
    return Written(text, [&](UChar* out, int32_t room, UErrorCode* status) {
        return unorm2_normalize(normalizer, text.data(), static_cast<int32_t>(text.size()), out, room, status);
    });
}

const UNormalizer2* Nfkc() {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* normalizer = unorm2_getNFKCInstance(&status);
    return U_SUCCESS(status) ? normalizer : nullptr;
}

/// Compatibility forms, case folded, with the default-ignorable characters taken out.
const UNormalizer2* NfkcCaseFold() {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* normalizer = unorm2_getNFKCCasefoldInstance(&status);
    return U_SUCCESS(status) ? normalizer : nullptr;
}

void Append(Text& text, UChar32 point) {
    if (U_IS_BMP(point)) {
        text.push_back(static_cast<char16_t>(point));
    } else {
        text.push_back(U16_LEAD(point));
        text.push_back(U16_TRAIL(point));
    }
}

std::vector<UChar32> PointsOf(const Text& text) {
    std::vector<UChar32> points;
    for (int32_t i = 0, length = static_cast<int32_t>(text.size()); i < length;) {
        UChar32 point = 0;
        U16_NEXT(text.data(), i, length, point);
        points.push_back(point);
    }
    return points;
}

bool IsLetter(UChar32 point) {
    return (U_GET_GC_MASK(point) & U_GC_L_MASK) != 0;
}

bool IsInWord(UChar32 point) {
    return (U_GET_GC_MASK(point) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_ND_MASK)) != 0;
}

/// The script of a letter that belongs to one; digits, marks and the letters that every script uses have none.
std::optional<UScriptCode> ScriptOf(UChar32 point) {
    if (!IsLetter(point)) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(point, &status);
    if (U_FAILURE(status) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED || script == USCRIPT_UNKNOWN) {
        return std::nullopt;
    }
    return script;
}

/// The script that most letters of the word share, the first of them on a tie; nothing when the word uses one script
/// or none.
std::optional<UScriptCode> MainScriptOfMixed(std::span<const UChar32> word) {
    std::vector<std::pair<UScriptCode, int>> counts;
    for (UChar32 point : word) {
        const auto script = ScriptOf(point);
        if (!script) continue;
        const auto found = std::ranges::find(counts, *script, &std::pair<UScriptCode, int>::first);
        if (found == counts.end()) {
            counts.emplace_back(*script, 1);
        } else {
            ++found->second;
        }
    }
    if (counts.size() < 2) return std::nullopt;
    return std::ranges::max_element(counts, std::less{}, &std::pair<UScriptCode, int>::second)->first;
}

/// A cased letter of another script reads as what its capital looks like: the confusables give the Cyrillic and Greek
/// capitals as Latin ones, where their small letters often have no Latin look-alike.
Text ReadMixedWordsInOneScript(const Text& text) {
    const std::vector<UChar32> points = PointsOf(text);
    Text out;
    for (auto start = points.begin(); start != points.end();) {
        const auto end = IsInWord(*start) ? std::find_if_not(start, points.end(), IsInWord) : start + 1;
        const std::span<const UChar32> word(start, end);
        const auto main = MainScriptOfMixed(word);
        for (UChar32 point : word) {
            if (const auto script = ScriptOf(point); main && script && script != main) {
                Text capital;
                Append(capital, u_toupper(point));
                out += Skeleton(capital);
            } else {
                Append(out, point);
            }
        }
        start = end;
    }
    return out;
}

}  // namespace

NicknameFault CheckNickname(std::string_view nickname) {
    const int length = engine::Utf16Length(nickname);
    if (length < kMinLength || length > kMaxLength) return NicknameFault::WrongLength;
    const auto isForbidden = [](char32_t point) { return kForbidden.find(point) != std::u32string_view::npos; };
    return IsShownSafely(nickname) && std::ranges::none_of(*CodePoints(nickname), isForbidden)
               ? NicknameFault::None
               : NicknameFault::ForbiddenCharacter;
}

bool IsShownSafely(std::string_view nickname) {
    const auto points = CodePoints(nickname);
    return points && std::ranges::all_of(*points, IsSafeToShow);
}

std::string NicknameSkeleton(std::string_view nickname) {
    // Folding turns a capital that looks like a Latin one into a small letter that may not, so the skeleton is taken on
    // both sides of it.
    Text text;
    for (UChar32 point : PointsOf(Normalized(Nfkc(), ToText(nickname)))) {
        if (!u_hasBinaryProperty(point, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) Append(text, point);
    }
    const Text looks = Skeleton(ReadMixedWordsInOneScript(text));
    return ToUtf8(Skeleton(Normalized(NfkcCaseFold(), looks)));
}

}  // namespace game
