#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/ListFiles.h"
#include "files/SystemCalls.h"
#include "notation/Notation.h"
#include "tests/core/RoutineTestSupport.h"

using namespace dcd;
using dcd::test::FilesIn;
using dcd::test::MessageOf;
using dcd::test::ReadBytes;
using dcd::test::ScratchDir;
using dcd::test::WriteBytes;
using Lines = std::vector<std::string>;

namespace {

// Runs in a child process: files may not grow past `limit` bytes, and a long
// list is written. Ends the process with 0 when the write failed as expected.
void WriteUnderSizeLimit(const std::string& path, rlim_t limit) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit size{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &size);
    const std::string message = MessageOf([&] { WriteLinesFile(path, Lines(100, "97531")); });
    std::fprintf(stderr, "%s\n", message.c_str());
    std::_Exit(message == "Cannot save '" + std::filesystem::path(path).filename().string() +
                              "': the file would be larger than allowed; the old file is unchanged"
                   ? 0
                   : 1);
}

// Runs in a child process: with no umask and no room for a single byte, the
// first write of a save kills the process.
void SaveKilledAtFirstWrite(const std::string& path) {
    ::umask(0);
    const rlimit size{0, 0};
    ::setrlimit(RLIMIT_FSIZE, &size);
    WriteLinesFile(path, {"97531"});
}

// Runs in a child process: saves one line as the user nobody when the tests
// run as root (root may write into any folder), and ends with 0 when the
// save's message (or "(no error)") is the one expected.
void SaveAsAnOrdinaryUser(const std::string& path, const std::string& line, const std::string& expected) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(2);
    const std::string message = MessageOf([&] { WriteLinesFile(path, {line}); });
    std::fprintf(stderr, "%s\n", message.c_str());
    std::_Exit(message == expected ? 0 : 1);
}

}  // namespace

TEST(ListFiles, SaveNameRule) {
    const std::pair<std::string, std::string> cases[] = {
        {"routine", "routine.txt"},
        {"routine.txt", "routine.txt"},
        {"my.routine", "my.routine.txt"},
        {"a.jpeg", "a.jpeg.txt"},
        {"a.b", "a.b.txt"},
        {"tricks.dat", "tricks.dat"},
        {"patterns.csv", "patterns.csv"},
        {"/tmp/x.d/list", "/tmp/x.d/list.txt"},
        {"", ".txt"},
        {".txt", ".txt"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(ApplySaveNameRule(name), expected) << name;
}

TEST(ListFiles, ReadingRules) {
    const std::pair<std::string, Lines> cases[] = {
        {"531\n\n51", {"531", "", "51"}},
        {"531\r\n97531\r\n51\r\n", {"531", "97531", "51"}},  // no extra empty entry
        {"531\r51\r", {"531", "51"}},
        {"531\n\r51", {"531", "", "51"}},  // LF CR: two line ends
        {"531\r\r\n51", {"531", "", "51"}},
        {"", {}},
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
        {std::string("531\n5\0"
                     "1\n441",
                     11),
         {"531", "5"}},  // NUL ends the text
        {std::string("\0"
                     "531",
                     4),
         {}},
        {" 531 \t\n", {" 531 \t"}},  // nothing trimmed
        {"531 \xAB\r\n\xff\x80", {"531 \xAB", "\xff\x80"}},
    };
    for (const auto& [bytes, expected] : cases) EXPECT_EQ(SplitLines(bytes), expected);
    // The command line keeps a NUL in its line, so that the line is refused
    // by name instead of the rest of the text being passed over.
    const std::string withNul(
        "531\n5\0"
        "1\r\n441",
        12);
    EXPECT_EQ(SplitLines(withNul, NulByte::InLine), (std::vector<std::string>{"531",
                                                                              std::string("5\0"
                                                                                          "1",
                                                                                          3),
                                                                              "441"}));
}

TEST(ListFiles, WriteThenReadRoundTrip) {
    ScratchDir dir;
    const std::string path = dir.File("list.txt");
    const Lines lines = {"720", "630", "612", "603", "531", "522", "504", "441"};
    WriteLinesFile(path, lines);
    EXPECT_EQ(ReadBytes(path).size(), 40u);
    EXPECT_EQ(ReadBytes(path).substr(0, 10), "720\r\n630\r\n");
    EXPECT_EQ(ReadLinesFile(path), lines);

    // Overwriting replaces the whole file and keeps its permissions.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    WriteLinesFile(path, {"5", "", "\xAB"});
    EXPECT_EQ(ReadBytes(path), "5\r\n\r\n\xAB\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(FilesIn(dir.Path()), 1u);  // no temporary file left behind

    WriteLinesFile(path, {});
    EXPECT_EQ(ReadBytes(path), "");
}

TEST(ListFiles, CannotCreateLeavesNothingBehind) {
    ScratchDir dir;
    const std::string inMissing = dir.File("no/such/folder/list.txt");
    EXPECT_EQ(MessageOf([&] { WriteLinesFile(inMissing, {"531"}); }),
              "Cannot create file " + inMissing + ": No such file or directory");

    // A folder in the target's place is not replaced.
    std::filesystem::create_directory(dir.File("taken.txt"));
    EXPECT_EQ(MessageOf([&] { WriteLinesFile(dir.File("taken.txt"), {"531"}); }),
              "Cannot create file " + dir.File("taken.txt") + ": Is a directory");
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("taken.txt")));
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

TEST(ListFiles, WriteFailingPartWayKeepsTheExistingFile) {
    ScratchDir dir;
    const std::string path = dir.File("routine.txt");
    WriteBytes(path, "531\r\n441\r\n");
    EXPECT_EXIT(WriteUnderSizeLimit(path, 64), ::testing::ExitedWithCode(0), "the file would be larger than allowed");
    EXPECT_EQ(ReadBytes(path), "531\r\n441\r\n");
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

TEST(ListFiles, SavesThroughSymbolicLinksToTheFilesTheyName) {
    ScratchDir dir;
    const auto file = [&](const char* name) { return dir.File(name); };
    WriteBytes(file("real.txt"), "531\r\n");
    std::filesystem::create_directory(file("sub"));
    // A relative link, a link to that link from another folder, and a link
    // to a file that is not there yet.
    std::filesystem::create_symlink("real.txt", file("link.txt"));
    std::filesystem::create_symlink("../link.txt", file("sub/chain.txt"));
    std::filesystem::create_symlink(file("made.txt"), file("new.txt"));

    WriteLinesFile(file("link.txt"), {"441"});
    EXPECT_EQ(ReadBytes(file("real.txt")), "441\r\n");
    WriteLinesFile(file("sub/chain.txt"), {"51"});
    EXPECT_EQ(ReadBytes(file("real.txt")), "51\r\n");
    WriteLinesFile(file("new.txt"), {"3"});
    EXPECT_EQ(ReadBytes(file("made.txt")), "3\r\n");
    for (const char* link : {"link.txt", "sub/chain.txt", "new.txt"})
        EXPECT_TRUE(std::filesystem::is_symlink(file(link))) << link;
    EXPECT_EQ(FilesIn(dir.Path()), 5u);  // no temporary file left behind

    // A loop of links is refused, and left as it was.
    std::filesystem::create_symlink("loop-b", file("loop-a"));
    std::filesystem::create_symlink("loop-a", file("loop-b"));
    EXPECT_EQ(MessageOf([&] { WriteLinesFile(file("loop-a"), {"3"}); }),
              "Cannot create file " + file("loop-a") + ": Too many levels of symbolic links");
    EXPECT_TRUE(std::filesystem::is_symlink(file("loop-a")));
}

TEST(ListFiles, SavesALongLegalName) {
    ScratchDir dir;
    // 250 characters: the longest names leave no room for a temporary name
    // made by adding to them.
    const std::string path = dir.File(std::string(246, 'r') + ".txt");
    WriteLinesFile(path, {"531"});
    WriteLinesFile(path, {"97531", "51"});
    EXPECT_EQ(ReadBytes(path), "97531\r\n51\r\n");
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

TEST(ListFiles, SaveKeepsTheOwnerAndGivesTheTemporaryFileTheFinalMode) {
    ScratchDir dir;
    const std::string path = dir.File("routine.txt");
    WriteBytes(path, "531\r\n441\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    // The process is killed by the size limit at its first write: the
    // temporary file stays behind as it was while being written.
    EXPECT_EXIT(SaveKilledAtFirstWrite(path), ::testing::KilledBySignal(SIGXFSZ), "");
    EXPECT_EQ(ReadBytes(path), "531\r\n441\r\n");
    ASSERT_EQ(FilesIn(dir.Path()), 2u);
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        if (entry.path() == path) continue;
        struct stat st {};
        ASSERT_EQ(::stat(entry.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u) << entry.path();
        EXPECT_LE(entry.path().filename().string().size(), 32u) << entry.path();
    }

    // The owner (only root may give a file away).
    if (::geteuid() != 0) GTEST_SKIP() << "keeping another user's ownership needs root";
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    WriteLinesFile(path, {"3"});
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadBytes(path), "3\r\n");
}

TEST(ListFiles, ReadOnlyFolderWithAWritableFileIsWrittenInPlace) {
    ScratchDir dir;
    const std::string folder = dir.File("read-only");
    const std::string path = folder + "/list.txt";
    std::filesystem::create_directory(folder);
    WriteBytes(path, "97531\r\n97531\r\n");
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    // Root writes into any folder: the save runs as an ordinary user then.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
        ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    EXPECT_EXIT(SaveAsAnOrdinaryUser(path, "531", "(no error)"), ::testing::ExitedWithCode(0), "no error");
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(ReadBytes(path), "531\r\n");  // the longer old text is cut
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(FilesIn(folder), 1u);

    // A file that may not be written either is refused, unchanged.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    EXPECT_EXIT(SaveAsAnOrdinaryUser(path, "3", "Cannot create file " + path + ": Permission denied"),
                ::testing::ExitedWithCode(0), "Cannot create file");
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(ReadBytes(path), "531\r\n");
}

TEST(ListFiles, OpenFailures) {
    ScratchDir dir;
    const std::string missing = dir.File("missing.txt");
    EXPECT_EQ(MessageOf([&] { ReadLinesFile(missing); }),
              "Cannot open file " + missing + ": No such file or directory");
    // A control byte in the name is shown visibly.
    EXPECT_EQ(MessageOf([&] { ReadLinesFile(dir.File("bad\x1B[2Jname")); }),
              "Cannot open file " + dir.File("bad\\x1B[2Jname") + ": No such file or directory");
}

// Each failure to open says why, in the system's words.
TEST(ListFiles, OpenFailuresGiveTheReason) {
    ScratchDir dir;
    WriteBytes(dir.File("list.txt"), "531\r\n");
    std::filesystem::create_symlink("loop-b", dir.File("loop-a"));
    std::filesystem::create_symlink("loop-a", dir.File("loop-b"));
    struct Case {
        std::string path;
        sys::Fault fault;  // nth 0: none
        const char* reason;
    };
    const Case cases[] = {
        {dir.File("list.txt/inside"), {sys::Call::Open, 0, 0}, "Not a directory"},
        {dir.File("loop-a"), {sys::Call::Open, 0, 0}, "Too many levels of symbolic links"},
        {dir.File(std::string(300, 'n')), {sys::Call::Open, 0, 0}, "File name too long"},
        {dir.File("list.txt"), {sys::Call::Open, 1, EACCES}, "Permission denied"},
        {dir.File("list.txt"), {sys::Call::Fstat, 1, EIO}, "Input/output error"},
    };
    for (const Case& c : cases) {
        if (c.fault.nth > 0) sys::InjectFault(c.fault);
        EXPECT_EQ(MessageOf([&] { ReadLinesFile(c.path); }), "Cannot open file " + c.path + ": " + c.reason);
        sys::ClearFaults();
    }
    EXPECT_EQ(ReadLinesFile(dir.File("list.txt")), Lines{"531"});
}

TEST(ListFiles, ReadingRefusesWhatIsNoFileAndFilesOverTheLimit) {
    ScratchDir dir;
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO without a writer, or a device that never ends, would hang the
    // reader: the alarm ends the test instead of waiting for ever.
    ::alarm(30);
    const std::string notRegular = ": it is not a regular file";
    for (const std::string& path : {dir.Path().string(), fifo, std::string("/dev/zero")})
        EXPECT_EQ(MessageOf([&] { ReadLinesFile(path); }), "Cannot open file " + path + notRegular);

    // Up to the limit a file is read; one byte more is refused.
    const std::string atLimit = dir.File("at-limit.txt");
    WriteBytes(atLimit, "531\r\n");
    std::filesystem::resize_file(atLimit, MaxLinesFileBytes);  // the rest is NULs
    EXPECT_EQ(ReadLinesFile(atLimit), Lines{"531"});
    std::filesystem::resize_file(atLimit, MaxLinesFileBytes + 1);
    EXPECT_EQ(MessageOf([&] { ReadLinesFile(atLimit); }), "Cannot open file " + atLimit + ": it is larger than 16 MiB");
    ::alarm(0);
}
