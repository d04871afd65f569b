// The main window's ladder diagram: it follows the stage frame by frame and
// step by step, the View menu shows and hides it, and a click on a throw
// pauses there.
#include <QTest>
#include <algorithm>
#include <cmath>

#include "animator/LadderView.h"
#include "animator/PlaybackControls.h"
#include "animator/StateStripView.h"
#include "tests/windows/WindowFixture.h"

namespace {

class LadderWindow : public WindowTest {
protected:
    dcd::LadderView& ladder() { return *mainUi().ladderView; }
    PlaybackControls& playback() { return *mainUi().playback; }
    double FrameBeats() { return 1.0 / animator().Tuning().FramesPerBeat; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) mainWindow().frameTick();
    }
    // The arc drawn for the throw made on `beat`, if any.
    const dcd::LadderArc* ArcOn(int64_t beat) {
        for (const dcd::LadderArc& arc : ladder().figures().Arcs)
            if (ladder().diagram().Throws[static_cast<size_t>(arc.Throw)].Beat == beat) return &arc;
        return nullptr;
    }
};

}  // namespace

TEST_F(LadderWindow, FollowsTheStageFrameByFrameAndStepByStep) {
    Start();
    Juggle("3");
    Frames(5);
    for (int i = 0; i < 12; ++i) {
        const double before = ladder().present();
        mainWindow().frameTick();
        EXPECT_NEAR(ladder().present(), before + FrameBeats(), 1e-9) << i;
        // The present is drawn at the same x whatever the beat.
        EXPECT_DOUBLE_EQ(ladder().figures().NowX, ladder().width() * dcd::LadderLook{}.NowFraction);
    }
    // The beats scroll: the column of a beat moves left as the present moves on.
    const dcd::LadderArc* arc = ArcOn(1);
    ASSERT_NE(arc, nullptr);
    const double x = arc->Start.X;
    mainWindow().frameTick();
    ASSERT_NE(ArcOn(1), nullptr);
    EXPECT_LT(ArcOn(1)->Start.X, x);

    // Paused, the frames stop; Next Frame moves a frame, Next Beat to the
    // frame before the next throw leaves its hand, as the stage shows it,
    // and from there one beat on.
    playback().pauseAction()->trigger();
    const double paused = ladder().present();
    playback().nextFrameAction()->trigger();
    EXPECT_NEAR(ladder().present(), paused + FrameBeats(), 1e-9);
    const double mid = ladder().present();
    playback().nextBeatAction()->trigger();
    const double beforeThrow = ladder().present();
    EXPECT_GT(beforeThrow, mid);
    EXPECT_NEAR(beforeThrow + FrameBeats(), std::floor(mid) + 1, 1e-9);
    playback().nextBeatAction()->trigger();
    EXPECT_NEAR(ladder().present(), beforeThrow + 1, 1e-9);
    // The throw about to leave its hand is drawn already.
    ASSERT_NE(ArcOn(std::llround(ladder().present() + FrameBeats())), nullptr);
}

TEST_F(LadderWindow, ALiveChangeShowsItsLeadInInAmberAndColourBallsColoursEachArc) {
    Start();
    Juggle("3");
    Frames(30);
    Juggle("531");
    Frames(60);
    int leadIn = 0;
    for (const dcd::LadderArc& arc : ladder().figures().Arcs) {
        const dcd::LadderThrow& t = ladder().diagram().Throws[static_cast<size_t>(arc.Throw)];
        EXPECT_EQ(arc.Colour, t.LeadIn ? dcd::LadderLeadInInk : dcd::LadderInk);
        leadIn += t.LeadIn ? 1 : 0;
    }
    EXPECT_GE(leadIn, 1);

    mainUi().colourBallsAction->trigger();
    std::vector<uint32_t> colours;
    for (const dcd::LadderArc& arc : ladder().figures().Arcs)
        if (!arc.LeadIn) colours.push_back(arc.Colour);
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    EXPECT_EQ(colours.size(), 3U);  // three balls, three colours
}

TEST_F(LadderWindow, TheViewMenuHidesAndShowsItAndTheWindowFollows) {
    Start();
    mainWindow().resize(808, 800);
    const QRect stage = mainUi().stageView->geometry();
    EXPECT_TRUE(mainUi().showLadderAction->isChecked());
    EXPECT_FALSE(ladder().isHidden());
    EXPECT_GE(ladder().y(), mainUi().stateStrip->geometry().bottom());

    mainUi().showLadderAction->trigger();
    EXPECT_TRUE(ladder().isHidden());
    EXPECT_EQ(mainWindow().height(), 800 - 6 - dcd::LadderView::ViewHeight);
    EXPECT_EQ(mainUi().stageView->geometry(), stage);
    // Hidden it keeps following, and shows the present when shown again.
    Frames(20);
    mainUi().showLadderAction->trigger();
    EXPECT_FALSE(ladder().isHidden());
    EXPECT_EQ(mainWindow().height(), 800);
    EXPECT_EQ(mainUi().stageView->geometry(), stage);
    EXPECT_DOUBLE_EQ(ladder().present(), mainUi().ladderHistory.Present());

    // With the state strip hidden the ladder moves up into its place.
    const int strip = mainUi().stateStrip->y();
    mainUi().showStateStripAction->trigger();
    mainWindow().layOut(808, 580);
    EXPECT_EQ(ladder().y(), strip);
    mainUi().showStateStripAction->trigger();
}

TEST_F(LadderWindow, AClickOnAThrowPausesThereAndMarksIt) {
    Start();
    Juggle("3");
    Frames(40);
    // A past throw: paused and marked, the stage stays where it is.
    const int64_t past = static_cast<int64_t>(std::floor(ladder().present())) - 2;
    const dcd::LadderArc* arc = ArcOn(past);
    ASSERT_NE(arc, nullptr);
    const double present = ladder().present();
    QTest::mouseClick(&ladder(), Qt::LeftButton, {},
                      QPoint(int(std::lround(arc->Dot.X)), int(std::lround(arc->Dot.Y))));
    EXPECT_TRUE(mainUi().frameTimer->State().Paused());
    ASSERT_TRUE(ladder().marked().has_value());
    EXPECT_EQ(ladder().marked()->Beat, past);
    EXPECT_DOUBLE_EQ(ladder().present(), present);

    // A throw about to leave its hand: the stage steps to it.
    playback().pauseAction()->trigger();
    while (mainUi().ladderHistory.Throws().back().Beat <= ladder().present()) mainWindow().frameTick();
    const int64_t ahead = mainUi().ladderHistory.Throws().back().Beat;
    arc = ArcOn(ahead);
    ASSERT_NE(arc, nullptr);
    QTest::mouseClick(&ladder(), Qt::LeftButton, {},
                      QPoint(int(std::lround(arc->Dot.X)), int(std::lround(arc->Dot.Y))));
    EXPECT_TRUE(mainUi().frameTimer->State().Paused());
    EXPECT_DOUBLE_EQ(ladder().present(), static_cast<double>(ahead));
    EXPECT_EQ(ladder().marked()->Beat, ahead);

    // A fresh start drops the mark.
    Juggle("(4,4)");
    EXPECT_FALSE(ladder().marked().has_value());
}

// A pattern typed that is not valid: the ladder stands still on one cycle of
// it with its faults ringed where the reason says the balls do not fit, and
// goes back to the stage when the box holds a valid pattern or Juggle runs.
TEST_F(LadderWindow, ATypedPatternThatIsNotValidShowsItsFaultsUntilTheBoxIsValidOrJuggleRuns) {
    struct Case {
        const char* typed;
        const char* place;  // the words of the reason naming the crowded place
        int juggler;        // the crowded place, beats counting from 1
        dcd::Hand side;
        int beat;
    };
    const Case cases[] = {
        // A vanilla reason names the beat only; the balls land in the left hand.
        {"543", "on beat 6", 0, dcd::Hand::Left, 6},
        {"<3p 3|3p 4>", "juggler B's left hand gets 2 balls on beat 6", 1, dcd::Hand::Left, 6},
    };
    Start();
    Juggle("3");
    Frames(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        mainUi().patternEdit->setText(c.typed);
        ASSERT_TRUE(ladder().typed().has_value());
        const dcd::LadderDiagram& typed = *ladder().typed();
        const std::string reason = mainUi().validityIcon->toolTip().toStdString();
        EXPECT_NE(reason.find(c.place), std::string::npos) << reason;
        // The crowded place is the one the reason names.
        const auto crowded = std::find_if(typed.Faults.begin(), typed.Faults.end(),
                                          [](const dcd::LadderFault& f) { return f.Landing > f.Throwing; });
        ASSERT_NE(crowded, typed.Faults.end());
        EXPECT_EQ(crowded->Beat + 1, c.beat);
        EXPECT_EQ(crowded->Juggler, c.juggler);
        EXPECT_EQ(crowded->Side, c.side);
        // Each fault is ringed on its beat's column and its hand's row.
        const dcd::LadderFigures& f = ladder().typedFigures();
        ASSERT_EQ(f.Faults.size(), typed.Faults.size());
        for (const dcd::LadderFaultMark& m : f.Faults) {
            const dcd::LadderFault& fault = typed.Faults[static_cast<size_t>(m.Fault)];
            const auto column = std::find(f.Beats.begin(), f.Beats.end(), fault.Beat);
            ASSERT_NE(column, f.Beats.end());
            EXPECT_DOUBLE_EQ(m.At.X, f.BeatX[static_cast<size_t>(column - f.Beats.begin())]);
            const int row = 2 * fault.Juggler + (fault.Side == dcd::Hand::Left ? 0 : 1);
            EXPECT_DOUBLE_EQ(m.At.Y, f.RowY[static_cast<size_t>(row)]);
        }
        // Every beat of the cycle, and where its last throw lands, is in view.
        EXPECT_GE(f.BeatX.front(), 0);
        EXPECT_LE(f.BeatX.back(), ladder().width());
        // Frames go on behind it; the typed pattern stays still.
        const std::vector<double> columns = f.BeatX;
        Frames(5);
        EXPECT_EQ(ladder().typedFigures().BeatX, columns);
    }
    // A valid pattern in the box: the stage's ladder again.
    mainUi().patternEdit->setText("531");
    EXPECT_FALSE(ladder().typed().has_value());
    // One far longer than the view is wide is not drawn.
    mainUi().patternEdit->setText(QString("531").repeated(700) + "4");
    EXPECT_FALSE(ladder().typed().has_value());
    mainUi().patternEdit->setText(QString("531").repeated(300) + "4");
    EXPECT_TRUE(ladder().typed().has_value());
    mainUi().patternEdit->setText("543");
    ASSERT_TRUE(ladder().typed().has_value());
    // Juggle runs: the stage's ladder again.
    mainUi().juggleButton->click();
    EXPECT_FALSE(ladder().typed().has_value());
    const double before = ladder().present();
    Frames(3);
    EXPECT_GT(ladder().present(), before);
}
