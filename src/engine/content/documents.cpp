/*
 * Stores documents as written and works out their bases, parameters and constants on request.
 * Within a map the values are expanded first, so `base` and `with` may use parameters themselves;
 * then the bases are merged, and the map's own keys are laid on top. Results are not kept, so
 * every request starts again from the raw documents.
 */
#include "engine/content/documents.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/data/fields.h"

namespace engine {
namespace {

/// Lays `over` on `base`: maps key by key, anything else by replacing.
void Merge(Value& base, Value over) {
    // A key left empty reads as null, and must not wipe out a whole inherited map.
    if (base.IsMap() && over.IsNull()) return;
    if (!base.IsMap() || !over.IsMap()) {
        base = std::move(over);
        return;
    }
    base.location = over.location;
    // Laying `{a: remove, b: {y: 3}}` on `{a: 1, b: {x: 1, y: 2}}` gives `{b: {x: 1, y: 3}}`.
    // Inherited keys keep their places and new ones go to the end. A `remove` for a key that the
    // base lacks is added like any other value.
    for (auto& [key, value] : over.AsMap()) {
        Value* inherited = base.Find(key);
        if (!inherited) {
            base.AsMap().push_back({std::move(key), std::move(value)});
        } else if (IsRemoval(value)) {
            base.Erase(key);
        } else {
            Merge(*inherited, std::move(value));
        }
    }
}

bool IsPath(const Value& value) {
    return value.IsString() && value.AsString().starts_with('/');
}

// A `base` of any other form is an ordinary key and stays in the map. For a list, the first
// element decides.
bool NamesDocuments(const Value& base) {
    return IsPath(base) || (base.IsList() && !base.AsList().empty() && IsPath(base.AsList().front()));
}

// Serves a single expansion: `open_` holds the documents being expanded, outermost first, and is
// not unwound when an error is thrown.
class Expander {
public:
    explicit Expander(const Documents& documents)
        : documents_(documents),
          constants_(documents.Has(Documents::kConstantsPath) ? &documents.Raw(Documents::kConstantsPath) : nullptr) {}

    Value ExpandDocument(std::string_view path, const Value& arguments, const Value& where) {
        const Value& raw = documents_.Raw(path, where);
        // Only a document still being expanded counts as a circle. One that serves as a base
        // twice, side by side, has been popped in between.
        if (std::ranges::find(open_, &raw) != open_.end()) {
            where.Fail(fmt::format("{} is its own base; break the circle", path));
        }
        open_.push_back(&raw);
        Value expanded = raw.IsMap() ? ExpandMap(raw, BindParameters(raw, arguments), true) : Expand(raw, {});
        open_.pop_back();
        return expanded;
    }

private:
    /// A default may use the parameters before it.
    Value BindParameters(const Value& document, const Value& arguments) {
        Value bound;
        const Value* parameters = document.Find("parameters");
        if (!parameters) return bound;
        for (const auto& [name, fallback] : parameters->AsMap()) {
            const Value* given = arguments.Find(name);
            // Given arguments were expanded in the scope of the map that passes them, so they are
            // taken as they are. With the defaults `size: 10` and `gap: $size`, passing a `size`
            // of 4 makes `gap` 4 too.
            bound.Set(name, given ? *given : Expand(fallback, bound));
        }
        return bound;
    }

    Value Expand(const Value& value, const Value& parameters) {
        if (value.IsString()) return Substitute(value, parameters);
        if (value.IsMap()) return ExpandMap(value, parameters, false);
        if (!value.IsList()) return value;

        Value list = Value::List{};
        list.location = value.location;
        for (const Value& element : value.AsList()) list.Append(Expand(element, parameters));
        return list;
    }

    Value ExpandMap(const Value& map, const Value& parameters, bool isDocument) {
        Value own = Value::Map{};
        own.location = map.location;
        own.AsMap().reserve(map.AsMap().size());
        for (const auto& [key, value] : map.AsMap()) {
            // These two describe the document itself and must not be inherited, or whatever builds
            // on an abstract base would carry its `abstract` key.
            if (isDocument && (key == "parameters" || key == "abstract")) continue;
            // Nested maps come back through here, so each may have a base of its own.
            own.AsMap().push_back({key, Expand(value, parameters)});
        }
        const Value* base = own.Find("base");
        if (!base || !NamesDocuments(*base)) return own;

        Value result = Inherit(base->IsList() ? base->AsList() : Value::List{*base}, own.Find("with"));
        // `base` points into `own`, so it can't be used after this. Both keys go before the merge
        // to stay out of the result.
        own.Erase("base");
        own.Erase("with");
        Merge(result, std::move(own));
        return result;
    }

    Value Inherit(const Value::List& bases, const Value* arguments) {
        const Value none;
        Value result;
        std::vector<std::string> declared;
        for (const Value& base : bases) {
            // Later bases are laid over earlier ones. Each gets all the arguments, and takes those
            // it declares.
            Merge(result, ExpandDocument(base.AsString(), arguments ? *arguments : none, base));
            if (const Value* parameters = documents_.Raw(base.AsString()).Find("parameters")) {
                for (const auto& parameter : parameters->AsMap()) declared.push_back(parameter.key);
            }
        }
        // Checked after the loop, because an argument unknown to one base may belong to another.
        if (arguments) RejectUnknownKeys(*arguments, declared, "the parameter list of " + bases.front().AsString());
        return result;
    }

    Value Substitute(const Value& value, const Value& parameters) const {
        const std::string& written = value.AsString();
        if (written.find('$') == std::string::npos) return value;
        // A string that is one reference keeps the type of what it names: with `size: 10`, `$size`
        // is the number 10, while `${size}px` is the text `10px`. Everything after the `$` is
        // taken as the name.
        if (written[0] == '$' && std::isalpha(static_cast<unsigned char>(written[1]))) {
            return Lookup(written.substr(1), parameters, value);
        }

        std::string text = written;
        for (std::size_t open = text.find("${"); open != std::string::npos; open = text.find("${", open)) {
            const std::size_t close = text.find('}', open);
            if (close == std::string::npos) value.Fail("close '${' with '}'");
            const auto filling =
                FromValue<std::string>(Lookup(text.substr(open + 2, close - open - 2), parameters, value));
            text.replace(open, close - open + 1, filling);
            // Going on after the filling keeps a `${` inside it from being expanded in turn, which
            // might never end.
            open += filling.size();
        }
        Value result = std::move(text);
        // The new text has no location of its own, and later errors need one to point at.
        result.location = value.location;
        return result;
    }

    const Value& Lookup(const std::string& name, const Value& parameters, const Value& where) const {
        std::vector<std::string> known;
        // Parameters come first, so one hides a constant of the same name.
        for (const Value* scope : {&parameters, constants_}) {
            if (const Value* found = scope ? scope->Find(name) : nullptr) return *found;
        }
        for (const Value* scope : {&parameters, constants_}) {
            if (!scope || !scope->IsMap()) continue;
            for (const auto& member : scope->AsMap()) known.push_back(member.key);
        }
        where.Fail(fmt::format("'${}' is neither a parameter nor a constant; {}", name, Suggest(name, known)));
    }

    const Documents& documents_;
    const Value* constants_;
    std::vector<const Value*> open_;
};

}  // namespace

bool IsRemoval(const Value& value) {
    return value.IsString() && value.AsString() == "remove";
}

void Documents::AddFile(const std::string& path, Value file) {
    // A file is a library only when that is its sole key. Entries go through the same check, so
    // libraries can nest: `button` in `/ui/kit` becomes `/ui/kit/button`.
    if (Value* library = file.Find("library"); library && file.AsMap().size() == 1) {
        for (auto& [name, entry] : library->AsMap()) AddFile(path + "/" + name, std::move(entry));
        return;
    }
    if (Has(path)) file.Fail("another document already has the path " + path + "; rename one");
    documents_.emplace(path, std::move(file));
}

std::vector<std::string> Documents::Paths() const {
    std::vector<std::string> paths;
    for (const auto& entry : documents_) paths.push_back(entry.first);
    return paths;
}

const Value& Documents::Raw(std::string_view path, const Value& where) const {
    const auto found = documents_.find(path);
    if (found == documents_.end()) where.Fail(fmt::format("there is nothing at {}; {}", path, Suggest(path, Paths())));
    return found->second;
}

Value Documents::Expanded(std::string_view path, const Value& where) const {
    return Expander(*this).ExpandDocument(path, {}, where);
}

}  // namespace engine
