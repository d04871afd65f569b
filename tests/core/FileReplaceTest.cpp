// Saving when the system fails: every failing call, a full disk, a failed
// look-up, and the attributes a file carries.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace

TEST(FileReplace, EveryFailingCallLeavesTheOldFileOrSavesTheNewOne) {
    // A longer and a shorter new text (the shorter one needs the file cut).
    const std::string old = Lines(2000, "97531"), longer = Lines(3000, "744"), shorter = Lines(10, "51");
    ScratchDir dir;
    int run = 0;
    for (int way = 0; way < test::SaveWays; ++way) {
        for (int call = 0; call < static_cast<int>(sys::Call::Count); ++call) {
            for (const int nth : {1, 2}) {
                for (const std::string* bytes : {&longer, &shorter}) {
                    const std::filesystem::path folder = dir.Path() / std::to_string(run++);
                    std::filesystem::create_directory(folder);
                    const SaveCase c{static_cast<SaveWay>(way), old, *bytes, 0640};
                    const sys::Fault fault{static_cast<sys::Call>(call), nth, EIO};
                    std::string message;
                    EXPECT_EQ(CheckSave(folder, c, fault, &message), "") << "way " << way << ", " << message;
                }
            }
        }
    }
}

TEST(FileReplace, NamesTheFileAndTheCause) {
    struct Case {
        SaveWay way;
        sys::Fault fault;
        const char* message;
    };
    const Case cases[] = {
        // A look-up that fails is no "absent": the mode and the link stay.
        {SaveWay::Replace,
         {sys::Call::Stat, 1, EIO},
         "Cannot save 'old.txt': an input/output error; nothing was changed"},
        {SaveWay::ThroughLink,
         {sys::Call::Lstat, 2, EIO},
         "Cannot save 'link.txt': an input/output error; nothing was changed"},
        {SaveWay::Replace,
         {sys::Call::Pwrite, 1, ENOSPC},
         "Cannot save 'old.txt': no space left on the device; the old file is unchanged"},
        {SaveWay::NewFile,
         {sys::Call::Fsync, 1, EDQUOT},
         "Cannot save 'old.txt': the disk quota is used up; nothing was changed"},
        {SaveWay::FolderRefuses,
         {sys::Call::Fallocate, 1, ENOSPC},
         "Cannot save 'old.txt': no space left on the device; the old file is unchanged"},
        {SaveWay::FolderRefuses,
         {sys::Call::Fallocate, 1, EOPNOTSUPP},
         "Cannot save 'old.txt': the file system cannot reserve room for writing the file in place; the old file is "
         "unchanged"},
        {SaveWay::UserAttribute,
         {sys::Call::Ftruncate, 1, EIO},
         "Cannot save 'old.txt': an input/output error; the old file is unchanged"},
        {SaveWay::StickyFolder,
         {sys::Call::Close, 2, EIO},
         "Cannot save 'old.txt': an input/output error; the old file is unchanged"},
    };
    ScratchDir dir;
    int run = 0;
    for (const Case& c : cases) {
        const std::filesystem::path folder = dir.Path() / std::to_string(run++);
        std::filesystem::create_directory(folder);
        std::string message;
        EXPECT_EQ(CheckSave(folder, {c.way, Lines(100, "531"), Lines(20, "441"), 0640}, c.fault, &message), "");
        EXPECT_EQ(message, c.message) << sys::CallName(c.fault.call);
    }
}

TEST(FileReplace, FullDiskWhileWritingInPlaceKeepsTheOldFile) {
    ScratchDir dir;
    const std::filesystem::path disk = dir.Path() / "disk";
    std::filesystem::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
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
    // Room made: the same save in place succeeds.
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
