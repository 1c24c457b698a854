// Keeps LeakSanitizer from blaming the tests for what the software renderer leaves behind.

#include <dlfcn.h>

namespace {

/// The software renderer keeps an allocation in its own static data, and the GL loader unloads it when the last
/// context goes. The allocation then looks leaked, though it is only unreachable. Loaded once for good here, the
/// renderer stays mapped and its allocation reachable. The build names its file, where the system has one.
[[maybe_unused]] const bool kSoftwareRendererStaysLoaded = [] {
#ifdef DUSKFALL_SOFTWARE_RENDERER
    return dlopen(DUSKFALL_SOFTWARE_RENDERER, RTLD_LAZY | RTLD_NODELETE) != nullptr;
#else
    return false;
#endif
}();

}  // namespace
