// A save with one failing system call. Oracle (tests/support/SaveOracle.h):
// after a failed save the old file's bytes, mode, owner and link are
// unchanged and the message says so, or it says the file is damaged and names
// a copy that holds the old bytes; a save that reports success wrote the new
// bytes and kept the mode, the owner, the link and the file's user attribute;
// nothing is left beside the file but what the message names.
//
// Input: five bytes (the way the file is reached, the failing call, which of
// its calls fails, the error, the old mode), then the old bytes, a line end
// and the new bytes.
#include <sys/xattr.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "tests/support/SaveOracle.h"

using namespace dcd;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    static constexpr int errors[] = {EIO, ENOSPC, EACCES, EPERM, EINTR, EDQUOT, EOPNOTSUPP, EFBIG};
    static constexpr mode_t modes[] = {0600, 0640, 0644, 0664, 0755, 0444};
    const auto fields = fuzz::Fields(fuzz::Bytes(data + 5, size - 5), 2);
    test::SaveCase c;
    c.way = static_cast<test::SaveWay>(data[0] % test::SaveWays);
    c.mode = modes[data[4] % std::size(modes)];
    c.oldBytes = fields[0];
    c.newBytes = fields[1];
    const sys::Fault fault{static_cast<sys::Call>(data[1] % static_cast<int>(sys::Call::Count)), 1 + data[2] % 4,
                           errors[data[3] % std::size(errors)]};

    static int run = 0;
    const std::filesystem::path folder = fuzz::ScratchFolder::Get().File("save-" + std::to_string(run++));
    std::filesystem::create_directory(folder);
    std::string message;
    const std::string wrong = test::CheckSave(folder, c, fault, &message);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    // A file system without user attributes cannot set that way up.
    if (wrong == "cannot set up a user attribute") return 0;
    fuzz::Check(wrong.empty(), wrong + " (way " + std::to_string(data[0] % test::SaveWays) + ", error " +
                                   std::to_string(fault.error) + ", message: " + message + ")");
    return 0;
}
