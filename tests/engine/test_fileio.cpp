// Whole-file reads, atomic replacement and its failure paths, path joining.
#include "engine/FileIO.h"

#include "PlatformTestSupport.h"

#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using engine::DeleteFile;
using engine::FileExists;
using engine::ReadFile;
using engine::WriteFileAtomic;
using platformtest::TempFolder;

TEST(FileIO, AtomicWriteReplacesContentAndLeavesNoTemporary) {
    TempFolder dir;
    std::string path = dir / "SavedGame.json";
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(path, "old", &error)) << error;
    // An unusual mode, so that a new file created with default permissions would be noticed. It is
    // compared after the second write.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

    // Big enough for several write() calls, with bytes a text-mode writer would mangle.
    std::string content(3 * 1024 * 1024 + 17, 'x');
    // A zero byte would cut the data short if it were handled as a C string, here after 10 of
    // 3,145,745 bytes.
    content[10] = '\0';
    content[20] = '\n';
    ASSERT_TRUE(WriteFileAtomic(path, content, &error)) << error;

    EXPECT_EQ(ReadFile(path), content);
    // The folder must hold the target alone, so whatever the write used on the way has been
    // renamed or removed.
    EXPECT_EQ(dir.List(), std::set<std::string>{"SavedGame.json"});
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "a replaced file keeps its permissions";

    // Empty content is a valid write. The file then exists and reads as an empty string, which
    // differs from the empty optional of a failed read.
    ASSERT_TRUE(WriteFileAtomic(path, "", &error)) << error;
    EXPECT_EQ(ReadFile(path), "");
}

TEST(FileIO, AtomicWriteToBareFileNameUsesCurrentFolder) {
    TempFolder dir;
    // With a null buffer and size 0, glibc allocates the string itself, so it has to be released
    // with free further down.
    char* old = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    std::string error;
    // The result is kept and asserted after the process has changed back. An assertion here would
    // leave the test on failure with the current folder still set to one that is about to vanish.
    bool ok = WriteFileAtomic("bare.txt", "hello", &error);
    ASSERT_EQ(::chdir(old), 0);
    std::free(old);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ReadFile(dir / "bare.txt"), "hello");
    EXPECT_EQ(dir.List(), std::set<std::string>{"bare.txt"});
}

// Failures that do not depend on permission bits, so they hold for root too.
TEST(FileIO, FailedAtomicWriteKeepsOldStateAndExplains) {
    // Each reason is matched by the system's own error text where there is one, and by a phrase of
    // the writer's where the path is unusable as it stands.
    struct Case {
        const char* name;
        const char* target;   // relative to the temp folder
        const char* expected; // fragment of the reason
    };
    const Case cases[] = {
        {"target is a folder", "taken", std::strerror(EISDIR)},
        {"folder missing", "missing/SavedGame.json", std::strerror(ENOENT)},
        {"folder is a file", "plain/SavedGame.json", std::strerror(ENOTDIR)},
        {"no file name", "taken/", "not a file path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, so that damage done by one failure cannot show up in another.
        TempFolder dir;
        ASSERT_EQ(::mkdir((dir / "taken").c_str(), 0700), 0);
        ASSERT_TRUE(WriteFileAtomic(dir / "taken/keep.txt", "inside"));
        ASSERT_TRUE(WriteFileAtomic(dir / "plain", "old bytes"));
        // Taken after the setup and before the failing call. Comparing with it shows both that
        // nothing was added and that nothing went missing.
        auto before = dir.List();

        std::string error;
        EXPECT_FALSE(WriteFileAtomic(dir / c.target, "new", &error));
        // For example, plain/SavedGame.json treats a file as a folder, so the text for ENOTDIR has
        // to appear together with the full target path.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_NE(error.find(dir / c.target), std::string::npos) << "the reason names the file: " << error;

        EXPECT_EQ(dir.List(), before) << "no temporary left behind";
        // The folder in the way is checked as well, since a temporary file could have been placed
        // inside it.
        EXPECT_EQ(dir.List("taken"), std::set<std::string>{"keep.txt"});
        EXPECT_EQ(ReadFile(dir / "plain"), "old bytes");
        EXPECT_EQ(ReadFile(dir / "taken/keep.txt"), "inside");
    }
}

TEST(FileIO, FailedAtomicWriteInReadOnlyFolderKeepsOldFile) {
    TempFolder dir;
    std::string path = dir / "SavedGame.json";
    ASSERT_TRUE(WriteFileAtomic(path, "old"));
    // The old file itself stays writable; it is the folder that takes no new entries. Replacing a
    // file by way of a second one needs that right, so the write has to fail and leave the old
    // bytes alone.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    if (!platformtest::FolderRefusesWrites(dir.path()))
        GTEST_SKIP()
            << "running as root: a 0555 folder still accepts writes (other failures are covered above)";

    std::string error;
    EXPECT_FALSE(WriteFileAtomic(path, "new", &error));
    // The reason is checked along with the failure, so that a write failing for some other cause
    // does not pass.
    EXPECT_NE(error.find(std::strerror(EACCES)), std::string::npos) << error;
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(dir.List(), std::set<std::string>{"SavedGame.json"});
}

TEST(FileIO, ReadExistsAndDelete) {
    TempFolder dir;
    std::string file = dir / "a.txt";
    std::string error;

    // Reading a missing file gives an empty optional and fills in the reason. It does not give an
    // empty string, which would look like an empty file.
    EXPECT_FALSE(ReadFile(file, &error));
    EXPECT_NE(error.find(std::strerror(ENOENT)), std::string::npos) << error;
    EXPECT_FALSE(FileExists(file));
    EXPECT_FALSE(FileExists(dir.path())) << "a folder is not a file";

    ASSERT_TRUE(WriteFileAtomic(file, "abc"));
    EXPECT_TRUE(FileExists(file));

    EXPECT_TRUE(DeleteFile(file, &error)) << error;
    EXPECT_FALSE(FileExists(file));
    EXPECT_TRUE(DeleteFile(file)) << "deleting a missing file leaves the wanted state";

    // Cleared so that the path looked for below comes from this call and not from an earlier
    // message.
    error.clear();
    EXPECT_FALSE(DeleteFile(dir.path(), &error));
    EXPECT_NE(error.find(dir.path()), std::string::npos) << error;
    EXPECT_FALSE(ReadFile(dir.path(), &error)) << "a folder cannot be read as a file";
}

TEST(FileIO, PathJoinPutsExactlyOneSlash) {
    struct Case {
        const char* a;
        const char* b;
        const char* joined;
    };
    // Slashes where the two parts meet shrink to one, so /data// and /prefs.json give
    // /data/prefs.json. Slashes inside a part stay, as in a/b, and an empty part adds no slash,
    // which keeps a bare name relative.
    const Case cases[] = {
        {"/data", "prefs.json", "/data/prefs.json"},
        {"/data/", "prefs.json", "/data/prefs.json"},
        {"/data//", "/prefs.json", "/data/prefs.json"},
        {"/", "prefs.json", "/prefs.json"},
        {"rel", "a/b", "rel/a/b"},
        {"", "prefs.json", "prefs.json"},
        {"/data", "", "/data"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::PathJoin(c.a, c.b), c.joined) << "'" << c.a << "' + '" << c.b << "'";
}
