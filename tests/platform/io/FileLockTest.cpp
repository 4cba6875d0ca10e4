/*
 * Takes locks on files in a temporary folder, within one process and across a fork, and checks the
 * reported state, the error text and whether the lock file is left on disk.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "platform/io/FileLock.h"
#include "platform/io/TempFolder.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;
using State = FileLock::State;

TEST(FileLockTest, OneHolderAtATimeUntilItLetsGo) {
    const TempFolder folder;
    const fs::path path = folder / "new" / "world.dat.lock";
    std::optional<FileLock> first(std::in_place, path);
    EXPECT_EQ(first->GetState(), State::Held) << first->Error();
    const FileLock second(path);
    EXPECT_EQ(second.GetState(), State::HeldElsewhere);
    EXPECT_NE(second.Error().find(path.string()), std::string::npos) << second.Error();
    // Destroying the first lock is what releases it; the optional makes that possible in mid-test,
    // before the path is locked again.
    first.reset();
    EXPECT_FALSE(fs::exists(path)) << "removed on letting go";
    EXPECT_EQ(FileLock(path).GetState(), State::Held);
}

TEST(FileLockTest, AHolderThatWasKilledBlocksNobody) {
    const TempFolder folder;
    const fs::path path = folder / "world.dat.lock";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const FileLock lock(path);
        const char state = lock.GetState() == State::Held ? 'h' : 'f';
        (void)::write(ready[1], &state, 1);
        ::pause();
        ::_exit(0);
    }
    char state = 0;
    // Blocks until the child has tried the lock and written its byte; without this wait the parent
    // could reach the path first.
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(state, 'h');
    EXPECT_EQ(FileLock(path).GetState(), State::HeldElsewhere);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // SIGKILL runs no destructor, so the file stays, and the next lock must succeed although its
    // file already exists.
    EXPECT_TRUE(fs::exists(path)) << "left by the killed holder";
    EXPECT_EQ(FileLock(path).GetState(), State::Held);
}

TEST(FileLockTest, ALockFileThatCannotBeMadeFailsWithTheReason) {
    const TempFolder folder;
    std::ofstream(folder / "file") << "x";
    // A regular file stands where the lock needs a folder.
    const FileLock lock(folder / "file" / "world.dat.lock");
    EXPECT_EQ(lock.GetState(), State::Failed);
    EXPECT_NE(lock.Error().find("file"), std::string::npos) << lock.Error();
}

}  // namespace
}  // namespace Platform
