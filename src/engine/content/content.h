#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/documents.h"
#include "engine/scene/fwd.h"

namespace engine {

/// Turns documents into templates, assets and scenes. Each is loaded on first use, with all it refers to, and kept.
class Content {
public:
    static constexpr const char* kBundleName = "content.bundle";
    static constexpr const char* kScenePrefix = "/scenes/";

    /// Reads the bundle in `folder`; an empty path means no content.
    explicit Content(std::filesystem::path folder);
    ~Content();

    /// Where the packed files are.
    const std::filesystem::path& Folder() const { return folder_; }
    Documents& GetDocuments() { return documents_; }

    /// An asset, a template (`Object`) or a component of a template's root. Throws when there is no such thing.
    template <class T>
    Ref<T> Load(const std::string& path) {
        return Ref<T>::FromHandle(Resolve(path, ReferenceType::Of<T>()).GetHandle());
    }

    /// Empty when nothing has that path.
    template <class T>
    Ref<T> TryLoad(const std::string& path) {
        return Exists(path) ? Load<T>(path) : nullptr;
    }

    bool Exists(const std::string& path);

    /// A reference that needs no object to start from: a content path, or an asset written in place.
    Ref<Entity> Resolve(const Value& reference, const ReferenceType& type);

    /// A fresh tree, in no scene, whose root's children are the scene's objects.
    Object& AssembleScene(const std::string& name);

    /// Loads every document that can be loaded, and returns what is wrong with them, each fault once.
    std::vector<std::string> CheckAll();

private:
    struct InPlace {
        Value fields;
        std::type_index type;
        Ref<Entity> made;
    };

    Ref<Entity> MakeInPlace(const Value& reference, const ReferenceType& type);
    Ref<Entity> LoadPath(const Value& reference);
    Ref<Entity> LoadDocument(const std::string& path, const Value& document);
    Ref<Entity> MakeWithFactory(const std::string& path);
    Asset& Adopt(std::unique_ptr<Asset> asset, std::string path);
    void ReadAsset(Asset& asset, Value fields);

    std::filesystem::path folder_;
    Documents documents_;
    std::map<std::string, Ref<Entity>> loaded_;
    /// By the place where they were written.
    std::multimap<std::string, InPlace> inPlace_;
    std::map<std::string, std::exception_ptr> failures_;
    std::vector<std::unique_ptr<Asset>> assets_;
};

}  // namespace engine
