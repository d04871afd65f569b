// The main window with passing patterns: the validity icon, the reason in a
// passer's words and the offers as the pattern is typed, Juggle, and a live
// change from one passing pattern into another.
#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <string>

#include "animator/StatusLine.h"
#include "notation/Passing.h"
#include "notation/PatternDiagnosis.h"
#include "tests/windows/WindowFixture.h"

namespace {

// Adds shortcuts for the passing tests to the window fixture. The icon is compared as an image
// because QPixmap has no comparison by content, and Frames steps the animator directly, so no
// timer or waiting is involved.
class PassingWindow : public WindowTest {
protected:
    StatusLine& status() { return *mainUi().statusLine; }
    bool IconValid() { return mainUi().validityIcon->pixmap().toImage() == mainUi().validPicture.toImage(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) animator().FrameStep();
    }
};

}  // namespace

TEST_F(PassingWindow, TheReasonAndOffersFollowTyping) {
    Start();
    struct Case {
        const char* typed;
        const char* reason;  // "" for a valid pattern
        bool offers;
    };
    // In "<3p|3>" both 3s are thrown on beat 1 and come down to juggler B on beat 1 + 3 = 4, while
    // A gets nothing. Positions count from 1: "<3p|3p" has 6 characters, so the missing '>'
    // belongs at 7.
    const Case cases[] = {
        {"<3p|3>", "Not a valid passing pattern: juggler B's left hand gets 2 balls on beat 4 and throws 1", true},
        {"<4p 3|3 3p>", "Not a valid passing pattern: juggler ", true},
        // Still being typed: the position and what was expected, no offers.
        {"<3p|3p", "Not a valid passing pattern: '<3p|3p': position 7: '>' expected", false},
        {"<3p3|3p>", "position 4: a juggler number from 1 to 2 expected after 'p', 3 found", false},
        {"<3p|3p>", "", false},
        {"<4p 3|3 4p>", "", false},
        {"<(4xp,4x)|(4xp,4x)>", "", false},
    };
    for (const Case& c : cases) {
        mainUi().patternEdit->setText(c.typed);
        // Read straight after setText without running the event loop: patterns as short as these
        // are judged at once, unlike the very long one in the main window's tests.
        const std::string reason = status().findChild<QLabel*>("reasonLabel")->text().toStdString();
        if (*c.reason == '\0') {
            EXPECT_TRUE(IconValid()) << c.typed;
            EXPECT_EQ(reason, "") << c.typed;
            EXPECT_EQ(mainUi().validityIcon->toolTip(), "A valid passing pattern") << c.typed;
            continue;
        }
        EXPECT_FALSE(IconValid()) << c.typed;
        // A search for part of the text, so a row may give just the beginning or the telling piece
        // of the reason.
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.typed << ": " << reason;
        EXPECT_EQ(mainUi().validityIcon->toolTip().toStdString(), reason) << c.typed;
        EXPECT_EQ(!status().offers().empty(), c.offers) << c.typed;
        EXPECT_LE(status().offers().size(), 3u) << c.typed;
        for (const std::string& offer : status().offers()) {
            // Valid passing patterns for as many jugglers.
            EXPECT_TRUE(dcd::IsValidPatternText(offer)) << c.typed << " offers " << offer;
            // Parsing the typed text works here because half-typed patterns, which do not parse,
            // have no offers and never reach this loop.
            EXPECT_EQ(dcd::ParsePassing(offer).Jugglers(), dcd::ParsePassing(c.typed).Jugglers()) << offer;
        }
    }
    // Typing speaks through the status line alone: no error box opens, and the stage keeps its
    // pattern until Juggle.
    EXPECT_TRUE(platform.Errors.isEmpty()) << platform.Errors.join("\n").toStdString();
    EXPECT_EQ(animator().Playing().Siteswap, "5");
}

TEST_F(PassingWindow, AnOfferClickedIsJuggled) {
    Start();
    mainUi().patternEdit->setText("<3p|3>");
    ASSERT_FALSE(status().offers().empty());
    // A copy, because the click changes the text and with it the offers.
    const std::string first = status().offers()[0];
    // Emitted by hand in place of a mouse click. The link carries the index of the offer, so "0"
    // is the first.
    emit status().findChild<QLabel*>("offersLabel")->linkActivated("0");
    EXPECT_EQ(mainUi().patternEdit->text().toStdString(), first);
    EXPECT_TRUE(IconValid());
    EXPECT_EQ(animator().Playing().Siteswap, first);
    EXPECT_EQ(animator().Tuning().Jugglers, 2);
}

TEST_F(PassingWindow, JuggleChangesLiveAndBack) {
    Start();
    Juggle("<3p 3|3p 3>");
    ASSERT_TRUE(platform.Errors.isEmpty()) << platform.Errors.join("\n").toStdString();
    EXPECT_EQ(animator().Tuning().Jugglers, 2);
    Frames(45);
    // The count of set-ups so far. It must be the same at the end, which shows that the changes
    // were made with the balls in the air and not by starting again.
    const uint32_t setUps = animator().SetUps();
    // The throws average 3 in both patterns, so each juggler keeps 3 balls and none has to be
    // added or taken away. The second round changes back.
    for (const char* next : {"<3p 3 3 3|3p 3 3 3>", "<3p 3|3p 3>"}) {
        Juggle(next);
        EXPECT_TRUE(platform.Errors.isEmpty()) << next;
        EXPECT_EQ(animator().Playing().Siteswap, next);
        EXPECT_TRUE(animator().Playing().SmoothChange) << next;
        // Gives the change time to play out before the next one; a catch that fails on the way
        // would show in Misses below.
        Frames(150);
    }
    EXPECT_EQ(animator().SetUps(), setUps);
    EXPECT_EQ(animator().Beats().Misses, 0u);
    // A pattern that is not valid is refused with the passer's reason; the
    // stage goes on juggling what it juggled.
    Juggle("<3p|3>");
    // A refused pattern does open a box when Juggle is pressed, with the same reason that typing
    // shows in the status line.
    ASSERT_EQ(platform.Errors.size(), 1);
    EXPECT_TRUE(platform.Errors[0].contains("juggler B's left hand gets 2 balls on beat 4"))
        << platform.Errors[0].toStdString();
    EXPECT_EQ(animator().Playing().Siteswap, "<3p 3|3p 3>");
}

TEST_F(PassingWindow, TheWindowWidensForTheJugglersAndGoesBackForOne) {
    Start();
    mainWindow().show();
    // 700 is narrower than the 644 + 80 = 724 that two jugglers ask for, so the window has to
    // grow, and it is not the default width, so going back to it shows that the user's size was
    // remembered.
    mainWindow().resize(700, mainWindow().height());
    // Resizing and laying out go through the event queue, so events are processed before sizes are
    // read, here and after each Juggle.
    QApplication::processEvents();
    const QSize before = mainWindow().size();
    const QRect stage = mainUi().stageView->geometry();
    const QRect room = mainWindow().screen()->availableGeometry();
    // The frame around the window takes room on the screen too, so it comes off the width
    // available.
    const int border = mainWindow().frameGeometry().width() - mainWindow().width();
    // As wide as the stage and 80 pixels beside it, within the screen.
    const auto widened = [&](int stageWidth) { return std::min(stageWidth + 80, room.width() - border); };
    Juggle("<3p 3|3p 3>");
    QApplication::processEvents();
    EXPECT_EQ(mainWindow().width(), widened(644));
    EXPECT_EQ(mainUi().stageView->Image().size(), QSize(644, 482));
    // The stage is shown at full size only if the window got 644 pixels and a margin of 8 on both
    // sides. On a narrower screen it is scaled down, and this check is left out.
    if (mainWindow().width() >= 644 + 16) {
        EXPECT_EQ(mainUi().stageView->geometry().size(), QSize(644, 482));
    }
    Juggle("<3p|3p|3p>");
    QApplication::processEvents();
    // Three jugglers take 3 * 322 = 966 pixels, so the window asks for 966 + 80 = 1046 or what the
    // screen allows.
    EXPECT_EQ(mainWindow().width(), widened(966));
    EXPECT_TRUE(room.contains(mainWindow().frameGeometry())) << room.width();
    EXPECT_EQ(mainUi().stageView->Image().size(), QSize(966, 482));
    // The stage inside the window, its shape kept.
    const QRect wide = mainUi().stageView->geometry();
    EXPECT_GE(wide.left(), 0);
    EXPECT_LE(wide.right(), mainWindow().width());
    // Scaling the shown width back to a height of 482 must give 966 again; 3 pixels are allowed
    // for rounding.
    EXPECT_NEAR(wide.width() * 482.0 / wide.height(), 966, 3);
    // At 2x the picture is twice the wide stage.
    mainUi().zoomTwoAction->trigger();
    QApplication::processEvents();
    EXPECT_EQ(mainUi().stageView->Image().size(), QSize(1932, 964));
    // Back to normal size first, so that the comparison with the starting layout is not upset by
    // the zoom.
    mainUi().zoomOneAction->trigger();
    QApplication::processEvents();
    // One juggler again: the window and the stage as they were.
    Juggle("3");
    QApplication::processEvents();
    EXPECT_EQ(mainWindow().size(), before);
    EXPECT_EQ(mainUi().stageView->geometry(), stage);
    EXPECT_TRUE(platform.Errors.isEmpty()) << platform.Errors.join("\n").toStdString();
}

TEST_F(PassingWindow, ExportsFramesAsWideAsTheStage) {
    Start();
    Juggle("<3p 3|3p 3>");
    mainUi().showHandsAction->trigger();
    QTemporaryDir dir;
    const QString path = dir.filePath("passing.gif");
    // Queued before the export, whose file dialog takes it as the chosen name.
    platform.Answers = {path};
    mainUi().exportAction->trigger();
    // An ASSERT, because after a failed export there would be no file for the reader.
    ASSERT_TRUE(platform.Errors.isEmpty()) << platform.Errors.join("\n").toStdString();
    QImageReader reader(path);
    QImage first;
    ASSERT_TRUE(reader.read(&first));
    // Two jugglers side by side: 2 * 322 = 644, at the height of a single stage.
    EXPECT_EQ(first.size(), QSize(644, 482));
}
