/*
 * Checks the Juggle command end to end on an animator without a window: a pattern goes into the
 * host's box, Juggle reads it, and the tests look at balls, tuning, settings, stage and messages.
 * An accepted pattern either sets the balls up afresh or changes smoothly, playing lead-in throws
 * before the new sequence while the tuning moves to targets taken from the highest throw. A
 * refused one must leave the running animation as it was, which the tests prove by comparing
 * EngineState snapshots taken before and after. Time passes only when a test steps frames, so
 * frame counts and positions are exact.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineTestSupport.h"
#include "animator/core/HeadlessHost.h"
#include "tests/support/AnimatorTestAccess.h"
#include "tests/support/StagePicture.h"

using namespace dcd;
using dcd::test::DwellRatioBox;
using dcd::test::EngineState;
using dcd::test::ExpectError;
using dcd::test::ExpectSettingsForHighestThrowFive;
using dcd::test::HowPairsAndMultiplexesAreWritten;
using dcd::test::ThrowAlphabet;

namespace {

// Juggle takes no argument and reads the host's box, so the pattern has to be stored there first.
// Nothing is initialized here: the animator must already have been started.
void Juggle(HeadlessAnimator& a, const std::string& pattern) {
    a.Host.Pattern = pattern;
    a.Unit.Juggle();
}

// Steps synchronously with no clock involved, so a test can name the exact frame at which a state
// must hold.
void Frames(HeadlessAnimator& a, int count) {
    for (int i = 0; i < count; ++i) a.Unit.FrameStep();
}

}  // namespace

TEST(JuggleCommand, FirstJuggleOfFiveSetsEverythingUp) {
    HeadlessAnimator a;
    a.Unit.Initialize();
    a.Host.Pattern = "5";
    a.Unit.Juggle();
    const Animator& u = a.Unit;

    // The Options window shows the values in force.
    ExpectSettingsForHighestThrowFive(a);
    EXPECT_EQ(u.Sprites().ScaledBall.Width(), 25);
    EXPECT_EQ(u.Sprites().ScaledMask.Height(), 25);
    EXPECT_FALSE(u.FirstActivation());
    EXPECT_FALSE(u.Playing().SmoothChange);
    EXPECT_TRUE(a.Host.Valid);

    EXPECT_EQ(u.Thrown().Sequence, "5");
    EXPECT_FALSE(u.Playing().PlayingTransition);
    // ThrowIndex counts from 1 and names the next throw to hand out. With a single throw in the
    // sequence it is back at 1 after each ball.
    EXPECT_EQ(u.Thrown().ThrowIndex, 1);
    EXPECT_EQ(u.BallCount(), 5);
    // The two positions are one hand span apart: 195 - 102 = 93, the span for a highest throw of
    // 5. Odd throws cross, so the direction alternates with the hand.
    const double x[] = {102, 195, 102, 195, 102};
    const double direction[] = {1, -1, 1, -1, 1};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(u.Balls()[i].X, x[i]);
        EXPECT_EQ(u.Balls()[i].Y, 432);
        EXPECT_EQ(u.Balls()[i].Throw, 5);
        EXPECT_EQ(u.Balls()[i].Direction, direction[i]);
        // Each ball waits one beat of 9 frames longer than the one before it, so the fifth starts
        // at -36. Later tests read the same product to recognize a fresh start.
        EXPECT_EQ(u.Balls()[i].Time, -9 * i);
    }
    // The stage shows the bare background.
    EXPECT_EQ(StageOf(u).Pixel(160, 300), u.Sprites().Background.Pixel(160, 300));
}

// On a fresh start nothing is moved gradually: the retune targets, the tuning in force and the
// values shown in the settings must agree at once.
TEST(JuggleCommand, TargetsFollowTheHighestThrow) {
    struct Case {
        const char* pattern;
        int fpb, size, span, scoop;
    };
    // The highest throw decides, not the average: 11a has the same row as a, though it averages
    // only 4. At the ends some values stop moving: r and ~ share 2 frames per beat, the lowest the
    // settings keep, while 1 and 2 share span and scoop and still differ in ball size.
    const Case cases[] = {{"1", 30, 50, 160, 80}, {"2", 18, 49, 160, 80}, {"3", 13, 37, 133, 74},
                          {"5", 9, 25, 93, 51},   {"7", 7, 20, 74, 40},   {"a", 5, 15, 57, 31},
                          {"r", 2, 7, 28, 15},    {"~", 2, 6, 22, 12},    {"11a", 5, 15, 57, 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        HeadlessAnimator a;
        a.Start(c.pattern);
        const Animator& u = a.Unit;
        EXPECT_EQ(u.Retune().Target.FramesPerBeat, c.fpb);
        EXPECT_EQ(u.Retune().Target.BallSize, c.size);
        EXPECT_EQ(u.Retune().Target.HandSpan, c.span);
        EXPECT_EQ(u.Retune().Target.Scoop, c.scoop);
        EXPECT_EQ(u.Tuning().FramesPerBeat, c.fpb);
        EXPECT_EQ(u.Tuning().BallSize, c.size);
        EXPECT_EQ(u.Tuning().HandSpan, c.span);
        EXPECT_EQ(u.Tuning().Scoop, c.scoop);
        EXPECT_EQ(a.Unit.Settings().FramesPerBeat(), c.fpb);
        EXPECT_EQ(a.Unit.Settings().BallSize(), c.size);
        EXPECT_EQ(a.Unit.Settings().HandSpan(), c.span);
        EXPECT_EQ(a.Unit.Settings().Scoop(), c.scoop);
    }
}

TEST(JuggleCommand, FreshStartsPlayTheTransitionFromTheCascade) {
    // 51 from the 3-ball cascade leads in with 52; the third ball is set up
    // after the lead-in has run out and takes the pattern's first throw.
    HeadlessAnimator a;
    a.Start("51");
    const Animator& u = a.Unit;
    EXPECT_EQ(u.Playing().TransitionThrows, "52");
    EXPECT_EQ(u.Balls()[0].Throw, 5);
    EXPECT_EQ(u.Balls()[1].Throw, 2);
    EXPECT_EQ(u.Balls()[2].Throw, 5);
    EXPECT_EQ(u.Balls()[1].Direction, 1);  // right hand, even throw: stays
    EXPECT_EQ(u.Thrown().Sequence, "51");
    EXPECT_FALSE(u.Playing().PlayingTransition);
    // The third ball took throw 1 of 51, so the next one to be thrown is the second, the 1.
    EXPECT_EQ(u.Thrown().ThrowIndex, 2);

    // Another ball count: a fresh start.
    Juggle(a, "531");
    EXPECT_TRUE(u.Playing().SmoothChange);
    Juggle(a, "5");
    EXPECT_FALSE(u.Playing().SmoothChange);
    EXPECT_EQ(u.Balls()[4].Time, -36);
}

// A zero throws no ball, so giving one to a ball during the setup would leave that ball without a
// throw.
TEST(JuggleCommand, ZerosAreSkippedWhenTheBallsAreSetUp) {
    // 5008 is not a siteswap and is played as typed: the second ball skips
    // the zeros and takes the 8, the third starts the sequence again.
    HeadlessAnimator a;
    a.Start("5008");
    const Animator& u = a.Unit;
    EXPECT_FALSE(a.Host.Valid);
    // The average is 13 / 4 = 3.25, which yields 3 balls. It is no siteswap because the 5 on the
    // first beat and the 0 on the second land on the same beat, modulo 4.
    EXPECT_EQ(u.BallCount(), 3);
    EXPECT_EQ(u.Thrown().Sequence, "5008");
    EXPECT_EQ(u.Balls()[0].Throw, 5);
    EXPECT_EQ(u.Balls()[0].Direction, 1);
    EXPECT_EQ(u.Balls()[1].Throw, 8);
    EXPECT_EQ(u.Balls()[1].Direction, 1);
    EXPECT_EQ(u.Balls()[2].Throw, 5);
    EXPECT_EQ(u.Thrown().ThrowIndex, 2);
}

// The average of 1 and 0 is one half, which yields no balls. Stepping must cope with an empty set
// of balls, and the stage must stay bare at every height sampled.
TEST(JuggleCommand, PatternTenHasNoBalls) {
    HeadlessAnimator a;
    a.Start("10");
    EXPECT_EQ(a.Unit.BallCount(), 0);
    EXPECT_FALSE(a.Host.Valid);
    EXPECT_EQ(a.Unit.Thrown().Sequence, "10");
    Frames(a, 20);
    for (int y : {0, 241, 300, 481})
        EXPECT_EQ(StageOf(a.Unit).Pixel(100, y), a.Unit.Sprites().Background.Pixel(100, y));
}

TEST(JuggleCommand, SmoothChangeUpToAHigherThrowRetunesAtOnce) {
    HeadlessAnimator a;
    a.Start("5");
    Frames(a, 100);
    const EngineState before = EngineState::Of(a);
    // Copied before the change, because Juggle replaces the sequence and its index. Below, it
    // tells which throws of the old pass were still to come.
    const uint8_t index = a.Unit.Thrown().ThrowIndex;
    Juggle(a, "744");
    const Animator& u = a.Unit;

    EXPECT_TRUE(u.Playing().SmoothChange);
    EXPECT_EQ(u.Playing().TransitionThrows, std::string("5").substr(index - 1));
    // The lead-in itself is now the sequence being played. It reads the same as the old pattern
    // because it is just the rest of that pass; 744 takes over when it runs out.
    EXPECT_EQ(u.Thrown().Sequence, "5");
    EXPECT_TRUE(u.Playing().PlayingTransition);
    EXPECT_TRUE(u.Retune().Running);
    EXPECT_FALSE(u.Retune().Pending);
    EXPECT_EQ(u.Retune().Tick, 0);
    EXPECT_EQ(u.Tuning().PrevMaxThrow, 5);
    EXPECT_EQ(u.Tuning().MaxThrow, 7);
    // Nothing applied yet; the targets are those of a highest throw of 7,
    // gravity for the frames per beat still in force.
    EXPECT_EQ(u.Tuning().FramesPerBeat, 9);
    EXPECT_EQ(u.Tuning().BallSize, 25);
    EXPECT_EQ(a.Unit.Settings().FramesPerBeat(), 9);
    EXPECT_EQ(u.Retune().Target.FramesPerBeat, 7);
    EXPECT_EQ(u.Retune().Target.BallSize, 20);
    EXPECT_EQ(u.Retune().Target.HandSpan, 74);
    EXPECT_EQ(u.Retune().Target.Scoop, 40);
    // A 7 flies for 7 beats less the dwell ratio of 0.5, so 6.5 beats of 9 frames, or 58.5 frames.
    // The 7 frames per beat of the target are not used yet.
    EXPECT_DOUBLE_EQ(u.Retune().TargetGravity, 3376 / (6.5 * 9 * 6.5 * 9));
    EXPECT_EQ(u.Retune().Start.BallSize, 25);
    // The balls fly on untouched.
    EXPECT_EQ(EngineState::Of(a).balls, before.balls);

    Frames(a, 30);
    EXPECT_FALSE(u.Retune().Running);
    EXPECT_EQ(u.Tuning().FramesPerBeat, 7);
    EXPECT_EQ(u.Tuning().BallSize, 20);
    EXPECT_EQ(u.Tuning().HandSpan, 74);
    EXPECT_EQ(u.Tuning().Scoop, 40);

    // After the lead-in the pattern plays: 7, 4, 4 again and again.
    Frames(a, 200);
    EXPECT_EQ(u.Thrown().Sequence, "744");
    EXPECT_FALSE(u.Playing().PlayingTransition);

    // Back down to 5: the retune waits for a full pass of the new pattern.
    Juggle(a, "5");
    EXPECT_TRUE(u.Playing().SmoothChange);
    EXPECT_TRUE(u.Retune().Pending);
    EXPECT_FALSE(u.Retune().Running);
    EXPECT_EQ(u.Tuning().FramesPerBeat, 7);
    // The same rule downwards: 5 - 0.5 = 4.5 beats of 7 frames, or 31.5 frames.
    EXPECT_DOUBLE_EQ(u.Retune().TargetGravity, 3376 / (4.5 * 7 * 4.5 * 7));
    std::vector<std::pair<bool, bool>> passes;  // (transition pass, retuning)
    // Records the retune state at the moment a pass ends, which counting frames from outside could
    // easily miss by a step.
    a.Host.OnEndOfPass = [&](bool transitionPass) { passes.emplace_back(transitionPass, u.Retune().Running); };
    while (passes.size() < 2) a.Unit.FrameStep();
    // The end of the lead-in leaves the retune waiting. By the time the end of the first full pass
    // of 5 is reported, it is already running.
    EXPECT_EQ(passes[0], std::make_pair(true, false));
    EXPECT_EQ(passes[1], std::make_pair(false, true));
    Frames(a, 30);
    EXPECT_EQ(u.Tuning().FramesPerBeat, 9);
    EXPECT_EQ(a.Unit.Settings().FramesPerBeat(), 9);
    EXPECT_EQ(u.Tuning().BallSize, 25);
}

TEST(JuggleCommand, SmoothChangeWithTheSameHighestThrowRescalesAtOnce) {
    // 5 into 5 itself: the rest of the pass, then the pattern, balls untouched.
    HeadlessAnimator a;
    a.Start("5");
    Frames(a, 50);
    const EngineState before = EngineState::Of(a);
    Juggle(a, "5");
    // The highest throw does not fall, so there is no reason to wait for a full pass and nothing
    // is left pending.
    EXPECT_TRUE(a.Unit.Playing().SmoothChange);
    EXPECT_TRUE(a.Unit.Playing().PlayingTransition);
    EXPECT_FALSE(a.Unit.Retune().Pending);
    EXPECT_EQ(EngineState::Of(a).balls, before.balls);
}

// The pattern is the same 3 as before, which would otherwise change smoothly. Random juggling
// being active is what forces the new setup, seen in the third ball waiting two beats of 13
// frames.
TEST(JuggleCommand, JugglingDuringRandomJugglingStartsAfresh) {
    HeadlessAnimator a;
    a.Start("3");
    a.Unit.StartRandom();
    Frames(a, 40);
    Juggle(a, "3");
    EXPECT_FALSE(a.Unit.Random().Active);
    EXPECT_FALSE(a.Unit.Playing().SmoothChange);
    EXPECT_EQ(a.Unit.Balls()[2].Time, -26);
}

TEST(JuggleCommand, LeadingZeroIsRefusedWithAMessage) {
    for (const char* text : {"0", "0531"}) {
        SCOPED_TRACE(text);
        // A new animator for each text keeps the beep and message counts at exactly one.
        HeadlessAnimator a;
        a.Start("531");
        Frames(a, 10);
        a.Host.Pattern = text;
        // The snapshot includes the box, which already holds the refused text. Since the refusal
        // puts the playing pattern back, that one field is corrected before the comparison.
        EngineState before = EngineState::Of(a);
        a.Unit.Juggle();
        EXPECT_EQ(a.Host.Beeps, 1);
        EXPECT_EQ(a.Host.Messages, std::vector<std::string>{"You cannot start a siteswap with a '0'"});
        EXPECT_EQ(a.Host.Pattern, "531");
        before.pattern = "531";
        EXPECT_TRUE(EngineState::Of(a) == before);
    }
}

// These refusals throw instead of showing a message. Unlike a leading zero, they leave the typed
// pattern in the box, so the snapshot needs no correction.
TEST(JuggleCommand, UnplayablePatternsAndDwellRatiosChangeNothing) {
    struct Case {
        std::string pattern, dwell, message;
    };
    // In [43]2 the 3 thrown on beat 1 and the 2 thrown on beat 2 both arrive on beat 4. In (4,3)
    // the pair fills beats 1 and 2, so a 3 from beat 1 comes down on the empty beat 4. Both ends
    // of the dwell ratio's range are excluded: 0 is refused, and so is 5 for a highest throw of 5.
    const Case cases[] = {
        {"", "0.5", "There is no pattern to juggle: type one in the pattern box"},
        {"53A", "0.5", "'A' is not a valid integer value" + ThrowAlphabet},
        {"5 3", "0.5", "' ' is not a valid integer value" + ThrowAlphabet},
        {"5\r\n3", "0.5", "'\\x0D' is not a valid integer value" + ThrowAlphabet},
        {"5\t3", "0.5", "'\\t' is not a valid integer value" + ThrowAlphabet},
        {"(4,3)", "0.5",
         "'(4,3)' cannot be juggled: beat 4: the 3 from the right hand is odd, so it lands on the pair's empty beat "
         "(make it even, or put '!' after the pair)"},
        {"[43]2", "0.5",
         "'[43]2' cannot be juggled: left hand, beat 4: the 3 from the right hand and the 2 from the left hand both "
         "land"},
        // Valid, but with no balls (a vanilla one starts with a 0, refused for that).
        {"(0,0)", "0.5", "'(0,0)' cannot be juggled: a pattern with no balls has nothing to juggle"},
        {"[00]", "0.5", "'[00]' cannot be juggled: a pattern with no balls has nothing to juggle"},
        {"(0, 0)!", "0.5", "'(0, 0)!' cannot be juggled: a pattern with no balls has nothing to juggle"},
        {"(4,4", "0.5",
         "'(4,4': position 5: ')' expected to close the pair opened at position 1, the end of the pattern found"},
        {"4,4", "0.5", "',' is not a valid integer value" + HowPairsAndMultiplexesAreWritten},
        {std::string(256, '3'), "0.5", "A pattern can have at most 255 throws; this one has 256"},
        {"\xBC", "0.5", "A pattern can have at most 100 balls; this one has 101"},
        {"531", "abc", "'abc' is not a valid floating point value" + DwellRatioBox},
        {"531", "0", "The dwell ratio must be above 0, not 0" + DwellRatioBox},
        {"531", "-1", "The dwell ratio must be above 0, not -1" + DwellRatioBox},
        {"531", "5", "The dwell ratio must be below the pattern's highest throw (5), not 5" + DwellRatioBox},
        {"1", "1.5", "The dwell ratio must be below the pattern's highest throw (1), not 1.5" + DwellRatioBox},
    };
    for (const auto& c : cases) {
        // Cut to ten characters so that the pattern of 256 throws does not flood the trace.
        SCOPED_TRACE(c.pattern.substr(0, 10) + " / " + c.dwell);
        HeadlessAnimator a;
        a.Start("5");
        Frames(a, 60);
        a.Host.Pattern = c.pattern;
        a.Unit.Settings().SetDwellRatioText(c.dwell, ChangedBy::Juggler);
        // Taken after the box and the dwell ratio are filled in, so that any difference comes from
        // Juggle alone.
        const EngineState before = EngineState::Of(a);
        ExpectError([&] { a.Unit.Juggle(); }, c.message);
        EXPECT_TRUE(EngineState::Of(a) == before);
        // The animation goes on as before.
        Frames(a, 200);
        EXPECT_EQ(a.Unit.Thrown().Sequence, "5");
    }
}

TEST(JuggleCommand, WhiteSpaceAroundThePatternIsTrimmedAndPutBack) {
    struct Case {
        std::string typed, juggled;
    };
    // White space inside a synchronous or multiplex pattern stays (it reads
    // as the pattern without it).
    const Case cases[] = {{"97531\r\n", "97531"}, {" \t744 ", "744"},     {"\n\r51\n", "51"},
                          {"531", "531"},         {" (4, 4) ", "(4, 4)"}, {"[3 4]23\n", "[3 4]23"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Printable(c.typed));
        HeadlessAnimator a;
        a.Start("3");
        Juggle(a, c.typed);
        EXPECT_EQ(a.Unit.Playing().Siteswap, c.juggled);
        EXPECT_EQ(a.Host.Pattern, c.juggled);
        EXPECT_TRUE(a.Host.Messages.empty());
    }
    // Nothing but white space is no pattern; a refused pattern stays in the
    // box trimmed, for the user to mend.
    HeadlessAnimator a;
    a.Start("3");
    a.Host.Pattern = " \r\n";
    ExpectError([&] { a.Unit.Juggle(); }, "There is no pattern to juggle: type one in the pattern box");
    a.Host.Pattern = " 5X\r\n";
    ExpectError([&] { a.Unit.Juggle(); }, "'X' is not a valid integer value" + ThrowAlphabet);
    EXPECT_EQ(a.Host.Pattern, "5X");
    // The leading 0 is found past the white space.
    a.Host.Pattern = "\t051";
    a.Unit.Juggle();
    EXPECT_EQ(a.Host.Messages, std::vector<std::string>{"You cannot start a siteswap with a '0'"});
    EXPECT_EQ(a.Host.Pattern, "3");
}

// JuggleEntry reports every refusal as an error, a leading zero included, where Juggle beeps and
// shows a message. The caller gets the text, and the host must stay silent.
TEST(JuggleCommand, RoutineEntriesAreRefusedWithAnErrorAndTheBoxShowsThePatternGoingOn) {
    struct Case {
        std::string entry, message;
    };
    const Case cases[] = {
        {"051", "You cannot start a siteswap with a '0'"},
        {"5X", "'X' is not a valid integer value" + ThrowAlphabet},
        {"", "There is no pattern to juggle: type one in the pattern box"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        HeadlessAnimator a;
        a.Start("531");
        Frames(a, 10);
        const EngineState before = EngineState::Of(a);
        ExpectError([&] { a.Unit.JuggleEntry(c.entry); }, c.message);
        EXPECT_TRUE(EngineState::Of(a) == before);
        EXPECT_EQ(a.Host.Pattern, "531");
        EXPECT_EQ(a.Host.Beeps, 0);
        EXPECT_TRUE(a.Host.Messages.empty());
    }
    HeadlessAnimator a;
    a.Start("531");
    a.Unit.JuggleEntry("744\r\n");
    EXPECT_EQ(a.Unit.Playing().Siteswap, "744");
    EXPECT_EQ(a.Host.Pattern, "744");
}

TEST(JuggleCommand, LimitsThatStillFit) {
    HeadlessAnimator a;
    // 255 is the longest pattern accepted; one more throw is refused in the table of unplayable
    // patterns.
    a.Start(std::string(255, '3'));
    EXPECT_EQ(a.Unit.BallCount(), 3);
    a.Unit.Settings().SetDwellRatioText("0,25", ChangedBy::Juggler);  // the desktop's separator also reads
    a.Unit.Settings().SetDecimalSeparator(',');
    // The ball limit is met exactly: this single throw needs 100 balls, and the next code, 0xBC,
    // is refused for needing 101.
    Juggle(a, "\xBB");  // 100 balls
    EXPECT_EQ(a.Unit.BallCount(), 100);
    EXPECT_EQ(a.Unit.Tuning().DwellRatio, 0.25);
    Frames(a, 500);
}

TEST(JuggleCommand, ALeadInTooLongForTheSequenceStartsAfresh) {
    // 255 throws of 744 still to play, then the 74 that leads into 73: more
    // than a sequence holds, so the balls are set up afresh instead.
    HeadlessAnimator a;
    std::string long744;
    for (int i = 0; i < 85; ++i) long744 += "744";
    a.Start(long744);
    // Sets the position directly instead of stepping there. At index 1 the whole pass remains, so
    // the change would need 255 + 2 = 257 throws.
    AnimatorTestAccess::Thrown(a.Unit).ThrowIndex = 1;
    Juggle(a, "73");
    EXPECT_FALSE(a.Unit.Playing().SmoothChange);
    EXPECT_LE(a.Unit.Thrown().Sequence.size(), 255u);
    // Four beats of 7 frames, the frames per beat for a highest throw of 7: the mark of a fresh
    // setup.
    EXPECT_EQ(a.Unit.Balls()[4].Time, -28);

    // With a few throws of the pass left the change is smooth.
    a.Start(long744);
    AnimatorTestAccess::Thrown(a.Unit).ThrowIndex = 250;
    Juggle(a, "73");
    EXPECT_TRUE(a.Unit.Playing().SmoothChange);
    // Index 250 leaves throws 250 to 255, that is 744744, and substr counts from 0, hence 249.
    // With the 74 the sequence has 8 throws.
    EXPECT_EQ(a.Unit.Thrown().Sequence, long744.substr(249) + "74");
}
