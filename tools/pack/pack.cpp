/*
 * Packs a project's content in two phases. The YAML documents are bundled first, and any fault
 * there ends the run, because the application started next takes its content from that bundle.
 * Sounds, tables, pictures and a final check then run under that application. A step that throws
 * leaves a fault and the next one still runs, so one build can report many faults.
 */
#include "pack/pack.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "engine/base/files.h"
#include "engine/content/content.h"
#include "engine/data/yaml.h"
#include "engine/scene/application.h"
#include "pack/pictures.h"
#include "pack/sounds.h"
#include "pack/tables.h"

namespace pack {
namespace {

namespace fs = std::filesystem;

/// Tables, texts and sounds have formats and steps of their own.
bool IsDocument(const fs::path& relative) {
    // The first part of the path decides: `tables/a.yaml` is left out, `ui/tables/a.yaml` is kept.
    return *relative.begin() != "tables" && *relative.begin() != "texts" && *relative.begin() != "audio";
}

void PackDocuments(Job& job) {
    engine::Documents documents;
    for (const fs::path& file : job.SourceFiles("", ".yaml")) {
        fs::path relative = file.lexically_relative(job.project / "content");
        if (!IsDocument(relative)) continue;
        // One attempt for each file, so that a broken document doesn't hide the faults of the
        // others. `ui/menu.yaml` is added as `/ui/menu`.
        job.Attempt([&] { documents.AddFile("/" + relative.replace_extension().string(), job.ReadYaml(file)); });
    }
    Job::WriteFile(job.output / engine::Content::kBundleName, documents.Serialise());
}

void CheckDocuments(Job& job) {
    for (std::string& fault : engine::App().GetContent().CheckAll()) job.faults.push_back(std::move(fault));
}

/// In order: what documents refer to is made before they are checked.
constexpr void (*kSteps[])(Job&) = {
    PackSounds,
    PackTables,
    PackPictures,
    CheckDocuments,
};

}  // namespace

std::vector<fs::path> Job::SourceFiles(const fs::path& folder, std::string_view ending) const {
    std::vector<fs::path> files;
    const fs::path root = project / "content" / folder;
    // A project may lack the folder, and the iterator would throw on it.
    if (!fs::is_directory(root)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ending) files.push_back(entry.path());
    }
    // The file system gives entries in no fixed order; sorting keeps the output and the faults the
    // same from build to build.
    std::sort(files.begin(), files.end());
    return files;
}

void Job::Attempt(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& error) {
        faults.emplace_back(error.what());
    }
}

engine::Value Job::ReadYaml(const fs::path& file) const {
    const auto text = engine::ReadWholeFile(file);
    if (!text) throw engine::Error("can't read " + file.string());
    return engine::ParseYaml(*text, file.lexically_relative(project).string());
}

void Job::WriteFile(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    // The bytes go to a file in the same folder, so that the rename stays within one file system
    // and readers see the old file or the new one, never half of it. The thread's id keeps apart
    // threads that write the same file.
    const fs::path aside = file.string() + "." + std::to_string(gettid());
    std::ofstream stream(aside, std::ios::binary);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes, so the stream's state is tested after it: a full disk may show up only
    // here.
    stream.close();
    if (!stream) throw engine::Error("can't write " + file.string());
    fs::rename(aside, file);
}

void Run(Job& job) {
    PackDocuments(job);
    if (!job.faults.empty()) return;

    auto options = engine::ApplicationOptions::Installed();
    options.contentFolder = job.output;
    // Must outlive the steps, which reach it through `engine::App()`.
    engine::Application application(std::move(options));
    for (const auto step : kSteps) job.Attempt([&] { step(job); });
    // Taken after the last step, so that errors from all of them are included.
    for (std::string& error : application.TakeErrors()) job.faults.push_back(std::move(error));
}

}  // namespace pack
