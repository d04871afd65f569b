// Prints everything the animator shows, frame by frame, for scenarios read
// from standard input, so that a change to the engine can be checked against
// a recorded run byte for byte. One scenario a line:
//   juggle [--dwell R] FRAMES PATTERN [FRAMES PATTERN...]   Juggle each pattern in turn
//   random FRAMES BALLS SEED                                random juggling
//   routine FRAMES CYCLES PATTERN...                        a routine performed
// Each frame's line: the balls (x, y, throw, clock, direction), a hash of
// the 1x stage, the hands, and the state strip's figures.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "animator/core/Hands.h"
#include "animator/core/HeadlessHost.h"
#include "animator/core/Renderer.h"
#include "animator/core/StateStrip.h"
#include "tests/support/StagePicture.h"

namespace {

using namespace dcd;

// Folds the pixel bytes one after another into a 64-bit number, xor first and then multiply, so
// both a byte's value and its place count. The multiplication wraps, as unsigned arithmetic may.
// Changing either constant changes every hash in a recorded run.
uint64_t Hash(const Bitmap& b) {
    uint64_t h = 1469598103934665603ULL;
    const auto* p = reinterpret_cast<const unsigned char*>(b.Data());
    // Four bytes a pixel, read as one block with no gap between rows.
    const size_t n = static_cast<size_t>(b.Width()) * static_cast<size_t>(b.Height()) * 4;
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ULL;
    return h;
}

// The state of one scenario. The strip, renderer and frame counter live as long as the animator,
// so what they keep carries over from one pattern to the next within a line of input.
struct Run {
    HeadlessAnimator a;
    StateStrip strip;
    StageRenderer renderer;
    RoutineProgress progress;
    long long frame = 0;

    // Appends one line for the present moment. It isn't a pure read: it updates the strip and
    // empties the host's messages, so an extra call could alter later output.
    void Print(std::string& out) {
        const Animator& u = a.Unit;
        char buf[160];
        std::snprintf(buf, sizeof buf, "%lld", frame);
        out += buf;
        for (int i = 0; i < u.BallCount(); ++i) {
            const Ball& b = u.Balls()[static_cast<size_t>(i)];
            std::snprintf(buf, sizeof buf, " %.3f %.3f %.0f %.0f %.0f", b.X, b.Y, b.Throw, b.Time, b.Direction);
            out += buf;
        }
        std::snprintf(buf, sizeof buf, " |stage %016llx hands %016llx colours %016llx",
                      static_cast<unsigned long long>(Hash(StageOf(u))),
                      static_cast<unsigned long long>(Hash(renderer.Render(u, 322, 482, true))),
                      static_cast<unsigned long long>(Hash(renderer.Render(u, 322, 482, false, true))));
        out += buf;
        for (const HandFigure& h : ComputeHands(u)) {
            std::snprintf(buf, sizeof buf, " %.3f", h.CentreX);
            out += buf;
        }
        strip.Update(u, a.Common, progress);
        const StripFigures& f = strip.Figures();
        // The space follows even an empty piece, so a blank figure still leaves its separator.
        const auto add = [&out](const std::string& piece) {
            out += piece;
            out += ' ';
        };
        out += " |";
        add(f.Throws);
        add(std::to_string(f.TransitionLength));
        add(std::to_string(f.Current));
        // Each number brings its own comma, the last one too: 1, 0, 1 prints as "1,0,1,".
        for (int d : f.Due) out += std::to_string(d) + ",";
        out += ' ';
        for (const std::string* t : {&f.StateLabel, &f.Mode, &f.Playing}) {
            out += *t;
            out += '/';
        }
        add(std::to_string(f.ThrowsToPattern));
        for (const std::string& c : f.BeatCells) {
            out += c;
            out += ';';
        }
        out += ' ';
        add(std::to_string(f.TransitionBeats));
        add(std::to_string(f.CurrentBeat));
        for (const auto& hand : f.DueByHand) {
            for (int d : hand) out += std::to_string(d) + ",";
            out += "/";
        }
        out += " next ";
        for (int v : {FramesToNextThrow(u), int(a.Host.Valid), a.Unit.Settings().FramesPerBeat(),
                      a.Unit.Settings().BallSize(), a.Unit.Settings().HandSpan(), a.Unit.Settings().Scoop()})
            add(std::to_string(v));
        // Messages gathered since the previous line; clearing them afterwards makes each appear
        // once.
        for (const std::string& m : a.Host.Messages) {
            out += " msg ";
            out += m;
        }
        a.Host.Messages.clear();
        out += '\n';
    }

    void Frames(long long n, std::string& out) {
        for (long long i = 0; i < n; ++i) {
            ++frame;
            // A failing step becomes part of the output, ahead of that frame's own line, and the
            // remaining frames still run.
            try {
                a.Unit.FrameStep();
            } catch (const std::exception& e) {
                out += "error ";
                out += e.what();
                out += '\n';
            }
            Print(out);
        }
    }

    // The pattern goes to the host first, because the animator's Juggle takes no argument. A
    // refusal is written down and the state is printed all the same.
    void Juggle(const std::string& pattern, std::string& out) {
        a.Host.Pattern = pattern;
        try {
            a.Unit.Juggle();
        } catch (const std::exception& e) {
            out += "refused ";
            out += e.what();
            out += '\n';
        }
        Print(out);
    }
};

// Plays one line on a fresh Run and gathers the text in memory, written in one go at the end. An
// unknown kind yields just its "== " heading.
void Scenario(const std::string& line) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    Run r;
    std::string out = "== ";
    out += line;
    out += '\n';
    r.a.Unit.Initialize();
    if (kind == "juggle") {
        std::string word;
        long long frames = 0;
        std::string pattern;
        // An option may stand before any FRAMES PATTERN pair and is applied at that point, after
        // the frames of earlier pairs are already printed.
        while (in >> word) {
            if (word == "--dwell") {
                std::string ratio;
                in >> ratio;
                r.a.Unit.Settings().SetDwellRatioText(ratio, dcd::ChangedBy::Juggler);
                continue;
            }
            frames = std::stoll(word);
            in >> pattern;
            r.Juggle(pattern, out);
            r.Frames(frames, out);
        }
    } else if (kind == "random") {
        long long frames = 0;
        int balls = 0;
        uint32_t seed = 0;
        in >> frames >> balls >> seed;
        // The ball count travels as the pattern text, so it has to be set before the random start.
        r.a.Host.Pattern = std::to_string(balls);
        r.a.Unit.StartRandomSeeded(seed);
        r.Print(out);
        r.Frames(frames, out);
    } else if (kind == "routine") {
        long long frames = 0;
        int cycles = 1;
        in >> frames >> cycles;
        std::vector<std::string> entries;
        for (std::string e; in >> e;) entries.push_back(e);
        size_t entry = 0;
        int count = 0;
        r.progress.Entries = static_cast<int>(entries.size());
        r.a.Common.RoutineActive = true;
        r.a.Common.CyclesPerPattern = static_cast<uint8_t>(cycles);
        // Runs while frames are being stepped and refers to this branch's locals, so those frames
        // must be played before the branch ends. With 2 cycles and 3 entries, the second counted
        // pass resets count to 0 and moves entry from 0 to 1; after entry 2 it wraps to 0.
        r.a.Host.OnEndOfPass = [&](bool transitionPass) {
            // Transition passes don't use up a cycle.
            if (!transitionPass) ++count;
            r.a.Common.CycleCount = static_cast<uint8_t>(count);
            if (count < cycles) return;
            count = 0;
            entry = (entry + 1) % entries.size();
            r.a.Common.RoutineIndex = static_cast<int>(entry);
            r.a.Host.Pattern = entries[entry];
            r.a.Unit.Juggle();
        };
        r.a.Common.RoutineIndex = 0;
        // The first entry goes through Run's Juggle, which prints frame 0; later entries start
        // inside the callback and add no line of their own.
        r.Juggle(entries[0], out);
        r.Frames(frames, out);
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
}

}  // namespace

int main() {
    for (std::string line; std::getline(std::cin, line);)
        if (!line.empty() && line[0] != '#') Scenario(line);
    return 0;
}
