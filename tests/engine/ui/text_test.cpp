/*
 * Checks text on its way to the screen: decoding and tag parsing, line breaking, font fallback,
 * and labels that shrink or receive broken input. The parser and breaker tests are free of fonts
 * and canvases, as Shown reduces parsed text to its characters and Lines feeds the breaker glyphs
 * of equal width. The label tests spawn a canvas and ask the label or its draw list.
 */
#include "engine/render/draw_list.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/text/text_layout.h"
#include "engine/ui/text/utf8.h"
#include "support/engine/ui_test.h"

namespace engine {
namespace {

using testing::ElementsAre;
using TextTest = UITest;

// Returns the characters that survive parsing: tags that were understood are gone, the rest comes
// back as UTF-8.
std::string Shown(std::string_view tagged) {
    std::u32string codes;
    for (const StyledCharacter& character : ParseRichText(tagged, 30)) codes += character.code;
    return EncodeUtf8(codes);
}

/// Breaks as if every character were one unit wide.
std::vector<std::string> Lines(std::string_view text, float width) {
    const std::u32string codes = DecodeUtf8(text);
    std::vector<ShapedGlyph> glyphs;
    for (const char32_t code : codes) glyphs.push_back({.code = code, .advance = 1, .style = {.size = 1}});
    std::vector<std::string> lines;
    for (const TextLine& line : BreakLines(glyphs, {.width = width}).lines) {
        // There is one glyph to a character, so the line's glyph range also indexes the decoded
        // text.
        lines.push_back(EncodeUtf8(codes.substr(line.begin, line.end - line.begin)));
    }
    return lines;
}

TEST(RichTextTest, TagsNestAndUnwind) {
    const auto text =
        ParseRichText("<color=#F7E42D>a<size=24><color=#00FF0080>b</color>c</size></color>d<size=50%>e", 30);
    ASSERT_EQ(text.size(), 5u);
    // Colours are held as red, green, blue, alpha, and six digits get an alpha of FF. After the
    // inner tag closes, c goes back to the outer colour but keeps the size of 24, which is still
    // open.
    EXPECT_EQ(text[1].style.color, 0x00FF0080u);
    EXPECT_EQ(text[2].style.color, 0xF7E42DFFu);
    EXPECT_EQ(text[2].style.size, 24);
    EXPECT_EQ(text[3].style.color, std::nullopt);
    EXPECT_EQ(text[3].style.size, 30);
    // A percentage is taken of the base size: 50% of 30.
    EXPECT_EQ(text[4].style.size, 15);
}

TEST(RichTextTest, WhatIsNotATagOrNotUtf8StillShows) {
    // Unfinished tags and tags with unusable values stay in the text as typed.
    for (const char* text : {"a <color=#ff", "1 < 2 > 0", "<color=#12345>", "<size=>", "<size=nan>", "<>", "한😀é"}) {
        EXPECT_EQ(Shown(text), text);
    }
    EXPECT_EQ(Shown("</color></size>a"), "a");
    // Each byte that cannot be decoded gives one replacement character, so a three-byte sequence
    // cut off after two gives two. The literal is split because b would otherwise count as a
    // further hex digit.
    EXPECT_EQ(Shown("a\xFF"
                    "b\xED\x95"),
              "a\uFFFDb\uFFFD\uFFFD");
    EXPECT_EQ(Shown("\xC0\x80"), "\uFFFD\uFFFD");
}

TEST(LineBreakTest, BreaksBetweenWordsAndOnlyThenInsideOne) {
    EXPECT_THAT(Lines("one two three", 7), ElementsAre("one two", "three"));
    EXPECT_THAT(Lines("카드를 끌어서 사용하세요", 8), ElementsAre("카드를 끌어서", "사용하세요"));
    // The long word first moves to a line of its own and is then cut at six characters.
    EXPECT_THAT(Lines("a unbreakable", 6), ElementsAre("a", "unbrea", "kable"));
    // An empty line in the middle is kept, but a newline at the end opens no further line.
    EXPECT_THAT(Lines("a\n\nb\n", 9), ElementsAre("a", "", "b"));
    // Even with no room at all a line takes one character, so breaking still gets to the end.
    EXPECT_THAT(Lines("ab", -5), ElementsAre("a", "b"));
}

TEST(FontTest, EveryFontFallsBackToAFaceThatHasTheCharacter) {
    FontLibrary fonts;
    for (const Font font : {Font::Body, Font::Title}) {
        for (const ShapedGlyph& glyph : fonts.Shape(font, ParsePlainText("Aé한뷁똠“…→♥×", 30))) {
            // Glyph index 0 is the one a font draws for a missing character.
            EXPECT_NE(glyph.id.index, 0) << EncodeUtf8({&glyph.code, 1});
            EXPECT_GT(fonts.Rasterise(glyph.id, 30, 0).width, 0) << EncodeUtf8({&glyph.code, 1});
        }
    }
}

TEST_F(TextTest, ALabelShrinksUntilItFitsButNoFurtherThanItsMinimum) {
    SpawnCanvas("{Text: {rect: {size: [200, 50]}, Label: {text: A rather long name, fontSize: 40}}}");
    const Ref<Label> label = Get<Label>("Text");
    EXPECT_TRUE(label->Overflows());
    // Shrinking from 40 to 36 is not enough for this text; a minimum of 16 leaves room to fit it.
    label->minFontSize = 36;
    EXPECT_TRUE(label->Overflows());
    label->minFontSize = 16;
    EXPECT_FALSE(label->Overflows());

    label->wrap = true;
    label->GetRect().SetWidth(label->PreferredWidth());
    // 48 is one line at size 40, so a label given exactly its preferred width must not wrap.
    EXPECT_NEAR(label->PreferredHeight(), 48, 0.01f);
}

TEST_F(TextTest, BadTextDrawsSomething) {
    SpawnCanvas("{Text: {rect: {}, Label: {outline: 3, shadow: [0, -2], wrap: true, minFontSize: 20}}}");
    for (const char* text : {"\xFF\xFE", "<color=#", "<size=99999>W", "<b><i>open", "\U0010FFFD", "\t\r\x01x"}) {
        Get<Label>("Text")->SetText(text);
        DrawList list;
        // A fresh list for each text, so vertices left from the text before cannot pass for this
        // one's.
        list.Reset(nullptr, App().ScreenSize());
        root->GetComponent<Canvas>()->Submit(list);
        EXPECT_FALSE(list.Vertices().empty()) << text;
    }
}

}  // namespace
}  // namespace engine
