/*
 * Parses JSON text into a Value tree and writes such a tree back as compact JSON. For parsing,
 * RapidJSON's reader sends events to TreeBuilder, which assembles the tree on a stack of open
 * containers, and ParseJson turns a failed parse into a DataError. Writing recurses through the
 * Write overloads, which append to one string. Integers and reals stay distinct in both
 * directions.
 */
#include "engine/data/json.h"

#include <fmt/format.h>

// RapidJSON's empty stack adds to a null pointer to learn that it is full.
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#pragma clang attribute pop

#include <charconv>
#include <cmath>

namespace engine {
namespace {

constexpr std::size_t kDeepestNesting = 64;

// A container stays on open_ until it ends, and only then goes into its parent. For {"a": [1]},
// the map is pushed, Key adds a member with a null value, the list is pushed and takes 1, Close
// moves the list into that member, and the last Close puts the map in result. A callback that
// returns false stops the parse.
class TreeBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TreeBuilder> {
public:
    TreeBuilder(std::string_view text, const rapidjson::MemoryStream& stream, JsonStrings strings)
        : text_(text), stream_(stream), strings_(strings) {}

    bool Null() { return Add({}); }
    bool Bool(bool value) { return Add(value); }
    bool StartObject() { return Open(Value::Map{}); }
    bool EndObject(std::size_t) { return Close(); }
    bool StartArray() { return Open(Value::List{}); }
    bool EndArray(std::size_t) { return Close(); }

    // Tries a 64-bit integer first and accepts it only if all characters are used. '12' is an
    // integer, while '1.5' stops at the point and becomes a real, as does 9223372036854775808, one
    // past the integer range. '1e999' fits neither and stops the parse.
    bool RawNumber(const char* digits, std::size_t length, bool) {
        const auto parsesAs = [&](auto& number) {
            const auto [end, error] = std::from_chars(digits, digits + length, number);
            return error == std::errc() && end == digits + length;
        };
        if (std::int64_t whole = 0; parsesAs(whole)) return Add(whole);
        double real = 0;
        return parsesAs(real) && Add(real);
    }

    // Add fills in the null value when the next value is complete, so the new member must remain
    // the last one until then.
    bool Key(const char* characters, std::size_t length, bool) {
        open_.back().AsMap().push_back({std::string(characters, length), {}});
        return true;
    }

    bool String(const char* characters, std::size_t length, bool) {
        return Add(strings_ == JsonStrings::Decoded ? std::string_view(characters, length) : LastStringAsWritten());
    }

    Value result;

private:
    // Gives the raw text between the quotes, with its escapes. The reader has just passed the
    // closing quote, so the search goes backwards from there. A quote after a backslash belongs to
    // the string: in "a\"b" the inner quote is skipped and the opening one found.
    std::string_view LastStringAsWritten() const {
        const std::size_t close = stream_.Tell() - 1;
        std::size_t open = text_.rfind('"', close - 1);
        while (open > 0 && text_[open - 1] == '\\') open = text_.rfind('"', open - 1);
        return text_.substr(open + 1, close - open - 1);
    }

    // 64 containers may be open at once, and the 65th stops the parse. This also bounds the
    // reader's recursion.
    bool Open(Value container) {
        open_.push_back(std::move(container));
        return open_.size() <= kDeepestNesting;
    }

    bool Close() {
        Value finished = std::move(open_.back());
        open_.pop_back();
        return Add(std::move(finished));
    }

    // With nothing open, the value is the whole document.
    bool Add(Value value) {
        if (open_.empty()) {
            result = std::move(value);
        } else if (open_.back().IsList()) {
            open_.back().Append(std::move(value));
        } else {
            open_.back().AsMap().back().value = std::move(value);
        }
        return true;
    }

    std::string_view text_;
    const rapidjson::MemoryStream& stream_;
    JsonStrings strings_;
    std::vector<Value> open_;
};

// Declared early because writing a member and writing a value call each other.
void Write(const Value& value, std::string& out);

void WriteString(std::string_view text, std::string& out) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += {'\\', c};
        } else if (c == '\n') {
            out += "\\n";
        } else if (static_cast<unsigned char>(c) < ' ') {
            out += fmt::format("\\u{:04x}", static_cast<int>(c));
        } else {
            out += c;
        }
    }
    out += '"';
}

// JSON has no infinity or NaN, so they become null. Text made only of digits and a sign gets '.0',
// so that 3.0 reads back as a real and not an integer; '1e+20' is left as it is.
void WriteReal(double real, std::string& out) {
    const std::string text = std::isfinite(real) ? fmt::format("{}", real) : "null";
    out += text;
    if (text.find_first_not_of("-0123456789") == std::string::npos) out += ".0";
}

void Write(const Value::Member& member, std::string& out) {
    WriteString(member.key, out);
    out += ':';
    Write(member.value, out);
}

template <class Entry>
void WriteAll(const std::vector<Entry>& entries, std::string_view brackets, std::string& out) {
    out += brackets.front();
    for (const Entry& entry : entries) {
        // The first entry is known by its address, which works because entries is taken by
        // reference and not copied.
        if (&entry != entries.data()) out += ',';
        Write(entry, out);
    }
    out += brackets.back();
}

void Write(const Value& value, std::string& out) {
    switch (value.GetKind()) {
        case Value::Kind::Null: out += "null"; break;
        case Value::Kind::Bool: out += value.AsBool() ? "true" : "false"; break;
        case Value::Kind::Int: out += std::to_string(value.AsInt()); break;
        case Value::Kind::Real: WriteReal(value.AsReal(), out); break;
        case Value::Kind::String: WriteString(value.AsString(), out); break;
        case Value::Kind::List: WriteAll(value.AsList(), "[]", out); break;
        case Value::Kind::Map: WriteAll(value.AsMap(), "{}", out); break;
    }
}

}  // namespace

Value ParseJson(std::string_view text, JsonStrings strings) {
    rapidjson::MemoryStream stream(text.data(), text.size());
    TreeBuilder builder(text, stream, strings);
    // With this flag the reader hands numbers over as text, which is why RawNumber does the
    // converting. The builder must watch the same stream object that is being parsed, since it
    // reads its position.
    const rapidjson::ParseResult parsed =
        rapidjson::Reader().Parse<rapidjson::kParseNumbersAsStringsFlag>(stream, builder);
    if (!parsed) {
        throw DataError({}, fmt::format("bad JSON at byte {}: {}", parsed.Offset(), GetParseError_En(parsed.Code())));
    }
    // The reader takes a zero byte for the end.
    if (stream.Tell() != text.size()) throw DataError({}, "bad JSON: there are bytes after the document");
    // A member isn't moved implicitly on return, so without the move the whole tree would be
    // copied.
    return std::move(builder.result);
}

std::string WriteJson(const Value& value) {
    std::string out;
    Write(value, out);
    return out;
}

}  // namespace engine
