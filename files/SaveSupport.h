// The pieces that both ways of saving a file share: its messages, and
// writing, reading and removing through the system call seam. Used by
// FileReplace.cpp and WriteInPlace.cpp only.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "notation/Notation.h"

namespace dcd::save {

// How a failed save left things, the end of its message.
inline constexpr const char* OldUnchanged = "the old file is unchanged";
inline constexpr const char* NothingChanged = "nothing was changed";

// "Cannot create file PATH: REASON": the file or its folder refused; nothing
// was changed. The reason is the system's own text ("No such file or
// directory").
Error CannotCreate(const std::string& path, int error);
Error CannotCreate(const std::string& path, std::string_view reason);

// The cause of a failure as a message says it after "Cannot save 'NAME': "
// ("no space left on the device").
std::string CauseOf(int error);
// "Cannot save 'NAME': CAUSE; OUTCOME".
Error CannotSave(const std::string& path, std::string_view cause, std::string_view outcome);
inline Error CannotSave(const std::string& path, int error, std::string_view outcome) {
    return CannotSave(path, CauseOf(error), outcome);
}

// The last part of a path, and the folder part with its final '/' (empty for
// a bare name).
std::string NameOf(const std::string& path);
std::string FolderOf(const std::string& path);

// Writes the bytes from the file's start; false (with errno) when it fails.
bool WriteAllAt(int fd, std::string_view data);
// The whole file from its start; false (with errno) when reading fails.
bool ReadAll(int fd, std::string& bytes);

// Removes the file `name` in the folder `dirFd`, trying once more when the
// first try fails. Returns "" when it is gone, or the note a message ends
// with when it stays: "; the temporary file 'SHOWN' could not be removed:
// CAUSE", with `what` in place of "the temporary file".
std::string Remove(int dirFd, const std::string& name, std::string_view what, const std::string& shown);

}  // namespace dcd::save
