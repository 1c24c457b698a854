/*
 * Turns documents into templates, assets and scenes, and keeps all but the scenes for later use. A
 * reference that is a map is made in place, while a path goes through the kept failures, the
 * loaded entities, the documents and the factories. Assets are owned here and are given their path
 * before their fields are read.
 */
#include "engine/content/content.h"

#include <algorithm>

#include "engine/base/files.h"
#include "engine/content/object_reader.h"
#include "engine/scene/application.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

std::vector<std::pair<std::string, AssetFactory::Make>>& Factories() {
    // Factories register from constructors at namespace scope, whose order across source files is
    // not fixed. A static inside the function is built on first use, so it is there for whichever
    // comes first.
    static std::vector<std::pair<std::string, AssetFactory::Make>> factories;
    return factories;
}

std::string LastStep(const std::string& path) {
    // Without a slash, `rfind` gives `npos`, which wraps to 0 when 1 is added, so the whole path
    // is returned.
    return path.substr(path.rfind('/') + 1);
}

/// The type that a map names, or else the one that its field expects.
std::unique_ptr<Asset> CreateAsset(const Value& fields, const std::type_info& expected) {
    const Value* named = fields.Find("asset");
    const TypeInfo* type = named ? &TypeInfo::Require(named->AsString(), *named) : TypeInfo::Find(expected);
    if (!type) fields.Fail("a " + TypeName(expected) + " can't be written in place; name one");
    return type->CreateAs<Asset>(fields);
}

}  // namespace

REGISTER_TYPE(Asset, Reflected)

AssetFactory::AssetFactory(std::string prefix, Make make) {
    Factories().emplace_back(std::move(prefix), make);
}

Content::Content(std::filesystem::path folder) : folder_(std::move(folder)) {
    if (folder_.empty()) return;
    const auto bytes = ReadWholeFile(folder_ / kBundleName);
    if (!bytes) throw Error("there is no packed content in " + folder_.string() + "; build the game again");
    documents_ = Documents::Deserialise(*bytes);
}

Content::~Content() = default;

bool Content::Exists(const std::string& path) {
    // Asking a factory makes the asset and keeps it, so a successful check can already have loaded
    // something.
    return loaded_.contains(path) || documents_.Has(path) || MakeWithFactory(path);
}

Ref<Entity> Content::Resolve(const Value& reference, const ReferenceType& type) {
    if (!reference.IsMap()) return SelectAs(*LoadPath(reference), type, reference);

    // A scene is read anew each time it is loaded, and what it writes in place is kept like everything else.
    const std::string place = reference.location.Prefix();
    // Several maps can share one place, so the type and the fields must match as well. An entry
    // whose entity is gone does not match, and a new one is made.
    const auto [first, last] = inPlace_.equal_range(place);
    for (auto entry = first; entry != last; ++entry) {
        const InPlace& earlier = entry->second;
        if (earlier.type == type.type && earlier.fields == reference && earlier.made) return earlier.made;
    }
    const Ref<Entity> made = MakeInPlace(reference, type);
    inPlace_.emplace(place, InPlace{reference, type.type, made});
    return made;
}

Ref<Entity> Content::MakeInPlace(const Value& reference, const ReferenceType& type) {
    if (type.type == typeid(Object)) {
        ObjectReader reader(*this, "Template", reference);
        reader.ReadFields();
        return &reader.Root();
    }

    const std::string place = reference.location.Prefix();
    Asset& asset = Adopt(CreateAsset(reference, type.type), place.substr(0, place.rfind(':')));
    // The `asset` key may name a type that the field can't hold, so this is checked before the
    // fields are read.
    if (!type.accepts(asset)) reference.Fail("this field needs a " + TypeName(type.type));
    ReadAsset(asset, reference);
    return &asset;
}

Ref<Entity> Content::LoadPath(const Value& reference) {
    const std::string& path = reference.AsString();
    // Failures must be looked up before `loaded_`: a document is entered there before it is read,
    // so one that failed halfway is still in it and would be handed out here.
    if (const auto failure = failures_.find(path); failure != failures_.end()) std::rethrow_exception(failure->second);
    if (const auto found = loaded_.find(path); found != loaded_.end()) return found->second;
    // A document wins over a factory. When neither has the path, `Raw` below throws at the
    // reference.
    if (!documents_.Has(path)) {
        Ref<Entity> made;
        BlameOn(reference, [&] { made = MakeWithFactory(path); });
        if (made) return made;
    }
    if (documents_.Raw(path, reference).Find("abstract")) reference.Fail(path + " is abstract; use it as a base");

    try {
        return LoadDocument(path, documents_.Expanded(path));
    } catch (const Error&) {
        failures_[path] = std::current_exception();
        throw;
    }
}

// A document is entered before its fields are read, so that documents may refer to each other.
Ref<Entity> Content::LoadDocument(const std::string& path, const Value& document) {
    if (document.Find("asset")) {
        Asset& asset = Adopt(CreateAsset(document, typeid(Asset)), path);
        loaded_[path] = &asset;
        ReadAsset(asset, document);
        return &asset;
    }
    ObjectReader reader(*this, LastStep(path), document);
    loaded_[path] = &reader.Root();
    reader.ReadFields();
    return &reader.Root();
}

Ref<Entity> Content::MakeWithFactory(const std::string& path) {
    // Factories are asked in the order they registered, and one that returns null leaves the path
    // to the next with a matching prefix.
    for (const auto& [prefix, make] : Factories()) {
        std::unique_ptr<Asset> asset = path.starts_with(prefix) ? make(path) : nullptr;
        if (asset) return loaded_[path] = &Adopt(std::move(asset), path);
    }
    return nullptr;
}

Asset& Content::Adopt(std::unique_ptr<Asset> asset, std::string path) {
    asset->path_ = std::move(path);
    // The list holds pointers, so references to assets stay valid while it grows during nested
    // loads.
    return *assets_.emplace_back(std::move(asset));
}

void Content::ReadAsset(Asset& asset, Value fields) {
    // This key chose the type and is not a field. `fields` is a copy, so the caller's document
    // keeps the key.
    fields.Erase("asset");
    ContentResolver resolver(*this, nullptr);
    ReadContext context{.strict = true, .resolver = &resolver};
    TypeInfo::Of(asset).ReadFields(fields, asset, context);
    BlameOn(fields, [&] { asset.OnLoaded(); });
}

// Nothing is entered in `loaded_`, so each call builds another tree, which the caller has to
// destroy when done.
Object& Content::AssembleScene(const std::string& name) {
    const Value document = documents_.Expanded(kScenePrefix + name);
    RejectUnknownKeys(document, {"children"}, "a scene");
    ObjectReader reader(*this, LastStep(name), document);
    reader.ReadFields();
    return reader.Root();
}

std::vector<std::string> Content::CheckAll() {
    std::vector<std::string> faults;
    for (const std::string& path : documents_.Paths()) {
        if (path == Documents::kConstantsPath || documents_.IsAbstract(path)) continue;
        try {
            BlameOn(documents_.Raw(path), [&] {
                if (path.starts_with(kScenePrefix)) {
                    // Assembling the scene is the whole check, so the tree is destroyed at once.
                    App().GetWorld().DestroyNow(AssembleScene(path.substr(std::string_view(kScenePrefix).size())));
                } else {
                    LoadPath(path);
                }
            });
        } catch (const Error& error) {
            // A broken document can fail again through others that refer to it, so equal messages
            // are listed once.
            if (std::ranges::find(faults, error.what()) == faults.end()) faults.emplace_back(error.what());
        }
    }
    return faults;
}

}  // namespace engine
