/*
 * Runs the real fetch-emblems script against a fake npm that fails with a prepared message. The
 * fake stands first on PATH, so the script finds it before any installed npm and no network is
 * needed. Everything the script prints is gathered and must hold npm's reason and a remedy, but
 * not the stack trace.
 */
#include <fmt/format.h>

#include <cstdio>
#include <filesystem>

#include "engine/base/files.h"
#include "engine/storage/files.h"
#include "support/engine/engine_test.h"

namespace {

// Built from this source's own path, two folders up, which is the root that holds `scripts`.
const std::filesystem::path kScript = std::filesystem::path(__FILE__).parent_path() / "../../scripts/fetch-emblems";

/// What npm writes when it gives up, in its own words. Like npm, it says nothing of it when asked to be silent.
std::string FailingNpm(std::string_view reason) {
    // The quotes around the first EOF keep the shell from expanding anything in the reason. The
    // reason must end with a line break, or the closing EOF would not stand on a line of its own
    // and the text would not end there.
    return fmt::format(
        "#!/bin/sh\n"
        "for argument; do [ \"$argument\" = --silent ] && exit 1; done\n"
        "cat >&2 <<'EOF'\n{}EOF\n"
        "exit 1\n",
        reason);
}

struct NpmFailure {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    const char* npmSays;
    const char* reason;
    const char* remedy;
};

const NpmFailure kFailures[] = {
    {"Certificate",
     "npm error code UNABLE_TO_GET_ISSUER_CERT_LOCALLY\n"
     "npm error errno UNABLE_TO_GET_ISSUER_CERT_LOCALLY\n"
     "npm error request to https://registry.npmjs.org/@iconify-json%2fgame-icons failed, reason: unable to get local "
     "issuer certificate\n"
     "npm error     at ClientRequest.<anonymous> (index.js:130:14)\n",
     "reason: unable to get local issuer certificate", "certificate store"},
    {"Connection",
     "npm error code ECONNREFUSED\n"
     "npm error FetchError: request to http://registry/@iconify-json%2fgame-icons failed, reason: connect "
     "ECONNREFUSED\n",
     "reason: connect ECONNREFUSED", "check the connection"},
};

class FetchEmblemsTest : public testing::TestWithParam<NpmFailure> {};

TEST_P(FetchEmblemsTest, SaysWhyNpmFailed) {
    const engine::TemporaryFolder folder;
    const auto npm = folder.Path() / "bin" / "npm";
    engine::ReplaceFile(npm, FailingNpm(GetParam().npmSays));
    // The shell runs a command found on PATH only if its file is executable.
    std::filesystem::permissions(npm, std::filesystem::perms::owner_all);

    const std::string command = fmt::format("PATH='{}':\"$PATH\" '{}' '{}' 2>&1", npm.parent_path().string(),
                                            kScript.string(), (folder.Path() / "cache").string());
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string said;
    // A line longer than 255 characters arrives in several chunks, which are joined again here.
    for (std::array<char, 256> chunk{}; std::fgets(chunk.data(), chunk.size(), pipe);) said += chunk.data();
    // The script must pass the failure on in its exit status, not just print it.
    EXPECT_NE(pclose(pipe), 0);

    EXPECT_THAT(said, testing::HasSubstr(GetParam().reason));
    EXPECT_THAT(said, testing::HasSubstr(GetParam().remedy));
    EXPECT_THAT(said, testing::Not(testing::HasSubstr("ClientRequest")));
}

INSTANTIATE_TEST_SUITE_P(, FetchEmblemsTest, testing::ValuesIn(kFailures),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
