// Writes a whole file or nothing: the bytes go to a temporary file beside the
// target, which replaces the target only once all of it is written.
#pragma once

#include <string>
#include <string_view>

namespace dcd {

// Throws Error "Cannot create file PATH" or "Cannot write file PATH: reason";
// on failure no temporary file is left and an existing target is unchanged.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace dcd
