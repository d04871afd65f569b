// Saving a file by overwriting it where it stands, with a copy of its old
// bytes kept on disk until the new ones are in.
#pragma once

#include <string>
#include <string_view>

namespace dcd::save {

// Makes the file `target` (no link) hold `bytes` by writing into it: the way
// taken when its folder may not be written, or when the file carries
// attributes a new file would lose. `path` is the path as given, for
// messages. Throws the Error ReplaceFile documents.
void WriteInPlace(const std::string& target, const std::string& path, std::string_view bytes);

// True for the failures that mean "not permitted here".
bool IsRefusal(int error);

}  // namespace dcd::save
