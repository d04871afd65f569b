// What a save must leave behind when one of its system calls fails: shared by
// the core tests and the save path's fuzz target.
#pragma once

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "files/FileReplace.h"
#include "files/SystemCalls.h"
#include "notation/Notation.h"

namespace dcd::test {

// How the file to save is reached.
enum class SaveWay {
    NewFile,        // no file yet
    Replace,        // a file, replaced through a temporary file
    ThroughLink,    // a symbolic link to a file
    UserAttribute,  // a file with a user attribute: written in place
    FolderRefuses,  // the folder refuses new files (injected): written in place
    StickyFolder,   // the rename over the file is refused (injected): written in place
};
inline constexpr int SaveWays = 6;

struct SaveCase {
    SaveWay way = SaveWay::Replace;
    std::string oldBytes;
    std::string newBytes;
    mode_t mode = 0640;
};

inline std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::set<std::string> NamesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// The system calls whose failure (with a cause other than an interruption,
// which reading and writing retry) must fail the save. The others may be
// gone round: a failed change of owner, a folder refusing new files, an
// unreadable attribute list.
inline bool MustFail(sys::Call call, int error) {
    using sys::Call;
    switch (call) {
        case Call::Read:
        case Call::Pwrite:
            return error != EINTR;
        case Call::Lstat:
        case Call::Stat:
        case Call::Fstat:
        case Call::Readlink:
        case Call::Fallocate:
        case Call::Ftruncate:
        case Call::Fsync:
        case Call::Fchmod:
            return true;
        default:
            return false;
    }
}

// Sets `c` up in the empty folder `folder`, saves its new bytes with `fault`
// injected, and says what is wrong with what the save left ("" when nothing):
// after a failed save the old file's bytes, mode and link are unchanged and no
// other file is left; after a save that reports success the file holds the new
// bytes with the old mode, through the same link. `message` receives the
// save's error message, or "" on success.
inline std::string CheckSave(const std::filesystem::path& folder, const SaveCase& c, const sys::Fault& fault,
                             std::string* message = nullptr) {
    const std::filesystem::path file = folder / "old.txt", link = folder / "link.txt";
    const bool exists = c.way != SaveWay::NewFile;
    if (exists) {
        std::ofstream(file, std::ios::binary) << c.oldBytes;
        if (::chmod(file.c_str(), c.mode) != 0) return "cannot set up the mode";
    }
    if (c.way == SaveWay::ThroughLink) std::filesystem::create_symlink("old.txt", link);
    if (c.way == SaveWay::UserAttribute && ::setxattr(file.c_str(), "user.note", "kept", 4, 0) != 0)
        return "cannot set up a user attribute";
    const std::set<std::string> before = NamesIn(folder);
    const std::filesystem::path saved = c.way == SaveWay::ThroughLink ? link : file;

    sys::ClearFaults();
    if (c.way == SaveWay::FolderRefuses) sys::InjectFault({sys::Call::OpenAt, 1, EACCES});
    if (c.way == SaveWay::StickyFolder) sys::InjectFault({sys::Call::RenameAt, 1, EPERM});
    sys::InjectFault(fault);
    std::string error;
    try {
        ReplaceFile(saved.string(), c.newBytes);
    } catch (const Error& e) {
        error = e.what();
    }
    const bool met = sys::FaultsMet();
    sys::ClearFaults();
    if (message != nullptr) *message = error;

    std::string wrong;
    const auto expect = [&](bool ok, const std::string& what) {
        if (!ok && wrong.empty()) wrong = what;
    };
    const std::string name = std::string(sys::CallName(fault.call)) + " #" + std::to_string(fault.nth) + ": ";
    // A temporary file stays only when removing it failed.
    std::set<std::string> after = NamesIn(folder);
    if (fault.call == sys::Call::UnlinkAt)
        std::erase_if(after, [](const std::string& n) { return n.starts_with(".~dcd"); });
    expect(after == before || (!exists && error.empty() && after == std::set<std::string>{"old.txt"}),
           name + "files left behind or missing");
    if (c.way == SaveWay::ThroughLink) expect(std::filesystem::is_symlink(link), name + "the link is gone");
    struct stat st {};
    const bool present = ::stat(file.c_str(), &st) == 0;
    if (!error.empty()) {
        expect(present == exists, name + "the failed save made or removed the file");
        if (exists && present) {
            expect(FileBytes(file) == c.oldBytes, name + "the failed save changed the old bytes");
            expect((st.st_mode & 07777) == c.mode, name + "the failed save changed the mode");
        }
    } else {
        expect(present && FileBytes(file) == c.newBytes, name + "the save reported success without the new bytes");
        if (exists) expect((st.st_mode & 07777) == c.mode, name + "the save changed the mode");
        expect(!(met && MustFail(fault.call, fault.error)), name + "the failure was not reported");
    }
    // A file system that answers "not supported" for the attribute list has
    // none to keep: only an injected answer can say so here.
    const bool noAttributes = fault.call == sys::Call::Listxattr && fault.error == EOPNOTSUPP && met;
    if (c.way == SaveWay::UserAttribute && present && !noAttributes) {
        char value[8] = {};
        expect(::getxattr(file.c_str(), "user.note", value, sizeof value) == 4 && std::string(value, 4) == "kept",
               name + "the user attribute was lost");
    }
    return wrong;
}

}  // namespace dcd::test
