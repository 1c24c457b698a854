/*
 * Checks the two text formats read and written here: loosely written JSON, which TightenJson turns
 * into strict JSON, and form bodies, which Form encodes and decodes. The cases lean towards
 * quotes, escapes and broken input, where a simple search and replace would go wrong.
 */
#include <gtest/gtest.h>

#include "engine/net/form.h"
#include "engine/net/loose_json.h"

namespace engine {
namespace {

TEST(LooseJson, RewritesOutsideStringsOnly) {
    // Words such as True change only outside strings, and ObjectId(...) shrinks to the string
    // inside it. Raw line breaks are escaped within a string but kept between values. An
    // unfinished string stays unfinished, even when it ends in a backslash.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"{'id': ObjectId('5f2a'), 'a': True, 'b': False, 'c': None}",
         R"({"id": "5f2a", "a": true, "b": false, "c": null})"},
        {R"~(["TrueHero", 'None', "ObjectId(x)", ObjectId("a)b"), "(see)"])~",
         R"~(["TrueHero", "None", "ObjectId(x)", "a)b", "(see)"])~"},
        {R"(['say "True"', 'it\'s', "it's", "a\"True", "b\\", True])",
         R"(["say \"True\"", "it's", "it's", "a\"True", "b\\", true])"},
        {"[\n\"one\ntwo\t\"]", "[\n\"one\\ntwo\\u0009\"]"},
        {"['open\\", "[\"open\\"},
    };
    for (const auto& [loose, strict] : cases) EXPECT_EQ(TightenJson(loose), strict);
}

TEST(Form, CarriesAnyBytesInOrderAndRefusesBrokenEscapes) {
    // The explicit length of 2 keeps the zero byte, which would otherwise end the string.
    const Form form{{{"z", "a+b &c=/"}, {"a", ""}, {"노", std::string("\0%", 2)}}};
    EXPECT_EQ(form.Encode(), "z=a%2bb%20%26c%3d%2f&a=&%eb%85%b8=%00%25");
    EXPECT_EQ(Form::Decode(form.Encode())->fields, form.fields);
    EXPECT_EQ(Form::Decode("name=a+b%2F")->Find("name"), "a b/");
    for (const char* body : {"a=%", "a=%4", "a=%4g", "a=%-1"}) EXPECT_FALSE(Form::Decode(body)) << body;
}

TEST(Form, DecodedForSomeNamesKeepsTheFirstOfEachAndNothingElse) {
    const std::vector<std::string> names = {"key", "token"};
    // A broken escape is passed over in the value of an unwanted name or of a repeated one. Fields
    // come in the order of the body, not of the names.
    const std::pair<std::string_view, std::vector<std::pair<std::string, std::string>>> cases[] = {
        {"a&a&a=&=b&&key=1&key=2&t%6Fken=x+y&token=z", {{"key", "1"}, {"token", "x y"}}},
        {"token=t&other=%zz&key=k&key=%zz", {{"token", "t"}, {"key", "k"}}},
        {"a&a&a", {}},
    };
    for (const auto& [body, fields] : cases) EXPECT_EQ(Form::Decode(body, names)->fields, fields) << body;
    EXPECT_FALSE(Form::Decode("key=%zz", names));
    // A name must be decoded before it can be compared, so a broken escape there is refused even
    // if nobody asked for that name.
    EXPECT_FALSE(Form::Decode("k%y=1", names));
}

}  // namespace
}  // namespace engine
