/*
 * Reads the YAML texts into one map sorted by key, and later answers from it: Shipped turns it
 * into the rows of a language, and Require checks a key that some table or document uses.
 * ReadEntry brings both ways of writing a text to one form and derives the argument count that
 * Require compares. Faults are raised at the value they concern, so that the message can point to
 * its place in the sources.
 */
#include "pack/tables/text_sources.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "engine/data/fields.h"
#include "game/core/text_format.h"

namespace pack {
namespace {

using engine::Value;

// An error from the placeholder parser is raised again at `where`, since the parser is given just
// the text and can't tell where it was written.
std::set<int> PlaceholdersOf(const std::string& text, const Value& where) {
    try {
        return game::PlaceholderIndices(text);
    } catch (const engine::Error& error) {
        where.Fail(error.what());
    }
}

}  // namespace

void RejectUnshippable(const std::string& text, const Value& where) {
    // The byte is taken as unsigned because UTF-8 bytes from 128 up would be negative in a signed
    // char, thus less than a space, and Korean texts would be refused. A line feed is the one
    // control character below the space that passes.
    const auto needsEscape = [](unsigned char c) { return c == '"' || c == '\\' || (c < ' ' && c != '\n'); };
    if (std::ranges::any_of(text, needsEscape)) {
        where.Fail(
            "a text can hold no straight double quote, backslash or tab; use “curly quotes”, and write a line "
            "break as \\n within double quotes");
    }
}

TextSources::TextSources(Job& job) {
    for (const auto& file : job.SourceFiles("texts", ".yaml")) {
        // Declared outside the attempt, so that it is simply empty when the file can't be read as
        // a map.
        Value::Map members;
        job.Attempt([&] { members = job.ReadYaml(file).AsMap(); });
        for (const Value::Member& member : members) {
            job.Attempt([&] {
                const Entry entry = ReadEntry(member.key, member.value);
                // try_emplace leaves an earlier entry in place and returns it, while a new entry
                // is compared with its own copy. A key may therefore stand in several files as
                // long as its texts agree in each language.
                const Entry& first = entries_.try_emplace(member.key, entry).first->second;
                if (first.texts == entry.texts) return;
                member.value.Fail(fmt::format("'{}' has another text at {}use that one, or another key", member.key,
                                              first.location.Prefix()));
            });
        }
    }
}

TextSources::Entry TextSources::ReadEntry(const std::string& key, const Value& written) {
    RejectUnshippable(key, written);
    Value byLanguage = written;
    if (written.IsMap()) {
        std::vector<std::string> codes;
        for (const TextLanguage& language : kTextLanguages) codes.emplace_back(language.code);
        engine::RejectUnknownKeys(written, codes, "a text (quote one that holds a comma)");
    } else {
        // The short form gives the English text alone, and the key itself serves as the Korean
        // one: `용사: Hero` becomes en "Hero" and ko "용사".
        byLanguage = Value::Map{{"en", written}, {"ko", key}};
    }

    Entry entry{written.location};
    std::optional<std::set<int>> placeholders;
    for (const TextLanguage& language : kTextLanguages) {
        const Value* text = byLanguage.Find(language.code);
        if (!text || text->IsNull()) written.Fail(fmt::format("'{}' needs a text for {}", key, language.code));
        RejectUnshippable(entry.texts[language.code] = text->AsString(), written);

        const std::set<int> own = PlaceholdersOf(text->AsString(), written);
        // Sets are compared, so a language may reorder or repeat its placeholders: "{1} of {0}"
        // agrees with "{0}, {1}, {0}".
        if (placeholders && own != *placeholders)
            written.Fail("give '" + key + "' the same placeholders in each language");
        placeholders = own;
    }
    // Arguments go by position, so the highest index decides: a text with {0} and {2} needs 3,
    // though it skips {1}.
    entry.argumentCount = placeholders->empty() ? 0 : *placeholders->rbegin() + 1;
    return entry;
}

Value TextSources::Shipped(const TextLanguage& language) const {
    Value::List rows;
    for (const auto& [key, entry] : entries_) {
        // Ids count from 1 in key order, which makes a key's id the same in each language. A new
        // key shifts the ids of those sorted after it.
        rows.push_back(Value::Map{{"id", rows.size() + 1}, {"key", key}, {"text", entry.texts.at(language.code)}});
    }
    return rows;
}

void TextSources::Require(const Value& key, int argumentCount) const {
    const auto found = entries_.find(key.AsString());
    if (found == entries_.end()) key.Fail("there is no text '" + key.AsString() + "'; add it under content/texts");
    // A text may leave arguments unused, but not ask for more. With 2 given, a text that uses {2}
    // has a count of 3 and fails, and the message names {2}.
    if (found->second.argumentCount > argumentCount) {
        key.Fail(fmt::format("the text '{}' is given {} arguments here; take out its placeholder {{{}}}", found->first,
                             argumentCount, found->second.argumentCount - 1));
    }
}

}  // namespace pack
