#include "game/server/nickname.h"

#include <unicode/stringoptions.h>
#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/uspoof.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/utf16.h"
#include "engine/ui/text/utf8.h"

namespace game {
namespace {

constexpr int kMinLength = 3;
constexpr int kMaxLength = 12;
/// The game's own list, which leaves out some punctuation that the categories let through.
constexpr std::string_view kForbiddenAscii = R"(~!@#$%^&*()=+|\/:;.,?"<>' )";
/// Separators, controls, format characters (joiners, direction marks), surrogates, private use and unassigned.
constexpr std::uint32_t kForbiddenCategories = U_GC_Z_MASK | U_GC_C_MASK;

/// Nothing when the text is no well-formed UTF-8: decoding turns each broken byte into U+FFFD, which then does not
/// encode back to the same bytes.
std::optional<std::u32string> CodePoints(std::string_view utf8) {
    std::u32string points = engine::DecodeUtf8(utf8);
    if (engine::EncodeUtf8(points) != utf8) return std::nullopt;
    return points;
}

bool IsShownAlone(char32_t point) {
    const auto codePoint = static_cast<UChar32>(point);
    if ((U_GET_GC_MASK(codePoint) & kForbiddenCategories) != 0) return false;
    // Fillers and variation selectors are letters or marks that show as nothing.
    return !u_hasBinaryProperty(codePoint, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) &&
           !u_hasBinaryProperty(codePoint, UCHAR_WHITE_SPACE);
}

bool IsMark(char32_t point) {
    return (U_GET_GC_MASK(static_cast<UChar32>(point)) & U_GC_M_MASK) != 0;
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

/// Runs an ICU function that writes UTF-8, growing the room once when it asks for more.
template <class Write>
std::string Written(Write write, std::size_t room) {
    std::string out(room, '\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = write(out.data(), static_cast<int32_t>(out.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<std::size_t>(length), '\0');
        status = U_ZERO_ERROR;
        length = write(out.data(), length, &status);
    }
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<std::size_t>(length));
    return out;
}

}  // namespace

NicknameFault CheckNickname(std::string_view nickname) {
    const int length = engine::Utf16Length(nickname);
    if (length < kMinLength || length > kMaxLength) return NicknameFault::WrongLength;

    const auto isInNickname = [nickname](char c) { return nickname.find(c) != std::string_view::npos; };
    const auto points = CodePoints(nickname);
    const bool shown = points && std::ranges::all_of(*points, IsShownAlone) && !IsMark(points->front());
    return !shown || std::ranges::any_of(kForbiddenAscii, isInNickname) ? NicknameFault::ForbiddenCharacter
                                                                        : NicknameFault::None;
}

std::string NicknameSkeleton(std::string_view nickname) {
    // Folding turns a capital that looks like a Latin one into a small letter that may not, so the skeleton is taken on
    // both sides of it.
    const USpoofChecker* checker = Checker();
    const auto skeleton = [checker](const std::string& text) {
        if (!checker) return text;
        return Written(
            [&](char* out, int32_t room, UErrorCode* error) {
                return uspoof_getSkeletonUTF8(checker, 0, text.data(), static_cast<int32_t>(text.size()), out, room,
                                              error);
            },
            text.size() * 2);
    };
    const std::string looks = skeleton(std::string(nickname));
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCaseMap, decltype(&ucasemap_close)> caseMap(ucasemap_open("", U_FOLD_CASE_DEFAULT, &status),
                                                                       ucasemap_close);
    if (U_FAILURE(status)) return looks;
    return skeleton(Written(
        [&](char* out, int32_t room, UErrorCode* error) {
            return ucasemap_utf8FoldCase(caseMap.get(), out, room, looks.data(), static_cast<int32_t>(looks.size()),
                                         error);
        },
        looks.size()));
}

}  // namespace game
