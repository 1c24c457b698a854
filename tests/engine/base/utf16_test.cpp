#include "engine/base/utf16.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Utf16Length, CountsWhatTheTextDecodesTo) {
    const std::pair<std::string_view, int> cases[] = {
        {"", 0},
        {"abc", 3},
        {"가나다", 3},
        {"😀😀", 4},
        {"{0}", 3},
        // A byte that starts nothing, a sequence cut short, a surrogate and an overlong form: one replacement each.
        {"abc\xFF", 4},
        {"ab\x80\x80\x80", 5},
        {"\xF0\x9F\x98", 1},
        {"\xF0\x9F\x98x", 2},
        {"\xED\xA0\x80", 3},
        {"\xC0\xAF", 2},
    };
    for (const auto& [text, length] : cases) EXPECT_EQ(Utf16Length(text), length) << text;
}

}  // namespace
}  // namespace engine
