// Shared pieces of the routine tests: a host that records what the editor
// does to the windows, an editor over two plain lists, and a scratch folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "generator/core/GeneratorSearch.h"
#include "generator/core/ListBoxLines.h"
#include "generator/core/Routine.h"
#include "notation/Notation.h"

namespace dcd::test {

class RecordingHost : public RoutineHost {
public:
    std::string Caption = "Perform";
    bool PerformEnabled = false;
    bool SaveEnabled = false;
    bool GroupShown = false;
    int Cycles = 4;
    std::vector<std::string> Juggled;
    // Entries the "animator" refuses with the message "refused".
    std::vector<std::string> Refused;

    void SetPerformCaption(const std::string& caption) override { Caption = caption; }
    void SetPerformEnabled(bool enabled) override { PerformEnabled = enabled; }
    void SetSaveRoutineEnabled(bool enabled) override { SaveEnabled = enabled; }
    void ShowRoutineGroup() override { GroupShown = true; }
    int CyclesValue() override { return Cycles; }
    void JugglePattern(const std::string& text) override {
        Juggled.push_back(text);
        for (const auto& refused : Refused)
            if (text == refused) throw Error("refused");
    }
};

struct RoutineFixture : ::testing::Test {
    LineList Routine;
    LineList Results;
    SharedState Common;
    GeneratorSettings Generator;
    RecordingHost Host;
    RoutineEditor Editor{Routine, Results, Common, Generator, Host};

    void SetRoutine(const std::vector<std::string>& lines) {
        Routine.Clear();
        for (const auto& l : lines) Routine.Append(l);
    }
    void SetResults(const std::vector<std::string>& lines) {
        Results.Clear();
        for (const auto& l : lines) Results.Append(l);
    }
    static void Select(ListBoxLines& list, std::initializer_list<int> indexes) {
        for (int i : indexes) list.SetSelected(i, true);
    }
    // The state of an emptied routine: nothing performed, nothing to perform
    // or save.
    void ExpectNoRoutine() const {
        EXPECT_EQ(Routine.Count(), 0);
        EXPECT_FALSE(Common.RoutineActive);
        EXPECT_EQ(Common.RoutineIndex, -1);
        EXPECT_EQ(Host.Caption, "Perform");
        EXPECT_FALSE(Host.PerformEnabled);
        EXPECT_FALSE(Host.SaveEnabled);
    }
    static std::vector<int> SelectedIndexes(const ListBoxLines& list) {
        std::vector<int> out;
        for (int i = 0; i < list.Count(); ++i)
            if (list.Selected(i)) out.push_back(i);
        return out;
    }
};

// A fresh folder under the test temp dir, removed afterwards.
class ScratchDir {
public:
    // In `base` (ending in '/'): the usual temporary folder, or one in memory
    // for tests that save thousands of times.
    explicit ScratchDir(const std::string& base = ::testing::TempDir()) {
        std::string templ = base + "dcd-routine-XXXXXX";
        char* made = ::mkdtemp(templ.data());
        if (made == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = made;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The files and folders in a folder.
inline size_t FilesIn(const std::filesystem::path& dir) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

// The message of the Error `f` throws, or "(no error)".
inline std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

}  // namespace dcd::test
