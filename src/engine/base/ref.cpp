/*
 * Gives every `Entity` a slot in one table and a generation number, by which a `Ref` tells a live
 * target from a destroyed one. Destruction raises the slot's generation, so old handles stop
 * matching, and then frees the slot for reuse.
 */
#include "engine/base/ref.h"

#include <vector>

#include "engine/base/error.h"

namespace engine {
namespace {

// Slot 0 is never handed out, so a default `Handle` reads as empty. Lookups made before the table
// exists land here.
constinit detail::Slot emptySlot;

/// One table serves the whole process, so a handle that outlives its application reads as empty in the next.
struct SlotTable {
    std::vector<detail::Slot> slots{emptySlot};
    std::vector<std::uint32_t> free;
};

SlotTable& Table() {
    // Never deleted, so entities destroyed during static destruction still find it.
    static auto* table = new SlotTable;
    return *table;
}

}  // namespace

constinit detail::Slot* detail::slots = &emptySlot;

void detail::ThrowEmptyRef(const std::type_info& refType, bool wasDestroyed) {
    throw Error("used a " + TypeName(refType) + (wasDestroyed ? " whose target is destroyed" : " that is not set"));
}

Entity::Entity() {
    SlotTable& table = Table();
    if (table.free.empty()) {
        table.free.push_back(static_cast<std::uint32_t>(table.slots.size()));
        table.slots.emplace_back();
        // Growing may move the slots, and `Lookup` reads them through this pointer.
        detail::slots = table.slots.data();
    }
    const std::uint32_t index = table.free.back();
    table.free.pop_back();
    table.slots[index].entity = this;
    handle_ = {index, table.slots[index].generation};
}

Entity::~Entity() {
    SlotTable& table = Table();
    // A handle {5, 0} no longer matches once slot 5 holds generation 1, even after a new entity
    // moves in.
    table.slots[handle_.slot] = {nullptr, handle_.generation + 1};
    table.free.push_back(handle_.slot);
}

}  // namespace engine
