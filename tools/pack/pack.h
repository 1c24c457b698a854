#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/value.h"

namespace pack {

/// What every step of packing works with. Steps run under an `Application` whose content is the freshly read documents.
struct Job {
    /// The project's root: the folder that holds content/.
    std::filesystem::path project;
    std::filesystem::path output;
    /// For what is slow to make. Name its files by a hash of their input: other builds share it.
    std::filesystem::path cache;
    /// Each starts with its file and line and ends with a remedy. Any fault fails the build.
    std::vector<std::string> faults;

    void Fault(engine::SourceLocation where, const std::string& message) { faults.push_back(where.Prefix() + message); }
    /// What the step throws becomes a fault, and packing goes on.
    void Attempt(const std::function<void()>& step);

    /// The files under content/`folder` with that ending, sorted.
    std::vector<std::filesystem::path> SourceFiles(const std::filesystem::path& folder, std::string_view ending) const;
    /// Throws a `DataError` when it is not YAML.
    engine::Value ReadYaml(const std::filesystem::path& file) const;
    /// Replaces the file in one step, making its folder if need be.
    static void WriteFile(const std::filesystem::path& file, std::string_view bytes);
};

/// Checks and packs the whole content.
void Run(Job& job);

}  // namespace pack
