/*
 * Checks that a save survives bad bytes, failing disks and rival writers, and that its files stay
 * private to their owner. SaveFile holds keyed values in one file under a password and writes by
 * replacing the whole file, so a failed change leaves the old content. ReplaceFile is tested on
 * its own with two threads, and KeyStore with two folders standing for two devices. Disk trouble
 * comes either from a real size limit on the process or from the refusal setting.
 */
#include "engine/storage/save_file.h"

#include <sys/resource.h>

#include <sys/stat.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "engine/storage/key_store.h"
#include "support/engine/engine_test.h"

namespace engine {
namespace {

/// While this lives, no file can grow beyond a few bytes.
class FullDisk {
public:
    // Growing a file past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with an error that the storage code can report.
    FullDisk() : previousHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        // Only the soft limit drops; an unprivileged process could not raise a lowered hard limit
        // again.
        const rlimit tiny{16, previous_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FullDisk() {
        // The limit goes back before the handler, so no write can meet the small limit with the
        // old handler in place.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    void (*previousHandler_)(int);
    rlimit previous_{};
};

class SaveFileTest : public testing::Test {
protected:
    TemporaryFolder folder;
    // The folder "new" does not exist yet, so the first write has to create it.
    const SaveFile save{{folder.Path() / "new" / "game.save", "password"}};
};

TEST_F(SaveFileTest, ACommitChangesItsKeysAndKeepsTheOthers) {
    // Far beyond 2^53 and odd, so a detour through a double would change it.
    const Value ticks = std::int64_t{638'765'432'109'876'543};
    EXPECT_FALSE(save.Load("player"));
    save.Save("device", ticks);
    save.Save("run", "floor 3");
    // An empty optional removes its key, while a key that is not named, here "device", keeps its
    // value.
    save.Commit({{"player", Value("노을")}, {"run", std::nullopt}});

    EXPECT_EQ(save.LoadAll(), (SaveFile::Entries{{"device", ticks}, {"player", "노을"}}));
}

TEST_F(SaveFileTest, RawBytesCarryASaveOnlyToWhereItsPasswordIsKnown) {
    save.Save("player", 7);
    const SaveFile elsewhere({folder.Path() / "elsewhere.save", "password"});
    const SaveFile stranger({folder.Path() / "stranger.save", "another"});

    EXPECT_TRUE(elsewhere.ReplaceRawBytes(save.RawBytes()));
    // Refused bytes must also leave what was there, as the 7 read next shows.
    EXPECT_FALSE(elsewhere.ReplaceRawBytes("<html>"));
    EXPECT_EQ(elsewhere.Load("player"), Value(7));
    EXPECT_FALSE(stranger.ReplaceRawBytes(save.RawBytes()));
    EXPECT_FALSE(stranger.Exists());
}

TEST_F(SaveFileTest, DamageAnywhereIsNeverHalfRead) {
    for (const bool encrypt : {true, false}) {
        // Written in both forms but always decoded by the same save, which must recognise either.
        SaveFile({save.Path(), "password", encrypt}).Save("player", "a name");
        const std::string whole = save.RawBytes();
        const auto entries = save.LoadAll();
        for (std::size_t i = 0; i < whole.size(); ++i) {
            std::string flipped = whole;
            flipped[i] ^= 0x10;
            // A flipped bit may be refused or may leave the entries the same, but it must not
            // yield different ones; value_or lets a refusal pass.
            EXPECT_EQ(save.Decode(flipped).value_or(entries), entries) << i;
            // Every shorter piece is refused, from the empty one at 0 to the whole less its last
            // byte.
            EXPECT_FALSE(save.Decode(whole.substr(0, i))) << i;
        }
    }
}

TEST_F(SaveFileTest, ADamagedFileIsNeverOverwrittenButCanBeMovedAside) {
    ReplaceFile(save.Path(), "first wreck");
    // A missing file loads as nothing, but a damaged one throws. Were it taken for empty, the next
    // Save would replace what might still be rescued.
    EXPECT_THROW(save.Load("player"), StorageError);
    EXPECT_THROW(save.Save("player", 1), StorageError);
    const auto first = save.MoveAside();
    ReplaceFile(save.Path(), "second wreck");
    // The second wreck needs a name of its own, or it would overwrite the first.
    const auto second = save.MoveAside();

    EXPECT_EQ(ReadWholeFile(first), "first wreck");
    EXPECT_EQ(ReadWholeFile(second), "second wreck");
    EXPECT_FALSE(save.Exists());
}

TEST_F(SaveFileTest, AFullDiskLeavesThePreviousSave) {
    save.Save("player", 1);
    {
        const FullDisk full;
        EXPECT_THROW(save.Save("player", 2), StorageError);
    }
    EXPECT_EQ(save.Load("player"), Value(1));
}

TEST_F(SaveFileTest, ADiskThatRefusesChangesLeavesTheFileAsItWas) {
    save.Save("player", 1);
    for (const int refusal : {ENOSPC, EROFS}) {
        SaveSettings settings{save.Path(), "password"};
        settings.refusal = refusal;
        const SaveFile refused(settings);
        EXPECT_THROW(refused.Save("player", 2), StorageError);
        // The bytes themselves are valid, so the disk's refusal is the one reason to fail.
        EXPECT_THROW(std::ignore = refused.ReplaceRawBytes(save.RawBytes()), StorageError);
        EXPECT_EQ(save.Load("player"), Value(1));
        // A full disk still lets a file go; a read-only one keeps it.
        if (refusal == EROFS) {
            EXPECT_THROW(refused.DeleteFile(), StorageError);
            EXPECT_THROW(refused.MoveAside(), StorageError);
            EXPECT_TRUE(save.Exists());
        }
    }
    const auto aside = SaveFile({save.Path(), "password", true, {}, ENOSPC}).MoveAside();
    EXPECT_TRUE(std::filesystem::exists(aside));
}

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    // Drops the file type and keeps the permission bits.
    return status.st_mode & 0777;
}

TEST_F(SaveFileTest, TheSaveAndItsFolderAreTheOwnersAlone) {
    save.Save("player", 1);
    EXPECT_EQ(ModeOf(save.Path()), 0600u);
    EXPECT_EQ(ModeOf(save.Path().parent_path()), 0700u);

    // As an earlier version left them, open to everyone: the first read closes them, before any write.
    ::chmod(save.Path().c_str(), 0644);
    ::chmod(save.Path().parent_path().c_str(), 0755);
    EXPECT_EQ(save.Load("player"), Value(1));
    EXPECT_EQ(ModeOf(save.Path()), 0600u);
    EXPECT_EQ(ModeOf(save.Path().parent_path()), 0700u);
    ::chmod(save.Path().c_str(), 0644);
    save.Save("player", 2);
    EXPECT_EQ(ModeOf(save.Path()), 0600u);
    EXPECT_EQ(save.Load("player"), Value(2));
}

TEST(ReplaceFile, TwoWritersOfOneFileNeverRenameEachOthersHalfWrittenFile) {
    const TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "shared.key";
    // Large enough that a half-written file has a chance to be seen; one repeated letter makes a
    // mixture of both writers plain.
    constexpr std::size_t kSize = std::size_t{64} << 10;
    constexpr int kWrites = 200;
    std::atomic<int> failures = 0;
    std::atomic<int> writersDone = 0;
    const auto writer = [&](char letter) {
        const std::string bytes(kSize, letter);
        for (int i = 0; i < kWrites; ++i) {
            try {
                ReplaceFile(file, bytes, FileAccess::OwnerOnly);
            } catch (const StorageError&) {
                // Counted here because an exception that left the thread's function would end the
                // whole program. It also makes sure that writersDone is reached and the reading
                // loop ends.
                ++failures;
            }
        }
        ++writersDone;
    };
    // The file must exist before the reader starts, since a missing one reads as empty and counts
    // as torn.
    ReplaceFile(file, std::string(kSize, 'a'));
    std::thread first(writer, 'a');
    std::thread second(writer, 'b');
    int torn = 0;
    while (writersDone < 2) {
        const std::string read = ReadWholeFile(file).value_or("");
        if (read != std::string(kSize, 'a') && read != std::string(kSize, 'b')) ++torn;
    }
    first.join();
    second.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(torn, 0);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        left.push_back(entry.path().filename());
    // Temporary files must not be left beside the result.
    EXPECT_THAT(left, testing::ElementsAre("shared.key"));
}

TEST(KeyStore, ASecretComesBackOnlyOnItsOwnDevice) {
    const TemporaryFolder device;
    const TemporaryFolder otherDevice;
    const std::string text = KeyStore(device.Path()).Protect("hunter2");
    // Gives the other device a key of its own, so that Recover fails there for the wrong key and
    // not for want of one.
    KeyStore(otherDevice.Path()).Protect("something else");

    EXPECT_EQ(KeyStore(device.Path()).Recover(text), "hunter2");
    EXPECT_FALSE(KeyStore(otherDevice.Path()).Recover(text));
    using std::filesystem::perms;
    EXPECT_EQ(status(device.Path() / "device.key").permissions(), perms::owner_read | perms::owner_write);
}

}  // namespace
}  // namespace engine
