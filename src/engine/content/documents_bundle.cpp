/*
 * Packs all documents into one string of bytes and rebuilds them from it. After the signature,
 * each document is its path, its file name and its tree of values, up to the end of the bytes.
 * Nothing in between marks what comes next, so the writer and the reader must agree on the order
 * and width of every item.
 */
#include <cstring>

#include "engine/content/documents.h"

// The bundle is made and read on the same machine, so numbers are stored as they lie in memory.

namespace engine {
namespace {

// The reader compares the whole text, so changing it along with the layout makes bundles in the
// old form fail instead of being misread.
constexpr std::string_view kSignature = "duskfall bundle 1";

class Writer {
public:
    template <class T>
    void Put(T number) {
        // The width comes from the argument's type, so each `Put` needs a `Get` of a type of the
        // same size.
        bytes.append(reinterpret_cast<const char*>(&number), sizeof number);
    }

    void PutCount(std::size_t count) { Put(static_cast<std::uint32_t>(count)); }

    void PutText(std::string_view text) {
        // No terminator is written: `tap` takes 4 bytes for the count and 3 for the letters.
        PutCount(text.size());
        bytes += text;
    }

    void PutValue(const Value& value) {
        Put(static_cast<std::uint8_t>(value.GetKind()));
        // Only the line is stored with each value, as the file is the same for the whole document
        // and is written once.
        Put(value.location.line);
        switch (value.GetKind()) {
            case Value::Kind::Null: break;
            case Value::Kind::Bool: Put<std::uint8_t>(value.AsBool()); break;
            case Value::Kind::Int: Put(value.AsInt()); break;
            case Value::Kind::Real: Put(value.AsReal()); break;
            case Value::Kind::String: PutText(value.AsString()); break;
            case Value::Kind::List:
                PutCount(value.AsList().size());
                for (const Value& element : value.AsList()) PutValue(element);
                break;
            case Value::Kind::Map:
                PutCount(value.AsMap().size());
                for (const auto& [key, member] : value.AsMap()) {
                    PutText(key);
                    PutValue(member);
                }
                break;
        }
    }

    std::string bytes;
};

class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}

    [[noreturn]] static void Fail() { throw Error("the packed content is damaged; build the game again"); }

    bool IsAtEnd() const { return rest_.empty(); }

    template <class T>
    T Get() {
        T number{};
        // Numbers follow text of any length and may lie at any address, so they are copied out
        // rather than read through a cast pointer.
        std::memcpy(&number, Take(sizeof number).data(), sizeof number);
        return number;
    }

    std::size_t GetCount() {
        const auto count = Get<std::uint32_t>();
        // Each character or element takes at least one byte, so with 10 bytes left a count of 1000
        // must be wrong. Failing here comes before a list of that size is allocated.
        if (count > rest_.size()) Fail();
        return count;
    }

    std::string_view GetText() { return Take(GetCount()); }

    Value GetValue(const std::string* file) {
        const auto kind = static_cast<Value::Kind>(Get<std::uint8_t>());
        const int line = Get<int>();
        Value value = GetBody(kind, file);
        value.location = {file, line};
        return value;
    }

private:
    Value GetBody(Value::Kind kind, const std::string* file) {
        switch (kind) {
            case Value::Kind::Null: return {};
            case Value::Kind::Bool: return Get<std::uint8_t>() != 0;
            case Value::Kind::Int: return Get<std::int64_t>();
            case Value::Kind::Real: return Get<double>();
            case Value::Kind::String: return GetText();
            case Value::Kind::List: {
                Value::List list(GetCount());
                for (Value& element : list) element = GetValue(file);
                return list;
            }
            case Value::Kind::Map: {
                Value::Map map(GetCount());
                // Braces evaluate from left to right, which reads the key before its value, as
                // written. The arguments of an ordinary function call would have no such order.
                for (Value::Member& member : map) member = {std::string(GetText()), GetValue(file)};
                return map;
            }
        }
        // Reached when the kind byte matches none of the cases.
        Fail();
    }

    // Every read passes through here, so running out of bytes fails in one place. The view points
    // into the bytes given to the reader.
    std::string_view Take(std::size_t size) {
        if (size > rest_.size()) Fail();
        const std::string_view taken = rest_.substr(0, size);
        rest_.remove_prefix(size);
        return taken;
    }

    std::string_view rest_;
};

}  // namespace

std::string Documents::Serialise() const {
    Writer writer;
    writer.PutText(kSignature);
    for (const auto& [path, document] : documents_) {
        writer.PutText(path);
        // A document that knows no file is stored with its path as the file name, so errors still
        // have something to show.
        writer.PutText(document.location.file ? *document.location.file : path);
        writer.PutValue(document);
    }
    // A member of a local variable is not moved by itself on return, so without `std::move` the
    // bytes would be copied.
    return std::move(writer.bytes);
}

Documents Documents::Deserialise(std::string_view bytes) {
    Reader reader(bytes);
    // Empty input fails as well, since there is no count to read.
    if (reader.GetText() != kSignature) Reader::Fail();
    Documents documents;
    while (!reader.IsAtEnd()) {
        const std::string_view path = reader.GetText();
        const std::string* file = SourceLocation::At(reader.GetText(), 0).file;
        documents.documents_.emplace(path, reader.GetValue(file));
    }
    return documents;
}

}  // namespace engine
