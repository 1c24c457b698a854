/*
 * Turns the sheets under content/audio into Ogg clips in the output, with an index of their
 * lengths. PackSounds first reads the clips on its own thread, then has workers render them, and
 * reports faults and writes the index once the workers have joined. Rendering goes through a cache
 * keyed by the source text, so an unchanged sound is not rendered again. The workers get a const
 * Job and leave an error in their own Clip, so only the calling thread adds to the job's faults.
 */
#include "pack/sounds.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/base/files.h"
#include "engine/data/json.h"
#include "engine/storage/codecs.h"
#include "engine/storage/crypto.h"
#include "pack/sound/mixdown.h"
#include "pack/sound/sheet.h"

namespace pack {
namespace {

namespace fs = std::filesystem;

/// Part of every cache key. Change it whenever the code under sound/ would render the same text differently.
constexpr const char* kRendererVersion = "1";

struct Clip {
    std::string path;
    sound::SheetEntry entry;
    double seconds = 0;
    // Empty as long as nothing went wrong; otherwise what Make caught, which PackSounds reports.
    std::string fault;
};

/// A score is named by its file; the sounds of a bank by the bank's folder and their own names.
std::vector<Clip> ReadClips(Job& job) {
    std::vector<Clip> clips;
    std::set<std::string> paths;
    for (const fs::path& file : job.SourceFiles("audio", ".yaml")) {
        const fs::path folder = "/" / file.parent_path().lexically_relative(job.project / "content");
        try {
            for (auto& entry : sound::ReadSheet(job.ReadYaml(file))) {
                const std::string path = folder / (entry.name.empty() ? file.stem().string() : entry.name);
                if (paths.insert(path).second) {
                    // The entry is moved only in this branch, since the other still needs its
                    // location.
                    clips.push_back({path, std::move(entry)});
                } else {
                    job.Fault(entry.location, path + " is made twice: rename one");
                }
            }
        } catch (const engine::DataError& error) {
            job.faults.emplace_back(error.what());
        }
    }
    return clips;
}

// Writes under a name that ends in the thread's id and then renames, so a half-written file never
// stands under the cached name, where Make would take it for finished. Two clips with the same
// source text share a key and may render at once, each to its own side file.
void RenderToCache(const sound::Recipe& recipe, const fs::path& cached) {
    fs::create_directories(cached.parent_path());
    const fs::path aside = cached.string() + "." + std::to_string(gettid());
    sound::WriteOgg(sound::Mixdown(recipe), aside);
    fs::rename(aside, cached);
}

// Nothing derived from std::exception may leave here: an exception that escapes a worker thread
// ends the program.
void Make(const Job& job, Clip& clip) try {
    const std::string key = engine::ToHex(engine::Sha1(kRendererVersion + clip.entry.source));
    const fs::path cached = job.cache / "audio" / (key + ".ogg");
    if (!fs::exists(cached)) RenderToCache(clip.entry.recipe, cached);
    clip.seconds = sound::OggSeconds(cached);

    const fs::path packed = engine::AudioClip::FileOf(job.output, clip.path);
    const auto bytes = engine::ReadWholeFile(cached).value();
    // A packed file that already holds these bytes is not written again.
    if (engine::ReadWholeFile(packed) != bytes) Job::WriteFile(packed, bytes);
} catch (const std::exception& error) {
    clip.fault = error.what();
}

void MakeAll(const Job& job, std::vector<Clip>& clips) {
    std::atomic<std::size_t> next = 0;
    // Declared after `next`, so the threads are joined while the counter they use still exists.
    std::vector<std::jthread> workers;
    // hardware_concurrency may return 0, hence at least one worker.
    for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i) {
        workers.emplace_back([&] {
            // The atomic increment hands out an index once, so no two workers touch the same clip.
            for (std::size_t index = next++; index < clips.size(); index = next++) Make(job, clips[index]);
        });
    }
}

}  // namespace

void PackSounds(Job& job) {
    std::vector<Clip> clips = ReadClips(job);
    MakeAll(job, clips);

    engine::Value lengths = engine::Value::Map{};
    for (const Clip& clip : clips) {
        if (!clip.fault.empty()) job.Fault(clip.entry.location, clip.path + ": " + clip.fault);
        // A clip that failed before it was measured is listed with length 0.
        lengths.Set(clip.path, clip.seconds);
    }
    Job::WriteFile(job.output / engine::AudioClip::kIndexFile, engine::WriteJson(lengths));
}

}  // namespace pack
