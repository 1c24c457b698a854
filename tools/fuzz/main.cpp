// libFuzzer's way into the targets. It leaves arguments that start with two dashes to us:
//   duskfall-fuzz --target=NAME --config=FILE --tables=DIR --data=DIR CORPUS [libFuzzer's options]

#include <fmt/format.h>

#include "engine/data/json.h"
#include "engine/storage/files.h"
#include "fuzz/target.h"

namespace {

// Set once in LLVMFuzzerInitialize, which libFuzzer calls before the first input. Every input goes
// to this one target, so whatever state it keeps carries over to the next.
std::unique_ptr<fuzz::Target> target;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const std::vector<std::string> arguments(*argv + 1, *argv + *argc);
    // Gives what follows the prefix in the first argument that starts with it: --data=/tmp/x gives
    // /tmp/x.
    const auto option = [&arguments](const std::string& prefix) {
        const auto found = std::ranges::find_if(arguments, [&](const auto& text) { return text.starts_with(prefix); });
        if (found == arguments.end()) throw engine::Error(prefix + " is missing; see scripts/long/bytes");
        return found->substr(prefix.size());
    };
    const engine::Value settings = engine::ParseJson(engine::ReadWholeFile(option("--config=")).value_or(""));
    target = fuzz::MakeTarget(option("--target="), {.dataFolder = option("--data="),
                                                    .tablesFolder = option("--tables="),
                                                    .accessKey = settings.At("accessKey").AsString(),
                                                    .dataPassword = settings.At("dataPassword").AsString()});

    // With no corpus folder, or with the path of a single input to replay, no seeds are written.
    const auto corpus = std::ranges::find_if(arguments, [](const auto& text) { return !text.starts_with('-'); });
    if (corpus == arguments.end() || !std::filesystem::is_directory(*corpus)) return 0;
    int number = 0;
    for (const std::string& seed : target->Seeds())
        engine::ReplaceFile(fmt::format("{}/seed-{}", *corpus, ++number), seed);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const char* bytes, std::size_t size) {
    // Feed's verdict is dropped, so refused inputs may still join the corpus. An exception from it
    // is not caught here and ends the run as a crash.
    target->Feed({bytes, size});
    return 0;
}
