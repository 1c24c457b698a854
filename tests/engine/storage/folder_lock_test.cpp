/*
 * Checks that a folder lock admits one holder at a time and is free again once the holder leaves
 * its scope or its process is killed.
 */
#include "engine/storage/folder_lock.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "support/engine/engine_test.h"

namespace engine {
namespace {

constexpr std::string_view kLockFile = "game.lock";

TEST(FolderLockTest, OneHolderAtATimeUntilItLetsGo) {
    const TemporaryFolder folder;
    {
        const FolderLock first(folder.Path(), kLockFile);
        ASSERT_TRUE(first.IsHeld());
        // Exclusion must hold within one process too, which classic fcntl record locks would not
        // give.
        const FolderLock second(folder.Path(), kLockFile);
        EXPECT_FALSE(second.IsHeld());
        EXPECT_EQ(second.Failure(), EWOULDBLOCK);
    }
    EXPECT_TRUE(FolderLock(folder.Path(), kLockFile).IsHeld());
}

// A game that was killed must not keep the next one out.
TEST(FolderLockTest, AKilledHolderLetsGo) {
    const TemporaryFolder folder;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const FolderLock lock(folder.Path(), kLockFile);
        const char held = lock.IsHeld() ? 'y' : 'n';
        // Tells the parent that the lock has been tried; its read blocks until this byte arrives,
        // so it cannot test too early.
        std::ignore = ::write(ready[1], &held, 1);
        ::pause();
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    EXPECT_FALSE(FolderLock(folder.Path(), kLockFile).IsHeld());

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // waitpid has returned, so the killed process is gone and its files are closed. The child's
    // destructor did not run: the release is the kernel's work.
    EXPECT_TRUE(FolderLock(folder.Path(), kLockFile).IsHeld());
    ::close(ready[0]);
    ::close(ready[1]);
}

}  // namespace
}  // namespace engine
