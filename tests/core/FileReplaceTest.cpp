// Saving when the system fails: every failing call and every pair of them,
// the messages, the owner, a full disk, and the attributes a file carries.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "files/FileReplace.h"
#include "files/SystemCalls.h"
#include "tests/core/RoutineTestSupport.h"
#include "tests/support/SaveOracle.h"

using namespace dcd;
using dcd::test::CheckSave;
using dcd::test::MessageOf;
using dcd::test::ReadBytes;
using dcd::test::SaveCase;
using dcd::test::SaveWay;
using dcd::test::ScratchDir;
using dcd::test::WriteBytes;

namespace {

std::string Lines(int count, const std::string& line) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line + "\r\n";
    return text;
}

// A folder in memory where there is one: these tests save thousands of
// times, and every save syncs its file.
std::string FastBase() {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/"
                                                                                            : ::testing::TempDir();
}

// Runs CheckSave in a fresh folder under `dir`, removed afterwards.
std::string CheckIn(const std::filesystem::path& dir, const SaveCase& c, const std::vector<sys::Fault>& faults,
                    std::string* message = nullptr, std::vector<sys::Call>* calls = nullptr) {
    static int run = 0;
    const std::filesystem::path folder = dir / std::to_string(run++);
    std::filesystem::create_directory(folder);
    std::string wrong = CheckSave(folder, c, faults, message, calls);
    std::filesystem::remove_all(folder);
    return wrong;
}

std::string Describe(const SaveCase& c, const std::vector<sys::Fault>& faults, const std::string& message) {
    std::string text = "way " + std::to_string(static_cast<int>(c.way)) + ", new bytes " +
                       std::to_string(c.newBytes.size()) + ", faults";
    for (const sys::Fault& f : faults)
        text += " " + std::string(sys::CallName(f.call)) + " #" + std::to_string(f.nth) + " (" +
                std::strerror(f.error) + ")";
    return text + ": " + message;
}

// Every way a file is reached, with a longer and a shorter new text (the
// shorter one needs the file cut).
std::vector<SaveCase> EveryWay() {
    const std::string old = Lines(2000, "97531"), longer = Lines(3000, "744"), shorter = Lines(10, "51");
    std::vector<SaveCase> cases;
    for (int way = 0; way < test::SaveWays; ++way)
        for (const std::string* bytes : {&longer, &shorter})
            cases.push_back({static_cast<SaveWay>(way), old, *bytes, 0640});
    return cases;
}

// The message with the numbers of every temporary name (".~dcd4242-7.")
// shown as ".~dcdPID-N.".
std::string WithoutTemporaryNumbers(std::string message) {
    const auto digits = [&](size_t at) {
        while (at < message.size() && std::isdigit(static_cast<unsigned char>(message[at])) != 0) ++at;
        return at;
    };
    for (size_t at = message.find(".~dcd"); at != std::string::npos; at = message.find(".~dcd", at + 1)) {
        const size_t pid = at + 5, dash = digits(pid), end = dash < message.size() ? digits(dash + 1) : dash;
        if (dash == pid || dash >= message.size() || message[dash] != '-' || end == dash + 1 || end >= message.size() ||
            message[end] != '.')
            continue;
        message.replace(pid, end - pid, "PID-N");
    }
    return message;
}

}  // namespace

// The calls are those a save makes, found by making it: each one fails in
// turn, with each cause that takes a save another way.
TEST(FileReplace, EveryFailingCallLeavesTheOldFileOrSavesTheNewOne) {
    ScratchDir dir(FastBase());
    for (const SaveCase& c : EveryWay()) {
        std::vector<sys::Call> calls;
        std::string message;
        ASSERT_EQ(CheckIn(dir.Path(), c, {}, &message, &calls), "") << Describe(c, {}, message);
        ASSERT_EQ(message, "");
        for (size_t at = 0; at < calls.size(); ++at) {
            for (const int error : {EIO, ENOSPC, EPERM, EACCES, EINTR, EOPNOTSUPP}) {
                const std::vector<sys::Fault> faults{{calls[at], test::NthAt(calls, at), error}};
                EXPECT_EQ(CheckIn(dir.Path(), c, faults, &message), "") << Describe(c, faults, message);
            }
        }
    }
}

// Two failures in one save: one of the calls fails, then any later call of
// that save fails too (a disk going bad: the write fails and so does putting
// the old bytes back).
TEST(FileReplace, EveryPairOfFailingCallsIsReportedAsItLeftTheFile) {
    ScratchDir dir(FastBase());
    for (const SaveCase& c : EveryWay()) {
        std::vector<sys::Call> calls;
        ASSERT_EQ(CheckIn(dir.Path(), c, {}, nullptr, &calls), "");
        for (size_t first = 0; first < calls.size(); ++first) {
            for (const int error : {EIO, EPERM}) {
                const sys::Fault one{calls[first], test::NthAt(calls, first), error};
                std::vector<sys::Call> after;
                std::string message;
                ASSERT_EQ(CheckIn(dir.Path(), c, {one}, &message, &after), "") << Describe(c, {one}, message);
                for (size_t second = first + 1; second < after.size(); ++second) {
                    const std::vector<sys::Fault> faults{one, {after[second], test::NthAt(after, second), EIO}};
                    EXPECT_EQ(CheckIn(dir.Path(), c, faults, &message), "") << Describe(c, faults, message);
                }
            }
        }
    }
}

TEST(FileReplace, NamesTheFileTheCauseAndWhatWasLeft) {
    using sys::Call;
    struct Case {
        SaveWay way;
        std::vector<sys::Fault> faults;
        const char* message;  // DIR: the folder; TMP: RecoveryFolder; PID-N: a temporary name
    };
    const Case cases[] = {
        // A look-up that fails is no "absent": the mode and the link stay.
        {SaveWay::Replace, {{Call::Stat, 1, EIO}}, "Cannot save 'old.txt': an input/output error; nothing was changed"},
        {SaveWay::ThroughLink,
         {{Call::Lstat, 2, EIO}},
         "Cannot save 'link.txt': an input/output error; nothing was changed"},
        {SaveWay::Replace,
         {{Call::Pwrite, 1, ENOSPC}},
         "Cannot save 'old.txt': no space left on the device; the old file is unchanged"},
        {SaveWay::NewFile,
         {{Call::Fsync, 1, EDQUOT}},
         "Cannot save 'old.txt': the disk quota is used up; nothing was changed"},
        {SaveWay::FolderRefuses,
         {{Call::Fallocate, 1, ENOSPC}},
         "Cannot save 'old.txt': no space left on the device; the old file is unchanged"},
        {SaveWay::FolderRefuses,
         {{Call::Fallocate, 1, EOPNOTSUPP}},
         "Cannot save 'old.txt': the file system cannot reserve room for writing the file in place; the old file is "
         "unchanged"},
        {SaveWay::UserAttribute,
         {{Call::Ftruncate, 1, EIO}},
         "Cannot save 'old.txt': an input/output error; the old file is unchanged"},
        // The temporary file's close, the copy's close, the file's own.
        {SaveWay::StickyFolder,
         {{Call::Close, 1, EIO}},
         "Cannot save 'old.txt': an input/output error; the old file is unchanged"},
        {SaveWay::StickyFolder,
         {{Call::Close, 2, EIO}},
         "Cannot save 'old.txt': an input/output error; the old file is unchanged"},
        {SaveWay::StickyFolder,
         {{Call::Close, 3, EIO}},
         "Cannot save 'old.txt': an input/output error; the old file is unchanged"},
        // The copy of the old bytes cannot be written: nothing is overwritten.
        {SaveWay::UserAttribute,
         {{Call::Pwrite, 1, EIO}},
         "Cannot save 'old.txt': an input/output error; the old file is unchanged"},
        // Putting the old bytes back fails: the copy stays, beside the file
        // or, when the folder refuses new files, in the recovery folder.
        {SaveWay::UserAttribute,
         {{Call::Ftruncate, 1, EIO}, {Call::Pwrite, 3, EIO}},
         "Cannot save 'old.txt': an input/output error; putting the old bytes back failed too, so the file is "
         "damaged; its old bytes are kept in 'DIR/.~dcdPID-N.old'"},
        {SaveWay::FolderRefuses,
         {{Call::Fsync, 2, EIO}, {Call::Fsync, 3, EIO}},
         "Cannot save 'old.txt': an input/output error; putting the old bytes back failed too, so the file is "
         "damaged; its old bytes are kept in 'TMP/.~dcdPID-N.old'"},
        {SaveWay::StickyFolder,
         {{Call::Close, 3, ENOSPC}, {Call::Open, 3, EIO}},
         "Cannot save 'old.txt': no space left on the device; putting the old bytes back failed too, so the file is "
         "damaged; its old bytes are kept in 'DIR/.~dcdPID-N.old'"},
        // The new bytes are in, but the copy of the old ones stays.
        {SaveWay::UserAttribute,
         {{Call::UnlinkAt, 1, EIO}, {Call::UnlinkAt, 2, EBUSY}},
         "Saved 'old.txt', but the copy of its old bytes 'DIR/.~dcdPID-N.old' could not be removed: device or "
         "resource busy"},
        // Only a refusal leaves the owner as it was; any other failure to set
        // it fails the save.
        {SaveWay::Replace,
         {{Call::Fchown, 1, EIO}},
         "Cannot save 'old.txt': an input/output error; the old file is unchanged"},
        {SaveWay::Replace,
         {{Call::Fchown, 1, EDQUOT}},
         "Cannot save 'old.txt': the disk quota is used up; the old file is unchanged"},
        {SaveWay::Replace,
         {{Call::Fchown, 1, EPERM}, {Call::Fchown, 2, ENOSPC}},
         "Cannot save 'old.txt': no space left on the device; the old file is unchanged"},
        {SaveWay::Replace, {{Call::Fchown, 1, EPERM}, {Call::Fchown, 2, EPERM}}, ""},
        // A temporary file that stays after a second try is named.
        {SaveWay::StickyFolder,
         {{Call::UnlinkAt, 1, EIO}, {Call::UnlinkAt, 2, EIO}},
         "Cannot save 'old.txt': its folder refused to replace it; the old file is unchanged; the temporary file "
         "'DIR/.~dcdPID-N.tmp' could not be removed: an input/output error"},
        {SaveWay::StickyFolder, {{Call::UnlinkAt, 1, EIO}}, ""},
        {SaveWay::Replace,
         {{Call::Pwrite, 1, EIO}, {Call::UnlinkAt, 1, EBUSY}, {Call::UnlinkAt, 2, EBUSY}},
         "Cannot save 'old.txt': an input/output error; the old file is unchanged; the temporary file "
         "'DIR/.~dcdPID-N.tmp' could not be removed: device or resource busy"},
        {SaveWay::NewFile,
         {{Call::Pwrite, 1, ENOSPC}, {Call::UnlinkAt, 1, EIO}, {Call::UnlinkAt, 2, EIO}},
         "Cannot save 'old.txt': no space left on the device; no file was made; the temporary file "
         "'DIR/.~dcdPID-N.tmp' could not be removed: an input/output error"},
        // A refusal gives the system's reason.
        {SaveWay::Replace, {{Call::Access, 1, EACCES}}, "Cannot create file DIR/old.txt: Permission denied"},
        {SaveWay::Replace, {{Call::Access, 1, EROFS}}, "Cannot create file DIR/old.txt: Read-only file system"},
        {SaveWay::Replace, {{Call::Open, 1, ENOENT}}, "Cannot create file DIR/old.txt: No such file or directory"},
        {SaveWay::NewFile, {{Call::OpenAt, 1, EACCES}}, "Cannot create file DIR/old.txt: Permission denied"},
        {SaveWay::Replace, {{Call::RenameAt, 1, EBUSY}}, "Cannot create file DIR/old.txt: Device or resource busy"},
        {SaveWay::Replace,
         {{Call::RenameAt, 1, EXDEV}, {Call::UnlinkAt, 1, EIO}, {Call::UnlinkAt, 2, EIO}},
         "Cannot create file DIR/old.txt: Invalid cross-device link; the temporary file 'DIR/.~dcdPID-N.tmp' could "
         "not be removed: an input/output error"},
        {SaveWay::ThroughLink, {{Call::Readlink, 1, EIO}}, "Cannot create file DIR/link.txt: Input/output error"},
        {SaveWay::UserAttribute, {{Call::Open, 1, EACCES}}, "Cannot create file DIR/old.txt: Permission denied"},
    };
    ScratchDir dir;
    int run = 0;
    for (const Case& c : cases) {
        const std::filesystem::path folder = dir.Path() / std::to_string(run++);
        std::filesystem::create_directory(folder);
        std::string message;
        const SaveCase save{c.way, Lines(100, "531"), Lines(20, "441"), 0640};
        EXPECT_EQ(CheckSave(folder, save, c.faults, &message), "") << Describe(save, c.faults, message);
        std::string shown = WithoutTemporaryNumbers(message);
        for (const auto& [from, to] : {std::pair{folder.string(), "DIR"}, std::pair{RecoveryFolder(), "TMP"}})
            for (size_t at; (at = shown.find(from)) != std::string::npos;) shown.replace(at, from.size(), to);
        EXPECT_EQ(shown, c.message) << Describe(save, c.faults, message);
    }
}

// Root saving another user's file: the owner stays, but where setting it is
// refused; any other failure to set it keeps the old file.
TEST(FileReplace, KeepsTheOwnerOrFailsTheSave) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    using sys::Call;
    struct Case {
        std::vector<sys::Fault> faults;
        bool saved;
        uid_t owner;
        gid_t group;
    };
    const Case cases[] = {
        {{}, true, 65534, 65534},
        {{{Call::Fchown, 1, EPERM}}, true, 0, 65534},
        {{{Call::Fchown, 1, EPERM}, {Call::Fchown, 2, EPERM}}, true, 0, 0},
        {{{Call::Fchown, 1, EIO}}, false, 65534, 65534},
        {{{Call::Fchown, 1, ENOSPC}}, false, 65534, 65534},
        {{{Call::Fchown, 1, EPERM}, {Call::Fchown, 2, EDQUOT}}, false, 65534, 65534},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.File("theirs.txt");
        WriteBytes(path, "531\r\n");
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
        for (const sys::Fault& f : c.faults) sys::InjectFault(f);
        const std::string message = MessageOf([&] { ReplaceFile(path, "441\r\n"); });
        sys::ClearFaults();
        EXPECT_EQ(message == "(no error)", c.saved) << message;
        EXPECT_EQ(ReadBytes(path), c.saved ? "441\r\n" : "531\r\n");
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.owner) << message;
        EXPECT_EQ(st.st_gid, c.group) << message;
        EXPECT_EQ(st.st_mode & 07777, 0664u);
        EXPECT_EQ(test::FilesIn(dir.Path()), 1u);
    }
}

TEST(FileReplace, FullDiskWhileWritingInPlaceKeepsTheOldFile) {
    ScratchDir dir;
    const std::filesystem::path disk = dir.Path() / "disk";
    std::filesystem::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=128k") != 0)
        GTEST_SKIP() << "no tmpfs may be mounted here; the injected failures stand for a full disk";
    const std::string path = (disk / "old.gif").string(), old(20000, 'o');
    WriteBytes(path, old);
    // Fill what is left.
    {
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        for (int i = 0; i < 64 && filler; ++i) filler.write(block.data(), block.size()) << std::flush;
    }
    const std::string picture(50000, 'n');
    const std::string expected = "Cannot save 'old.gif': no space left on the device; the old file is unchanged";
    // Through a temporary file, then in place (the folder refusing new files).
    EXPECT_EQ(MessageOf([&] { ReplaceFile(path, picture); }), expected);
    EXPECT_TRUE(ReadBytes(path) == old);
    EXPECT_EQ(test::FilesIn(disk), 2u);
    sys::InjectFault({sys::Call::OpenAt, 1, EACCES});
    EXPECT_EQ(MessageOf([&] { ReplaceFile(path, picture); }), expected);
    sys::ClearFaults();
    EXPECT_TRUE(ReadBytes(path) == old);
    // Room made (for the new bytes and a copy of the old ones): the same
    // save in place succeeds.
    std::filesystem::remove(disk / "filler");
    sys::InjectFault({sys::Call::OpenAt, 1, EACCES});
    EXPECT_EQ(MessageOf([&] { ReplaceFile(path, picture); }), "(no error)");
    sys::ClearFaults();
    EXPECT_TRUE(ReadBytes(path) == picture);
    ::umount(disk.c_str());
}

TEST(FileReplace, KeepsTheAccessControlListAndUserAttributes) {
    ScratchDir dir;
    const std::string path = dir.File("shared.txt");
    WriteBytes(path, "531\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    // Read for the user nobody besides the owner's group: version 2, then
    // (tag, permissions, id) for owner, nobody, group, mask and others.
    struct Entry {
        uint16_t tag, perm;
        uint32_t id;
    };
    const uint32_t none = 0xFFFFFFFF;
    const Entry entries[] = {{0x01, 6, none}, {0x02, 4, 65534}, {0x04, 4, none}, {0x10, 4, none}, {0x20, 0, none}};
    std::string acl("\x02\0\0\0", 4);
    acl.append(reinterpret_cast<const char*>(entries), sizeof entries);
    if (::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "this file system keeps no access control lists";
    ASSERT_EQ(::setxattr(path.c_str(), "user.origin", "desk", 4, 0), 0);

    ReplaceFile(path, "97531\r\n");
    EXPECT_EQ(ReadBytes(path), "97531\r\n");
    std::string kept(acl.size(), '\0');
    EXPECT_EQ(::getxattr(path.c_str(), "system.posix_acl_access", kept.data(), kept.size()),
              static_cast<ssize_t>(acl.size()));
    EXPECT_EQ(kept, acl);
    char origin[4] = {};
    EXPECT_EQ(::getxattr(path.c_str(), "user.origin", origin, sizeof origin), 4);
    EXPECT_EQ(std::string(origin, 4), "desk");
    EXPECT_EQ(test::FilesIn(dir.Path()), 1u);
}
