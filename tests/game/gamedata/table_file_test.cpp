/*
 * Tests the format of table files, which are JSON lists, gzipped and then enciphered. The cipher
 * is held against fixed ciphertexts, because a round trip alone can't reveal a mistake made the
 * same way in both directions. The file tests then write bytes to a cached path and load them from
 * there.
 */
#include "game/gamedata/table_file.h"

#include "engine/storage/codecs.h"
#include "engine/storage/files.h"
#include "support/engine/engine_test.h"

namespace game {
namespace {

using TableFileTest = engine::EngineTest;

// The keys behind these were derived with Python's hashlib, and the bytes enciphered with the openssl command.
TEST(EasySerializer, MatchesCiphertextsMadeWithOtherTools) {
    const std::pair<const char*, const char*> cases[] = {
        {"fourteen-chars", "2716523364e335cbf3697805214fca8bd007c95af416ee89764a6126fe1f2e2c"},
        {"", "577384b4f79a0be2f59e9697e5d9f575e8ab3dcc584ff5fe37b733bc0c5c3b46"},
        {"노을😀key", "4f496ba6ff8bbf24b38450c4801ad8b492e178044a56c9efc654030a9a4913e1"},
    };
    for (const auto& [password, expected] : cases) {
        const EasySerializer cipher(password);
        // The row fills one 16-byte AES block exactly, so padding adds a whole second block: 32
        // bytes, or the 64 hex digits above.
        const std::string enciphered = cipher.AESEncrypt256("sixteen byte row");
        EXPECT_EQ(engine::ToHex(enciphered), expected);
        EXPECT_EQ(cipher.AESDecrypt256(enciphered), "sixteen byte row");
    }
}

TEST_F(TableFileTest, TextsStandAsWrittenButForLineBreaks) {
    const std::string json =
        "\xEF\xBB\xBF"
        R"([{"texts": ["a\nb", "a\\nb", "a\"b", "\u00e9", "None", "raw)"
        "\n\"]}]";
    engine::ReplaceFile(CachedTablePath("Words"), PackTable(json, TableCipher()));

    EXPECT_EQ(LoadGZipFileToJSON(CachedTablePath("Words")).AsList().at(0).At("texts").AsList(),
              (engine::Value::List{"a\nb", "a\\\nb", "a\\\"b", "\\u00e9", "None", "raw\n"}));
}

TEST_F(TableFileTest, AFileThatCannotBeReadIsNamedInTheError) {
    const std::string whole = PackTable("[]", TableCipher());
    // The cases break different steps: no bytes, a lone first block, another key, no gzip inside
    // the cipher, an object instead of a list, and JSON that is cut off.
    for (const std::string& bytes :
         {std::string(), whole.substr(0, 16), PackTable("[]", EasySerializer("other")),
          TableCipher().AESEncrypt256("[]"), PackTable("{}", TableCipher()), PackTable("[{", TableCipher())}) {
        engine::ReplaceFile(CachedTablePath("Broken"), bytes);
        EXPECT_THAT([] { LoadGZipFileToJSON(CachedTablePath("Broken")); },
                    testing::ThrowsMessage<TableFileError>(testing::HasSubstr("Broken")));
    }
}

// A download is read whole, so a small stream must not be able to ask for unbounded memory.
TEST_F(TableFileTest, ATableThatInflatesPast64MiBIsRefused) {
    // One byte over the limit of 67,108,864. Spaces compress extremely well, so the stream itself
    // stays small.
    const std::string bomb = engine::Gzip(std::string((std::size_t{64} << 20) + 1, ' '));
    EXPECT_THAT([&] { InflateTable(bomb); }, testing::ThrowsMessage<TableFileError>(testing::HasSubstr("sane size")));
}

}  // namespace
}  // namespace game
