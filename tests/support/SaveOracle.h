// What a save must leave behind when some of its system calls fail: shared
// by the core tests and the save path's fuzz target.
#pragma once

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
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
    OtherOwner,     // another user's file (when the tests run as root), replaced
};
inline constexpr int SaveWays = 7;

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

// The names this process's saves may leave in the recovery folder.
inline std::set<std::string> OwnCopiesIn(const std::filesystem::path& folder) {
    std::set<std::string> names = NamesIn(folder);
    const std::string own = ".~dcd" + std::to_string(::getpid()) + "-";
    std::erase_if(names, [&](const std::string& n) { return !n.starts_with(own); });
    return names;
}

// The system calls whose failure (with a cause other than an interruption,
// which reading and writing retry) must fail the save. The others may be
// gone round: a refused change of owner, a folder refusing new files or the
// rename, an unreadable attribute list, a removal tried again, the close of
// the folder.
inline bool MustFail(sys::Call call, int error) {
    using sys::Call;
    switch (call) {
        case Call::Read:
        case Call::Pwrite:
            return error != EINTR;
        case Call::Fchown:
            return error != EPERM;
        case Call::Lstat:
        case Call::Stat:
        case Call::Fstat:
        case Call::Readlink:
        case Call::Open:
        case Call::Fallocate:
        case Call::Ftruncate:
        case Call::Fsync:
        case Call::Fchmod:
        case Call::Access:
            return true;
        default:
            return false;
    }
}

// True when the fault was met in a run that made the calls `log`.
inline bool Met(const sys::Fault& fault, const std::vector<sys::Call>& log) {
    return std::count(log.begin(), log.end(), fault.call) >= fault.nth;
}

// The `nth` a fault needs to fail the call at `position` of `log`.
inline int NthAt(const std::vector<sys::Call>& log, size_t position) {
    return static_cast<int>(
        std::count(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(position) + 1, log[position]));
}

// The path a message quotes after `lead` ("" when it quotes none).
inline std::string QuotedAfter(const std::string& message, std::string_view lead) {
    const size_t at = message.find(lead);
    if (at == std::string::npos) return {};
    const size_t start = at + lead.size(), end = message.find('\'', start);
    return end == std::string::npos ? std::string() : message.substr(start, end - start);
}

namespace detail {

// Collects the first thing found wrong.
struct Findings {
    std::string prefix, wrong;
    void Expect(bool ok, const std::string& what) {
        if (!ok && wrong.empty()) wrong = prefix + what;
    }
};

// Checks the files a message names as left behind and removes them: a
// temporary file, or a copy of the old bytes that must hold them.
inline void CheckNamedLeftovers(const std::string& message, const std::string& oldBytes, Findings& f) {
    const std::string temp = QuotedAfter(message, "the temporary file '");
    if (!temp.empty()) {
        f.Expect(std::filesystem::is_regular_file(temp), "the temporary file named is not there");
        std::filesystem::remove(temp);
    }
    for (const char* lead : {"the copy of its old bytes '", "its old bytes are kept in '"}) {
        const std::string copy = QuotedAfter(message, lead);
        if (copy.empty()) continue;
        f.Expect(std::filesystem::is_regular_file(copy) && FileBytes(copy) == oldBytes,
                 "the copy named does not hold the old bytes");
        std::filesystem::remove(copy);
    }
}

// The old file after the save: what a failure or a success must leave.
inline void CheckFile(const std::filesystem::path& file, const SaveCase& c, const struct stat& before,
                      const std::string& error, bool ownerRefused, Findings& f) {
    const bool exists = c.way != SaveWay::NewFile;
    struct stat st {};
    const bool present = ::stat(file.c_str(), &st) == 0;
    const bool damaged = error.find("its old bytes are kept in '") != std::string::npos;
    const bool saved = error.empty() || error.starts_with("Saved '");
    if (damaged) {
        f.Expect(exists && present, "a damaged file that was never there, or is gone");
        f.Expect(error.find("unchanged") == std::string::npos, "a damaged file called unchanged");
    } else if (!saved) {
        f.Expect(present == exists, "the failed save made or removed the file");
        f.Expect(!exists || error.find("; the old file is unchanged") != std::string::npos ||
                     error.find("; nothing was changed") != std::string::npos ||
                     error.starts_with("Cannot create file "),
                 "a failed save that does not say the old file is unchanged");
        if (exists && present) {
            f.Expect(FileBytes(file) == c.oldBytes, "the failed save changed the old bytes");
            f.Expect((st.st_mode & 07777) == c.mode, "the failed save changed the mode");
            f.Expect(st.st_uid == before.st_uid && st.st_gid == before.st_gid, "the failed save changed the owner");
        }
    } else {
        f.Expect(present && FileBytes(file) == c.newBytes, "the save reported success without the new bytes");
        if (exists) {
            f.Expect((st.st_mode & 07777) == c.mode, "the save changed the mode");
            f.Expect(ownerRefused || (st.st_uid == before.st_uid && st.st_gid == before.st_gid),
                     "the save gave the file another owner");
        }
    }
}

// Sets `c` up in the empty folder; "" or what failed.
inline std::string SetUp(const std::filesystem::path& folder, const SaveCase& c) {
    const std::filesystem::path file = folder / "old.txt";
    if (c.way == SaveWay::NewFile) return {};
    std::ofstream(file, std::ios::binary) << c.oldBytes;
    if (::chmod(file.c_str(), c.mode) != 0) return "cannot set up the mode";
    if (c.way == SaveWay::ThroughLink) std::filesystem::create_symlink("old.txt", folder / "link.txt");
    if (c.way == SaveWay::UserAttribute && ::setxattr(file.c_str(), "user.note", "kept", 4, 0) != 0)
        return "cannot set up a user attribute";
    // Only root may give a file away; then the mode is set again, as a
    // change of owner clears set-user-ID bits.
    if (c.way == SaveWay::OtherOwner && ::geteuid() == 0 &&
        (::chown(file.c_str(), 65534, 65534) != 0 || ::chmod(file.c_str(), c.mode) != 0))
        return "cannot set up another owner";
    return {};
}

}  // namespace detail

// Sets `c` up in the empty folder `folder`, saves its new bytes with `faults`
// injected, and says what is wrong with what the save left ("" when nothing):
// - after a failed save the old file's bytes, mode, owner and link are
//   unchanged and the message says so, unless it says that the file is
//   damaged and names a copy that holds the old bytes;
// - after a save that reports success the file holds the new bytes with the
//   old mode and owner (unless setting the owner was refused), through the
//   same link, with its user attribute;
// - no file is left beside it, nor in the recovery folder, but those the
//   message names.
// `message` receives the save's error message ("" on success), `calls` the
// system calls the save made.
inline std::string CheckSave(const std::filesystem::path& folder, const SaveCase& c,
                             const std::vector<sys::Fault>& faults, std::string* message = nullptr,
                             std::vector<sys::Call>* calls = nullptr) {
    const std::filesystem::path file = folder / "old.txt", link = folder / "link.txt";
    if (std::string failed = detail::SetUp(folder, c); !failed.empty()) return failed;
    const std::set<std::string> before = NamesIn(folder), copiesBefore = OwnCopiesIn(RecoveryFolder());
    struct stat old {};
    ::stat(file.c_str(), &old);

    sys::ClearFaults();
    if (c.way == SaveWay::FolderRefuses) {
        sys::InjectFault({sys::Call::OpenAt, 1, EACCES});  // the temporary file
        sys::InjectFault({sys::Call::OpenAt, 2, EACCES});  // a copy of the old bytes beside it
    }
    if (c.way == SaveWay::StickyFolder) sys::InjectFault({sys::Call::RenameAt, 1, EPERM});
    for (const sys::Fault& fault : faults) sys::InjectFault(fault);
    sys::StartCallLog();
    std::string error;
    try {
        ReplaceFile((c.way == SaveWay::ThroughLink ? link : file).string(), c.newBytes);
    } catch (const Error& e) {
        error = e.what();
    }
    const std::vector<sys::Call> log = sys::CallLog();
    sys::ClearFaults();
    if (message != nullptr) *message = error;
    if (calls != nullptr) *calls = log;

    detail::Findings f;
    for (const sys::Fault& fault : faults)
        f.prefix += std::string(sys::CallName(fault.call)) + " #" + std::to_string(fault.nth) + ": ";
    const bool ownerRefused = std::any_of(faults.begin(), faults.end(), [&](const sys::Fault& fault) {
        return fault.call == sys::Call::Fchown && fault.error == EPERM && Met(fault, log);
    });
    detail::CheckNamedLeftovers(error, c.oldBytes, f);
    const std::set<std::string> after = NamesIn(folder);
    f.Expect(
        after == before || (c.way == SaveWay::NewFile && error.empty() && after == std::set<std::string>{"old.txt"}),
        "files left behind or missing");
    f.Expect(OwnCopiesIn(RecoveryFolder()) == copiesBefore, "a copy left in the recovery folder");
    if (c.way == SaveWay::ThroughLink) f.Expect(std::filesystem::is_symlink(link), "the link is gone");
    detail::CheckFile(file, c, old, error, ownerRefused, f);
    if (error.empty())
        for (const sys::Fault& fault : faults)
            f.Expect(!(Met(fault, log) && MustFail(fault.call, fault.error)), "the failure was not reported");
    // A file system that answers "not supported" for the attribute list has
    // none to keep: only an injected answer can say so here.
    const bool noAttributes = std::any_of(faults.begin(), faults.end(), [&](const sys::Fault& fault) {
        return fault.call == sys::Call::Listxattr && fault.error == EOPNOTSUPP && Met(fault, log);
    });
    if (c.way == SaveWay::UserAttribute && std::filesystem::exists(file) && !noAttributes) {
        char value[8] = {};
        f.Expect(::getxattr(file.c_str(), "user.note", value, sizeof value) == 4 && std::string(value, 4) == "kept",
                 "the user attribute was lost");
    }
    return f.wrong;
}

inline std::string CheckSave(const std::filesystem::path& folder, const SaveCase& c, const sys::Fault& fault,
                             std::string* message = nullptr) {
    return CheckSave(folder, c, std::vector<sys::Fault>{fault}, message);
}

}  // namespace dcd::test
