/*
 * Checks Base64, CRC-32 and gzip against known values and against input that must be refused.
 */
#include "engine/storage/codecs.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Codecs, Base64MatchesTheStandardAndRefusesAnythingElse) {
    // One, two and three bytes in the last group give two, one and no padding signs. The last case
    // holds a zero byte and therefore needs its explicit length.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}, {std::string("\0\xFF\xFE", 3), "AP/+"}};
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(ToBase64(bytes), text);
        EXPECT_EQ(FromBase64(text), bytes);
    }
    for (const char* text : {"Zg=", "Z===", "Zg==Zg==", "Zm 8"}) EXPECT_FALSE(FromBase64(text)) << text;
}

TEST(Codecs, Crc32IsTheOneOfGzip) {
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
}

TEST(Codecs, GunzipTakesOnlyOneWholeStreamOfABearableSize) {
    const std::string content(200'000, 'x');
    const std::string stream = Gzip(content);
    std::string lyingAboutItsSize = stream;
    // A gzip stream ends with the content's size, lowest byte first, so this turns 200,000 into a
    // claim of about 2 GB.
    lyingAboutItsSize.back() = '\x7F';

    EXPECT_EQ(Gunzip(stream, content.size()), content);
    // The limit is inclusive: the exact size passes, one byte less does not.
    EXPECT_FALSE(Gunzip(stream, content.size() - 1));
    EXPECT_FALSE(Gunzip(stream.substr(0, stream.size() - 1)));
    EXPECT_FALSE(Gunzip(stream + "more"));
    EXPECT_FALSE(Gunzip(lyingAboutItsSize));
    EXPECT_FALSE(Gunzip(""));
}

}  // namespace
}  // namespace engine
