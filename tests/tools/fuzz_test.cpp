/*
 * Feeds every reader its own valid seeds, which it must accept, and then damaged copies of them,
 * which it may accept or refuse but must not throw on. Feed tells the two apart by returning true
 * or false.
 */
#include "engine/base/random.h"
#include "engine/storage/codecs.h"
#include "fuzz/target.h"
#include "support/engine/engine_test.h"

namespace fuzz {
namespace {

constexpr int kMutations = 1000;
// Pieces that readers tend to trip over: the largest 32-bit integer, a number too big for a float,
// unclosed brackets and quotes, and a byte that never occurs in UTF-8.
constexpr const char* kWords[] = {"null", "-1", "2147483647", "1e39", "[", "{", "\"", "'", "\\", "<size=", "\xFF"};

std::string Mutated(std::string input, engine::Random& random) {
    // One to three edits, as the upper end of the range is left out; the indexes below depend on
    // that too. An erased input ends the loop, since no position is left to edit.
    for (int edits = random.Range(1, 4); edits > 0 && !input.empty(); --edits) {
        const int at = random.Range(0, static_cast<int>(input.size()));
        switch (random.Range(0, 4)) {
            case 0: input[at] = static_cast<char>(random.Next()); break;
            case 1: input.erase(at, random.Range(1, 20)); break;
            case 2: input.insert(at, input.substr(at, random.Range(1, 20))); break;
            default: input.replace(at, 1, kWords[random.Range(0, static_cast<int>(std::size(kWords)))]); break;
        }
    }
    return input;
}

/// The short form of scripts/long/bytes.
class FuzzTest : public testing::TestWithParam<const char*> {};

TEST_P(FuzzTest, DamagedInputIsReadOrRefused) {
    const engine::TemporaryFolder folder;
    const auto target =
        MakeTarget(GetParam(), localserver::ServerOptions::For(engine::ApplicationOptions::Installed(), folder.Path()));
    const std::vector<std::string> seeds = target->Seeds();
    for (const std::string& seed : seeds) EXPECT_TRUE(target->Feed(seed)) << seed;

    // A fixed seed makes each run try the same inputs, so a failure can be repeated.
    engine::Random random(1);
    int refused = 0;
    for (int count = 0; count < kMutations; ++count) {
        const std::string input = Mutated(seeds[count % seeds.size()], random);
        ASSERT_NO_THROW(refused += !target->Feed(input)) << engine::ToHex(input);
    }
    // Some damage leaves an input valid, so refusals are counted rather than demanded; none at all
    // would mean that the damage goes unnoticed.
    EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzTest, testing::ValuesIn(kTargetNames),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace fuzz
