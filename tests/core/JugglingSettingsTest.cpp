/*
 * Checks the settings store shared by the juggler and the animator, first alone and then connected
 * to a running animator. Each change carries a ChangedBy tag that is passed on to listeners; the
 * animator acts on the juggler's changes and ignores those tagged as its own. Whole-number
 * settings are pulled into range when set, while the dwell ratio is kept as text and only parsed
 * when read, so bad text shows up at the next Juggle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animator/core/HeadlessHost.h"
#include "animator/core/JugglingSettings.h"
#include "notation/Notation.h"

namespace dcd {
namespace {

TEST(JugglingSettings, PullsValuesIntoTheirRangesAndTellsWhoChangedThem) {
    JugglingSettings s;
    EXPECT_EQ(s.FramesPerBeat(), 7);
    EXPECT_EQ(s.BallSize(), 20);
    EXPECT_EQ(s.HandSpan(), 50);
    EXPECT_EQ(s.Scoop(), 30);
    std::vector<std::pair<Setting, ChangedBy>> heard;
    const int id = s.Listen([&](Setting which, ChangedBy by) { heard.emplace_back(which, by); });

    struct Case {
        Setting which;
        int value;
        ChangedBy by;
        int kept;
    };
    // Each row has to move the value it finds, since an unchanged one is not told. Ball size, for
    // example, goes from 20 to 50 and then to 2.
    const Case cases[] = {
        {Setting::FramesPerBeat, 1, ChangedBy::Juggler, 2}, {Setting::FramesPerBeat, 500, ChangedBy::Animator, 100},
        {Setting::BallSize, 80, ChangedBy::Juggler, 50},    {Setting::BallSize, 0, ChangedBy::Animator, 2},
        {Setting::HandSpan, -5, ChangedBy::Juggler, 0},     {Setting::HandSpan, 160, ChangedBy::Animator, 160},
        {Setting::Scoop, -300, ChangedBy::Juggler, -100},   {Setting::Scoop, 101, ChangedBy::Animator, 100},
    };
    for (const Case& c : cases) {
        heard.clear();
        EXPECT_TRUE(s.Set(c.which, c.value, c.by));
        EXPECT_EQ(s.Value(c.which), c.kept) << c.value;
        // An assertion that stops the test, because the next lines index into the list.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].first, c.which);
        EXPECT_EQ(heard[0].second, c.by);
        // The same value again changes nothing and is not told.
        EXPECT_FALSE(s.Set(c.which, c.value, ChangedBy::Juggler));
        EXPECT_EQ(heard.size(), 1u);
    }

    // A value being typed stays as typed, outside the range too.
    EXPECT_TRUE(s.SetAsTyped(Setting::BallSize, 80));
    EXPECT_EQ(s.BallSize(), 80);
    EXPECT_EQ(heard.back().second, ChangedBy::Juggler);

    s.StopListening(id);
    heard.clear();
    // Scoop stood at 100, so this is a real change and the silence is due to StopListening alone.
    s.Set(Setting::Scoop, 10, ChangedBy::Juggler);
    EXPECT_TRUE(heard.empty());
}

TEST(JugglingSettings, ReadsTheDwellRatioWithEitherSeparator) {
    JugglingSettings s;
    EXPECT_EQ(s.DwellRatio(), 0.5);
    int told = 0;
    // The dwell ratio has its own callback, the second one; the first may be null when the
    // whole-number settings are of no interest.
    s.Listen(nullptr, [&](ChangedBy by) {
        EXPECT_EQ(by, ChangedBy::Juggler);
        ++told;
    });
    s.SetDwellRatioText("0,25", ChangedBy::Juggler);
    // Storing the text succeeded; reading it fails while the comma is not the separator. Once it
    // is, the same text reads as 0.25, and a point is still understood.
    EXPECT_THROW(s.DwellRatio(), Error);
    s.SetDecimalSeparator(',');
    EXPECT_EQ(s.DwellRatio(), 0.25);
    s.SetDwellRatioText("0.75", ChangedBy::Juggler);
    EXPECT_EQ(s.DwellRatio(), 0.75);
    s.SetDwellRatioText("0.75", ChangedBy::Juggler);
    // Two different texts, two calls. Repeating 0.75 and changing the separator are not told.
    EXPECT_EQ(told, 2);
}

// The animator follows the juggler's changes at once and leaves its own alone:
// its derived sizes are in force already, and the frames per beat it writes
// do not rescale the balls again.
TEST(JugglingSettings, TheAnimatorFollowsTheJugglersChangesOnly) {
    HeadlessAnimator a;
    a.Start("5");
    const Animator& u = a.Unit;
    JugglingSettings& s = a.Unit.Settings();
    EXPECT_EQ(s.FramesPerBeat(), 9);  // written by the Juggle of "5"
    EXPECT_EQ(s.HandSpan(), 93);

    s.Set(Setting::HandSpan, 100, ChangedBy::Juggler);
    EXPECT_EQ(u.Tuning().HandSpan, 100);
    // The span grows around a fixed middle, so going from 93 to 100 moves the left throwing
    // position from 102 to 98.
    EXPECT_EQ(u.Tuning().LeftThrowX, 98);
    s.Set(Setting::BallSize, 30, ChangedBy::Juggler);
    EXPECT_EQ(u.Tuning().BallSize, 30);
    EXPECT_EQ(u.Sprites().ScaledBall.Width(), 30);
    s.Set(Setting::Scoop, -10, ChangedBy::Juggler);
    EXPECT_EQ(u.Tuning().Scoop, -10);
    const double gravity = u.Tuning().Gravity;
    s.Set(Setting::FramesPerBeat, 12, ChangedBy::Juggler);
    EXPECT_EQ(u.Tuning().FramesPerBeat, 12);
    // With 12 frames per beat instead of 9 a throw stays up for more frames, so its pull per frame
    // must be weaker.
    EXPECT_LT(u.Tuning().Gravity, gravity);

    // The animator's tag is the only thing that sets these calls apart from the ones above, and
    // the tuning must keep 12 and 100.
    s.Set(Setting::FramesPerBeat, 20, ChangedBy::Animator);
    s.Set(Setting::HandSpan, 10, ChangedBy::Animator);
    EXPECT_EQ(u.Tuning().FramesPerBeat, 12);
    EXPECT_EQ(u.Tuning().HandSpan, 100);
}

TEST(JugglingSettings, JuggleReadsTheDwellRatioFromTheSettings) {
    HeadlessAnimator a;
    a.Start("5");
    a.Unit.Settings().SetDwellRatioText("0.8", ChangedBy::Juggler);
    a.Host.Pattern = "531";
    a.Unit.Juggle();
    EXPECT_EQ(a.Unit.Tuning().DwellRatio, 0.8);
    a.Unit.Settings().SetDwellRatioText("abc", ChangedBy::Juggler);
    a.Host.Pattern = "441";
    // Only two fragments of the message matter here: the text that failed and the box it came
    // from.
    try {
        a.Unit.Juggle();
        FAIL() << "a dwell ratio that is no number was taken";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("abc"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Dwell Ratio box"), std::string::npos) << e.what();
    }
    // The failed Juggle did not adopt 441.
    EXPECT_EQ(a.Unit.Playing().Siteswap, "531");
}

}  // namespace
}  // namespace dcd
