/*
 * Holds strong references to drawing data and counts its bytes; `Keep` stamps each use with the
 * current trim count, and `Trim` evicts the lowest stamps first.
 */
#include "engine/render/draw_cache.h"

#include <algorithm>

#include "engine/scene/application.h"

namespace engine {

DrawCache& DrawCache::Get() {
    return App().Service<DrawCache>();
}

void DrawCache::Keep(std::shared_ptr<const void> item, std::size_t bytes) {
    Entry& entry = entries_[std::move(item)];
    // A new entry starts at 0 bytes, so this also corrects a repeated item's changed size.
    bytes_ = bytes_ - entry.bytes + bytes;
    entry = {bytes, trims_};
}

void DrawCache::Trim() {
    while (bytes_ > kBudgetBytes) {
        const auto oldest =
            std::ranges::min_element(entries_, {}, [](const auto& item) { return item.second.lastUse; });
        if (oldest->second.lastUse == trims_) break;
        bytes_ -= oldest->second.bytes;
        entries_.erase(oldest);
    }
    ++trims_;
}

}  // namespace engine
