// Shared pieces of the fuzz targets: splitting an input into fields, a
// scratch folder for file round trips, and how a broken oracle is reported.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace dcd::fuzz {

// The input as bytes.
inline std::string_view Bytes(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// The first `count - 1` fields ended by `separator`, then the rest as the
// last field; missing fields are empty.
inline std::vector<std::string> Fields(std::string_view input, size_t count, char separator = '\n') {
    std::vector<std::string> fields;
    while (fields.size() + 1 < count) {
        const size_t end = input.find(separator);
        if (end == std::string_view::npos) break;
        fields.emplace_back(input.substr(0, end));
        input.remove_prefix(end + 1);
    }
    fields.emplace_back(input);
    fields.resize(count);
    return fields;
}

// A broken oracle: the message, then an abort, which libFuzzer reports with
// the input that caused it.
[[noreturn]] inline void Broken(const std::string& what) {
    std::fprintf(stderr, "oracle broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

// For checks outside loops: the message is made whether or not it is needed.
inline void Check(bool holds, const std::string& what) {
    if (!holds) Broken(what);
}

// One folder for the whole run, removed when the process ends normally.
class ScratchFolder {
public:
    static const ScratchFolder& Get() {
        static const ScratchFolder folder;
        return folder;
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

private:
    ScratchFolder() {
        // In memory where it can be: a save syncs its file to the disk.
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "dcd-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) Broken("no scratch folder");
        path_ = pattern;
    }
    std::filesystem::path path_;
};

inline void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) Broken("cannot write " + path);
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace dcd::fuzz
