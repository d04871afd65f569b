// The juggling settings a juggler can change: the dwell ratio, the frames per
// beat, the ball diameter, the distance between the throw positions (hand
// span) and the scoop. The animator reads them and writes the values it
// derives from each pattern's highest throw; the Options window edits them
// and shows every change. Listeners hear of each change with who made it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "notation/SettingRanges.h"

namespace dcd {

// The whole-number settings.
enum class Setting { FramesPerBeat, BallSize, HandSpan, Scoop };

// Who changed a setting: the juggler (the Options window, an export's look,
// a command line option), or the animator, which sets the sizes for each
// pattern's highest throw and follows only the juggler's changes.
enum class ChangedBy { Juggler, Animator };

class JugglingSettings {
public:
    // Told of a whole-number setting that changed, and of a changed dwell
    // ratio.
    using Listener = std::function<void(Setting which, ChangedBy by)>;
    using DwellListener = std::function<void(ChangedBy by)>;

    static const SettingRange& Range(Setting which);

    int Value(Setting which) const { return values_[Index(which)]; }
    int FramesPerBeat() const { return Value(Setting::FramesPerBeat); }
    int BallSize() const { return Value(Setting::BallSize); }
    int HandSpan() const { return Value(Setting::HandSpan); }
    int Scoop() const { return Value(Setting::Scoop); }

    // Sets a value pulled into its range; listeners hear of it when it
    // changed. True when it changed.
    bool Set(Setting which, int value, ChangedBy by);
    // A value as the juggler types it: kept even outside the range (the
    // editor pulls it in when the juggler leaves it).
    bool SetAsTyped(Setting which, int value);

    // The dwell ratio as typed, read with "." or the desktop's decimal
    // separator as the decimal point.
    const std::string& DwellRatioText() const { return dwellRatio_; }
    char DecimalSeparator() const { return separator_; }
    void SetDwellRatioText(const std::string& text, ChangedBy by);
    void SetDecimalSeparator(char separator) { separator_ = separator; }
    // The dwell ratio's value; throws InvalidFloat when the text is no number.
    double DwellRatio() const;

    // Listeners are told in the order they were added; the number returned
    // removes one again.
    int Listen(Listener listener, DwellListener dwellListener = nullptr);
    void StopListening(int id);

private:
    static constexpr int Count = 4;
    static int Index(Setting which) { return static_cast<int>(which); }
    bool Store(Setting which, int value, ChangedBy by);

    int values_[Count] = {FramesPerBeatRange.Default, BallDiameterRange.Default, DistanceRange.Default,
                          ScoopRange.Default};
    std::string dwellRatio_ = DefaultDwellRatio;
    char separator_ = '.';
    struct Entry {
        int Id;
        Listener Changed;
        DwellListener DwellChanged;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace dcd
