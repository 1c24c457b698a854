/*
 * Makes the target of a given name and throws for an unknown one; a name added here belongs in the
 * header's `kTargetNames` too.
 */
#include "fuzz/target.h"

#include "fuzz/readers.h"

namespace fuzz {

std::unique_ptr<Target> MakeTarget(std::string_view name, const localserver::ServerOptions& installation) {
    if (name == "table") return MakeTableTarget(installation);
    if (name == "save") return MakeSaveTarget(installation);
    if (name == "reply") return MakeReplyTarget();
    if (name == "text") return MakeTextTarget();
    if (name == "request") return MakeRequestTarget(installation);
    throw engine::Error("there is no target " + std::string(name));
}

}  // namespace fuzz
