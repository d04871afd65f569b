// Helpers of the animator engine shared by its commands and the command line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "animator/core/Animator.h"
#include "notation/Passing.h"
#include "notation/ThrowCharacters.h"  // CheckThrowCharacters, which the Juggle command and random juggling call

namespace dcd {

// What the pattern box holds, read and checked before anything changes.
struct PatternToTake {
    std::string Text;
    int Balls = 0;    // truncated average
    int Highest = 0;  // highest throw value
    bool Valid = false;
};

// A pattern to be played beat by beat, as read: one juggler's, or a passing
// pattern (Passing set).
struct BeatsRead {
    bool Passing = false;
    Pattern Solo;
    PatternFacts SoloFacts;
    PassingPattern Pass;
    PassingFacts PassFacts;
};

// How a pattern played beat by beat starts: its hand cycle on the stage, and
// either the lead-in from the balls of the moment (Smooth) or the state a
// fresh set-up puts the balls in.
struct BeatStart {
    std::vector<StageBeat> Cycle;
    std::vector<StageBeat> LeadIn;
    std::string LeadInText;
    bool Smooth = false;
    PassingState Fresh;
    int Jugglers = 1;
    int Balls = 0;
    int Highest = 0;
    int Period = 1;
    double Dwell = 0;  // the dwell ratio, checked
};

// Reads a passing text to be juggled; throws Error when it does not read, is
// not valid (the reason in a passer's words) or holds too many balls.
void ReadPassingToPlay(const std::string& text, PassingPattern& pattern, PassingFacts& facts);

// Reads the settings' dwell ratio as typed and checks that the animator can
// use it: a number above 0 and below `highest`, the highest throw it will be used
// with (at the highest throw the gravity formula divides by zero). `what`
// names that throw in the message; a refusal also names where the value comes
// from (the host's source).
double CheckedDwellRatio(const JugglingSettings& settings, AnimatorHost& host, int highest, const char* what);

// The pattern box's text without the white space around it; a box that had
// some gets the trimmed text back.
std::string ReadPatternBox(AnimatorHost& host);

// The settings for a pattern whose highest throw is `highest`.
HighestThrowSettings SettingsForHighestThrow(int highest);

// A drawing coordinate: truncated toward zero, kept well inside int.
inline int DrawingPixel(double v) {
    if (!(v > -1e6)) return -1000000;
    if (v > 1e6) return 1000000;
    return static_cast<int>(v);
}

// A ball set up in the left hand (or the right) for its first throw: an odd
// throw crosses to the other hand, an even one comes back.
inline double StartDirection(bool leftHand, int firstThrow) { return (leftHand == (firstThrow % 2 != 0)) ? 1 : -1; }

// The flight of a throw made throw by throw: it lands in the hand
// `direction` names (-1 left, 1 right), from the other hand when the throw is
// odd, from the same one when it is even.
inline Flight ThrowByThrowFlight(double throwValue, double direction) {
    Flight f;
    f.To = direction < 0 ? Hand::Left : Hand::Right;
    f.From = static_cast<long long>(throwValue) % 2 != 0 ? OtherHand(f.To) : f.To;
    return f;
}

}  // namespace dcd
