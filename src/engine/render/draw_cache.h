#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

/// Owns what is made for drawing and can be made again: rasterised pictures and the meshes of models. Their makers keep
/// only weak pointers, so the memory stays bounded however many rooms and cards have been seen.
class DrawCache {
public:
    static constexpr std::size_t kBudgetBytes = 32 << 20;

    static DrawCache& Get();

    /// Call it on every use. The item lives at least until the next `Trim`.
    void Keep(std::shared_ptr<const void> item, std::size_t bytes);
    /// Lets go of what has gone unused the longest, down to the budget, but of nothing used since the last call.
    void Trim();

private:
    struct Entry {
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
    };

    std::unordered_map<std::shared_ptr<const void>, Entry> entries_;
    std::size_t bytes_ = 0;
    std::uint64_t trims_ = 0;
};

}  // namespace engine
