// Replacing a file's contents so that a failed save keeps what the user had,
// and the pieces of file handling that the list files share.
#pragma once

#include <string>
#include <string_view>

namespace dcd {

// Closes the descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();
    int get() const { return fd_; }
    // Closes now; false when closing reports an error (a delayed write
    // error on some file systems).
    bool Close();

private:
    int fd_;
};

// Makes the file at `path` hold exactly `bytes`.
// - A symbolic link is followed (links to links too) and the file it points
//   to is replaced; the link stays a link.
// - The bytes go to a temporary file beside the target, created with the
//   target's permission bits (and given its owner where the process may),
//   which then takes the target's place: a failed write leaves the old file
//   whole. The temporary name is short, so any legal name can be saved.
// - When the folder may not be written but the file may, the file is
//   written in place.
// Throws Error "Cannot create file %s" (the path as given, shown with
// Printable) or "Stream write error".
void ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace dcd
