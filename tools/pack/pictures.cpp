/*
 * Fills the output's picture folder from three sources: emblems fetched into the cache, flags
 * installed on the system and the project's own SVG drawings. What an earlier build left is
 * removed first, except for the emblems. Emblems are packed before drawings, because a drawing
 * embeds an emblem by reading the file written for it. Each drawing is rewritten for the
 * rasteriser, checked, drawn once as a trial and then stored.
 */
#include "pack/pictures.h"

#include "engine/base/files.h"
#include "engine/data/json.h"
#include "engine/ui/picture/picture.h"
#include "engine/ui/sprite.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <regex>

namespace pack {
namespace {

namespace fs = std::filesystem;
using engine::Value;

constexpr const char* kEmblemFolder = "emblems";
constexpr const char* kInstalledFlags = "/usr/share/iso-flags-png-320x240";

std::string ReadFile(const fs::path& file, const std::string& remedy) {
    auto bytes = engine::ReadWholeFile(file);
    if (!bytes) throw engine::Error(fmt::format("can't read {}; {}", file.string(), remedy));
    return std::move(*bytes);
}

// Copies the text between matches as it is and puts what `replace` returns in place of each match.
// Text without a match comes back unchanged.
template <class Replace>
std::string ReplaceEach(const std::string& text, const std::regex& pattern, Replace replace) {
    std::string result;
    auto rest = text.begin();
    for (std::sregex_iterator match(text.begin(), text.end(), pattern), end; match != end; ++match) {
        result.append(rest, (*match)[0].first).append(replace(*match));
        rest = (*match)[0].second;
    }
    return result.append(rest, text.end());
}

/// There are thousands, so they are written once for each set that is fetched.
void PackEmblems(const Job& job, const fs::path& folder) {
    const std::string remedy = "run scripts/fetch-emblems " + job.cache.string();
    const std::string source = ReadFile(job.cache / "emblems.json.source", remedy);
    const fs::path stamp = job.output / "emblems.source";
    // A missing stamp equals no source, so a first build goes on. The folder is tested too, in
    // case it was deleted while the stamp remained.
    if (engine::ReadWholeFile(stamp) == source && fs::is_directory(folder)) return;

    const Value set = engine::ParseJson(ReadFile(job.cache / "emblems.json", remedy));
    constexpr std::string_view kOwnFill = " fill=\"currentColor\"";
    for (const auto& [name, icon] : set.At("icons").AsMap()) {
        std::string shapes = icon.At("body").AsString();
        // `at` isn't moved after an erasure, because the following text has slid to that place.
        // Without a fill of their own the shapes take the white of the group around them.
        for (size_t at = 0; (at = shapes.find(kOwnFill, at)) != shapes.npos;) shapes.erase(at, kOwnFill.size());
        // `EmbedEmblems` cuts at the first and the last line break of this file, so the two around
        // the shapes must stay.
        Job::WriteFile(folder / name,
                       "<svg width=\"512\" height=\"512\"><g fill=\"#fff\">\n" + shapes + "\n</g></svg>");
    }
    // Written last: if packing stops halfway, the old stamp or none remains and the next build
    // starts over.
    Job::WriteFile(stamp, source);
}

void PackFlags(Job& job, const fs::path& folder) {
    const Value nations = job.ReadYaml(job.project / "content/tables/GameDataNation.yaml");
    for (const Value& nation : nations.AsList()) {
        std::string code = nation.At("code").AsString();
        // The parameter is an unsigned char because `std::tolower` is undefined for negative
        // values.
        std::ranges::transform(code, code.begin(), [](unsigned char letter) { return std::tolower(letter); });
        if (const auto flag = engine::ReadWholeFile(fs::path(kInstalledFlags) / (code + ".png"))) {
            // The flag is found by the nation's code but stored under its name, without an ending.
            Job::WriteFile(folder / nation.At("name").AsString(), *flag);
        } else {
            job.Fault(nation.location, "there is no flag for this code; mend it, or install iso-flags-png-320x240");
        }
    }
}

/// `<emblem name="x" .../>` becomes a group, with the other attributes, of that emblem's shapes.
std::string EmbedEmblems(const std::string& svg, const fs::path& emblems) {
    // `name` must be the first attribute. `<emblem name="star" opacity="0.5"/>` becomes `<g
    // opacity="0.5">`, the shapes and `</g>`. An element written otherwise stays in the text, and
    // `RejectWhatIsNotDrawn` then refuses it.
    static const std::regex kElement(R"re(<emblem\s+name="([a-z0-9-]+)"([^>]*)/>)re");
    return ReplaceEach(svg, kElement, [&](const std::smatch& match) {
        const auto file = engine::ReadWholeFile(emblems / match.str(1));
        if (!file) throw engine::Error("there is no emblem '" + match.str(1) + "'; mend the name");
        // Leaves out the file's first and last lines, and with them the white fill, so that the
        // shapes take their fill from the drawing.
        const size_t begin = file->find('\n');
        return "<g" + match.str(2) + ">" + file->substr(begin, file->rfind('\n') - begin) + "</g>";
    });
}

/// The rasteriser understands a gradient's place within its shape only as percentages.
std::string SpellGradientsAsPercentages(const std::string& svg) {
    static const std::regex kGradient(R"(<(linear|radial)Gradient[^>]*>)");
    // The leading space keeps a short name such as `r` from matching the end of a longer one. A
    // value that is already a percentage doesn't match, since the quote must follow the number:
    // `x2="0.5"` becomes `x2="50%"`, and that is left alone.
    static const std::regex kFraction(R"re( (x1|y1|x2|y2|cx|cy|fx|fy|r)="(-?[0-9.]+)")re");
    return ReplaceEach(svg, kGradient, [](const std::smatch& element) {
        // These coordinates are in the drawing's own units, not fractions of the shape.
        if (element.str().find("userSpaceOnUse") != std::string::npos) return element.str();
        return ReplaceEach(element.str(), kFraction, [](const std::smatch& match) {
            return fmt::format(" {}=\"{:g}%\"", match.str(1), std::stod(match.str(2)) * 100);
        });
    });
}

// Runs after the emblems are embedded, so an `<emblem` still found is one that wasn't understood.
// The names are matched as beginnings: `<text` also catches `<textPath`.
void RejectWhatIsNotDrawn(const std::string& svg) {
    for (const char* element : {"<text", "<use", "<filter", "<clipPath", "<mask", "<pattern", "<image", "<emblem"}) {
        if (svg.find(element) == svg.npos) continue;
        throw engine::Error(fmt::format("this {}> can't be drawn; see \"Pictures\" in docs/interface.md", element));
    }
}

void PackDrawings(Job& job, const fs::path& folder) {
    for (const fs::path& file : job.SourceFiles("", ".svg")) {
        try {
            const std::string written = ReadFile(file, "check its permissions");
            const std::string svg = EmbedEmblems(SpellGradientsAsPercentages(written), folder / kEmblemFolder);
            RejectWhatIsNotDrawn(svg);
            // The texture is thrown away. Drawing it here lets an error from the engine become a
            // fault before the file is written.
            engine::Picture(svg).TextureAt(0, std::numeric_limits<float>::infinity());
            Job::WriteFile(folder / file.lexically_relative(job.project / "content").replace_extension(), svg);
        } catch (const engine::Error& error) {
            // The errors caught here are given the drawing's first line as their place, and the
            // loop goes on with the next drawing.
            job.Fault(engine::SourceLocation::At(file.lexically_relative(job.project).string(), 1), error.what());
        }
    }
}

}  // namespace

void PackPictures(Job& job) {
    const fs::path folder = job.output / engine::Sprite::kFolder;
    fs::create_directories(folder);
    // A picture that has left content/ must not satisfy a reference.
    for (const fs::path& stale : std::vector<fs::path>(fs::directory_iterator(folder), {})) {
        // The paths were all collected before the first removal, since changing a folder while
        // iterating over it gives no sure result. The emblems stay because `PackEmblems` decides
        // by its stamp whether to write them again.
        if (stale.filename() != kEmblemFolder) fs::remove_all(stale);
    }
    PackEmblems(job, folder / kEmblemFolder);
    PackFlags(job, folder / "Flags");
    PackDrawings(job, folder);
}

}  // namespace pack
