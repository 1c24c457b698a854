#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/data/types.h"

namespace engine {

/// Shared data that lives as long as the application: a file of content that starts with `asset: Type`, or a map
/// written in place where a `Ref` to one is expected.
class Asset : public Entity {
public:
    static constexpr bool kNeverCopied = true;

    /// As content refers to it, "/audio/sfx/tap". For one written in place, "file:line".
    const std::string& Path() const { return path_; }

protected:
    /// Once the fields are read, so also when packing. Throw to reject the content; leave heavy work for first use.
    virtual void OnLoaded() {}

private:
    friend class Content;

    std::string path_;
};

/// Makes assets that have no content file of their own, such as pictures. It is asked for every path that starts with
/// its prefix and has no file, and returns null for one it does not have. Define one at namespace scope.
struct AssetFactory {
    using Make = std::unique_ptr<Asset> (*)(const std::string& path);

    AssetFactory(std::string prefix, Make make);
};

}  // namespace engine
