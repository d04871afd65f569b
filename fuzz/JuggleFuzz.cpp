// Pattern and dwell text -> Juggle -> frames -> a second Juggle -> frames.
// Oracles: positions stay finite, and no two balls are thrown in one frame
// while a valid pattern plays (a smooth change needs both patterns valid; a
// fresh start sets the balls up again).
//
// Input lines: the first pattern, the dwell ratio text (empty: 0.5), the
// second pattern, then bytes that say how many frames each pattern plays.
#include <string>

#include "animator/core/HeadlessHost.h"
#include "fuzz/FuzzSupport.h"
#include "tests/support/FrameOracle.h"

using namespace dcd;

namespace {

// Runs the Juggle command on `text`; true when it was taken. A refusal
// throws, or (for a leading 0) shows a message; the pattern playing goes on.
bool Juggle(HeadlessAnimator& a, const std::string& text) {
    a.Host.Pattern = text;
    const size_t messages = a.Host.Messages.size();
    try {
        a.Unit.Juggle();
    } catch (const Error&) {
        return false;
    }
    return a.Host.Messages.size() == messages;
}

bool IsValid(const std::string& pattern) {
    try {
        return !pattern.empty() && IsValidSiteswap(pattern);
    } catch (const Error&) {
        return false;
    }
}

void PlayFrames(HeadlessAnimator& a, int frames, bool validPlaying, const std::string& what) {
    for (int f = 0; f < frames; ++f) {
        a.Unit.FrameStep();
        const std::string fault = oracle::FrameFault(a.Unit, validPlaying);
        if (!fault.empty()) fuzz::Broken(what + ", frame " + std::to_string(f) + ": " + fault);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto fields = fuzz::Fields(fuzz::Bytes(data, size), 4);
    const std::string& first = fields[0];
    const std::string& second = fields[2];
    const std::string& timing = fields[3];
    // Up to 255 frames of the first pattern, then 200 to 455 of the second:
    // enough for the transition and a few passes of most patterns.
    const int framesBefore = timing.empty() ? 100 : static_cast<unsigned char>(timing[0]);
    const int framesAfter = 200 + (timing.size() > 1 ? static_cast<unsigned char>(timing[1]) : 0);

    HeadlessAnimator a;
    a.Unit.Initialize();
    if (!fields[1].empty()) a.Unit.Settings().SetDwellRatioText(fields[1], ChangedBy::Juggler);
    const std::string what = "'" + Printable(first) + "' then '" + Printable(second) + "' (dwell '" +
                             Printable(a.Unit.Settings().DwellRatioText()) + "')";

    bool validPlaying = Juggle(a, first) && IsValid(first);
    PlayFrames(a, framesBefore, validPlaying, what + ", first pattern");
    if (Juggle(a, second)) validPlaying = IsValid(second);
    PlayFrames(a, framesAfter, validPlaying, what + ", second pattern");
    return 0;
}
