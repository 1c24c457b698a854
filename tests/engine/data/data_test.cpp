/*
 * Converts records to JSON and back through their field lists, and checks what the parser and the
 * conversion refuse. Text is parsed to a Value first and turned into a record second, and either
 * step reports bad input as a DataError.
 */
#include <gtest/gtest.h>

#include "engine/data/fields.h"
#include "engine/data/json.h"

namespace engine {
namespace {

ENUM(Rank, Low = 1, High)

struct Gear {
    int id = 0;
    FIELDS(id)
};

// Has one field for each kind of conversion, including an empty optional and a null pointer, which
// both become null.
struct Hero {
    std::string name;
    std::int64_t ticks = 0;
    float rate = 0;
    Rank rank = Rank::Low;
    std::optional<int> age;
    std::vector<std::shared_ptr<Gear>> gear;
    std::map<Rank, int> counts;
    FIELDS(name, ticks, rate, rank, age, gear, counts)
};

TEST(Fields, ARecordSurvivesJsonToTheLastDigit) {
    const Hero hero{
        "\"별\"\n\x01",   638'765'432'109'876'543, 0.1f, Rank::High, {}, {std::make_shared<Gear>(Gear{7}), nullptr},
        {{Rank::High, 3}}};
    const std::string json = WriteJson(ToValue(hero));
    // The ticks exceed 2^53, so passing them through a double would change their last digits.
    // Enums are written as numbers, even as map keys.
    EXPECT_EQ(json, R"({"name":"\"별\"\n\u0001","ticks":638765432109876543,"rate":0.10000000149011612,"rank":2,)"
                    R"("age":null,"gear":[{"id":7},null],"counts":{"2":3}})");
    EXPECT_EQ(WriteJson(ToValue(FromValue<Hero>(ParseJson(json)))), json);
}

TEST(Fields, UnknownKeysAreSkippedButWrongKindsAreRefused) {
    EXPECT_EQ(FromValue<Gear>(ParseJson(R"({"later": [], "id": 4})")).id, 4);
    // In turn: a list for a record, a fraction for an integer, a number beyond float's range, a
    // number for a list, and a key that is no Rank.
    for (const char* json :
         {"[]", R"({"ticks": 1.5})", R"({"rate": 1e39})", R"({"gear": 3})", R"({"counts": {"x": 1}})"}) {
        EXPECT_THROW(FromValue<Hero>(ParseJson(json)), DataError) << json;
    }
}

TEST(Json, RefusesAnythingButOneWholeDocument) {
    // The explicit length of 4 keeps the zero byte and what follows it. The deep nesting must end
    // in an error and not exhaust the stack.
    for (const std::string& json : {std::string(), std::string("{\"a\":"), std::string("[1] 2"),
                                    std::string("[]\0x", 4), std::string("1e999"), std::string(100'000, '[')}) {
        EXPECT_THROW(ParseJson(json), DataError) << json.substr(0, 20);
    }
}

TEST(Json, CanKeepStringsAsTheyWereWritten) {
    const Value list = ParseJson(R"(["a\"b", "\\", "\u0041", ""])", JsonStrings::Undecoded);
    EXPECT_EQ(list, Value(Value::List{R"(a\"b)", R"(\\)", R"(\u0041)", ""}));
}

}  // namespace
}  // namespace engine
