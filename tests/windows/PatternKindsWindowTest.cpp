// The main window with synchronous, multiplex and mixed patterns: the
// validity icon, the status line's reason and offers as the pattern is typed,
// the presets' submenus, and the routine list.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "animator/StatusLine.h"
#include "notation/Passing.h"
#include "notation/PatternDiagnosis.h"
#include "tests/windows/WindowFixture.h"

namespace {

class PatternKinds : public WindowTest {
protected:
    StatusLine& status() { return *mainUi().statusLine; }
    bool IconValid() { return mainUi().validityIcon->pixmap().toImage() == mainUi().validPicture.toImage(); }
    bool IconNotValid() { return mainUi().validityIcon->pixmap().toImage() == mainUi().notValidPicture.toImage(); }
    // Types into the box as a juggler does, replacing what it held.
    void Type(const char* text) {
        QLineEdit& box = *mainUi().patternEdit;
        box.setFocus();
        box.selectAll();
        QTest::keyClicks(&box, text);
    }
};

}  // namespace

TEST_F(PatternKinds, TheReasonAndOffersFollowTyping) {
    Start();
    mainWindow().show();
    QApplication::setActiveWindow(&mainWindow());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));

    struct Case {
        const char* typed;
        const char* reason;  // "" for a valid pattern
        bool offers;         // some are shown
    };
    const Case cases[] = {
        {"(4,3)",
         "Not a valid siteswap: beat 4: the 3 from the right hand is odd, so it lands on the pair's empty beat", true},
        {"(4x,4)", "right hand, beat 5: the 4x from the left hand and the 4 from the right hand both land", true},
        {"(4x, 4)", "right hand, beat 5: the 4x from the left hand and the 4 from the right hand both land", true},
        {"[44]3", "right hand, beat 5: 3 balls land, but it throws 2", true},
        {"(2x,[22])", "right hand, beat 3: 3 balls land, but it throws 2", true},
        {"4x*", "but that hand does not throw then", true},
        // Still being typed: named with the position, no offers, no box.
        {"(4,", "Not a valid siteswap: '(4,': position 4: the right hand's throw expected", false},
        {"[]", "an empty multiplex '[]' holds no throw", false},
        {"(4,4)", "", false},
        {"(4, 4) (4,4)", "", false},
        {"[3 4]23", "", false},
        {"(6x,4)*", "", false},
        {"([44x],2)*", "", false},
        {"4x1(4x,3x)*", "", false},
        // Vanilla text as it always was: 5x3 is three throws.
        {"5x3", "Not a valid siteswap: the throws add up to 41, which 3 throws cannot share out evenly", true},
    };
    for (const Case& c : cases) {
        Type(c.typed);
        const std::string reason = status().findChild<QLabel*>("reasonLabel")->text().toStdString();
        if (*c.reason == '\0') {
            EXPECT_TRUE(IconValid()) << c.typed;
            EXPECT_EQ(reason, "") << c.typed;
            EXPECT_EQ(mainUi().validityIcon->toolTip(), "A valid siteswap") << c.typed;
            EXPECT_TRUE(status().findChild<QLabel*>("offersLabel")->isHidden()) << c.typed;
            continue;
        }
        EXPECT_TRUE(IconNotValid()) << c.typed;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.typed << ": " << reason;
        EXPECT_EQ(mainUi().validityIcon->toolTip().toStdString(), reason) << c.typed;
        EXPECT_EQ(!status().offers().empty(), c.offers) << c.typed;
        EXPECT_LE(status().offers().size(), 3u) << c.typed;
        for (const std::string& offer : status().offers()) {
            EXPECT_TRUE(dcd::IsValidPatternText(offer)) << c.typed << " offers " << offer;
            // Of the same shape: a synchronous or multiplex pattern gets
            // offers of its kind, a vanilla one vanilla offers.
            EXPECT_EQ(dcd::IsVanillaText(offer), dcd::IsVanillaText(c.typed)) << c.typed << " offers " << offer;
        }
    }
    EXPECT_TRUE(platform.Errors.isEmpty()) << platform.Errors.join("\n").toStdString();
    // Nothing typed was juggled.
    EXPECT_EQ(animator().Playing().Siteswap, "5");
}

// A valid pattern with no balls: the icon says it is valid and that there
// is nothing to juggle, and Juggle says so too. Vanilla `0` keeps its words.
TEST_F(PatternKinds, APatternWithNoBallsHasNothingToJuggle) {
    Start();
    for (const char* text : {"(0,0)", "[0 0]"}) {
        mainUi().patternEdit->setText(text);
        EXPECT_TRUE(IconValid()) << text;
        EXPECT_EQ(mainUi().validityIcon->toolTip().toStdString(),
                  "A valid siteswap, but a pattern with no balls has nothing to juggle")
            << text;
        platform.Errors.clear();
        mainUi().juggleButton->click();
        ASSERT_EQ(platform.Errors.size(), 1) << text;
        EXPECT_EQ(platform.Errors[0].toStdString(),
                  "Denicomdelo|'" + std::string(text) +
                      "' cannot be juggled: a pattern with no balls has nothing to juggle.");
        EXPECT_EQ(animator().Playing().Siteswap, "5") << text;
    }
    mainUi().patternEdit->setText("0");
    EXPECT_TRUE(IconValid());
    EXPECT_EQ(mainUi().validityIcon->toolTip(), "A valid siteswap");
}

// Twelve throws of 35, all landing on one crowded site: the status line's
// search stops at its budget and says so; `check` searches them all.
TEST_F(PatternKinds, AnOffersSearchCutShortSaysSo) {
    Start();
    mainUi().patternEdit->setText("[zzzzzzzz][zzzz]");
    EXPECT_TRUE(IconNotValid());
    EXPECT_TRUE(status().offers().empty());
    EXPECT_FALSE(status().findChild<QLabel*>("offersLabel")->isHidden());
    EXPECT_EQ(status().findChild<QLabel*>("offersLabel")->text(), "Search for nearby valid patterns cut short");
    EXPECT_TRUE(
        status().findChild<QLabel*>("reasonLabel")->text().startsWith("Not a valid siteswap: left hand, beat "));
    const dcd::PatternRepairSearch whole = dcd::SearchPatternRepairs("[zzzzzzzz][zzzz]", 3, dcd::NoRepairBudget);
    EXPECT_FALSE(whole.Cut);
    EXPECT_GT(whole.Work, dcd::StatusLineRepairBudget);
    // A short search is not cut.
    mainUi().patternEdit->setText("(4x,4)");
    EXPECT_EQ(status().offers().size(), 3u);
    EXPECT_FALSE(status().findChild<QLabel*>("offersLabel")->text().contains("cut short"));
}

TEST_F(PatternKinds, AnOfferClickedGoesInTheBox) {
    Start();
    mainUi().patternEdit->setText("(4,3)");
    ASSERT_FALSE(status().offers().empty());
    const std::string first = status().offers()[0];
    EXPECT_TRUE(status()
                    .findChild<QLabel*>("offersLabel")
                    ->text()
                    .contains(QString("<a href=\"0\">%1</a>").arg(first.c_str())));
    emit status().findChild<QLabel*>("offersLabel")->linkActivated("0");
    EXPECT_EQ(mainUi().patternEdit->text().toStdString(), first);
    EXPECT_TRUE(IconValid());
    EXPECT_TRUE(status().findChild<QLabel*>("reasonLabel")->text().isEmpty());
    EXPECT_TRUE(status().offers().empty());
}

TEST_F(PatternKinds, ThePresetsHaveSynchronousMultiplexAndPassingSubmenus) {
    Start();
    QMenu& patterns = *mainUi().patternsMenu;
    // Random, the vanilla presets as they were, a separator, the submenus.
    const QList<QAction*> items = patterns.actions();
    ASSERT_EQ(items.size(), 1 + 9 + 1 + 3);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(items[1 + i], mainUi().presetActions[static_cast<size_t>(i)]);
    EXPECT_TRUE(items[10]->isSeparator());
    const std::vector<std::pair<QString, std::vector<std::string>>> expected = {
        {"&Synchronous", {"(4,4)", "(4x,4x)", "(6x,4)*", "(4,2x)*"}},
        {"&Multiplex", {"[43]23", "24[54]", "([44x],2)*", "(2x,[22x])"}},
        {"&Passing",
         {"<3p|3p>", "<3p 3|3p 3>", "<3p 3 3|3p 3 3>", "<3p 3 3 3|3p 3 3 3>", "<4p 3|3 4p>",
          "<3p2 3 3p3 3|3p1 3 3 3|3 3 3p1 3>"}},
    };
    size_t at = 0;
    for (size_t m = 0; m < expected.size(); ++m) {
        QMenu* submenu = items[11 + static_cast<int>(m)]->menu();
        ASSERT_NE(submenu, nullptr);
        EXPECT_EQ(submenu, mainUi().presetSubmenus[m]);
        EXPECT_EQ(submenu->title(), expected[m].first);
        const QList<QAction*> presets = submenu->actions();
        ASSERT_EQ(presets.size(), static_cast<int>(expected[m].second.size()));
        for (int i = 0; i < presets.size(); ++i, ++at) {
            const std::string& pattern = expected[m].second[static_cast<size_t>(i)];
            EXPECT_EQ(presets[i]->text().toStdString(), pattern);
            ASSERT_EQ(mainUi().submenuPresetActions.at(at), presets[i]);
            // Each puts its pattern in the box, shown valid, and ends random
            // juggling (started from a vanilla box).
            mainUi().patternEdit->setText("531");
            mainUi().randomAction->trigger();
            ASSERT_TRUE(animator().Random().Active);
            presets[i]->trigger();
            EXPECT_EQ(mainUi().patternEdit->text().toStdString(), pattern);
            EXPECT_FALSE(animator().Random().Active) << pattern;
            EXPECT_FALSE(mainUi().randomAction->isChecked()) << pattern;
            EXPECT_TRUE(IconValid()) << pattern;
            const bool passing = pattern[0] == '<';
            EXPECT_EQ(mainUi().validityIcon->toolTip(), passing ? "A valid passing pattern" : "A valid siteswap")
                << pattern;
            // And juggles it, every juggler on the stage.
            EXPECT_EQ(animator().Playing().Siteswap, pattern);
            EXPECT_EQ(animator().Tuning().Jugglers, passing ? dcd::ParsePassing(pattern).Jugglers() : 1) << pattern;
        }
    }
}

TEST_F(PatternKinds, TheRoutineListTakesEntriesOfEveryKind) {
    Start();
    QTemporaryDir dir;
    OpenRoutineFile(dir, "(4,2x)*\r\n(4,3)\r\n[43]23\r\n(2x,[22x]\r\n");
    // Only the lines that are not valid show red, with the reason.
    const LinesModel& model = generatorUi().routineList->Model();
    for (int row : {0, 2}) EXPECT_FALSE(model.data(model.index(row), Qt::ForegroundRole).isValid()) << row;
    EXPECT_TRUE(model.data(model.index(1), Qt::ForegroundRole).isValid());
    EXPECT_TRUE(model.data(model.index(1), Qt::ToolTipRole)
                    .toString()
                    .startsWith("Not a valid siteswap: beat 4: the 3 from the right hand is odd"));
    EXPECT_TRUE(model.data(model.index(3), Qt::ToolTipRole).toString().contains("position 10"));

    // Add... takes a synchronous entry and refuses one that is not valid.
    QAction* add = generatorUi().routineMenu->actions().front();
    platform.Answers = {"([44x],2)*", "(4x,4)"};
    add->trigger();
    add->trigger();
    ASSERT_EQ(platform.Errors.size(), 1);
    EXPECT_TRUE(platform.Errors[0].startsWith("Denicomdelo|(4x,4) is not a valid siteswap: right hand, beat 5: the 4x"))
        << platform.Errors[0].toStdString();
    EXPECT_EQ(generatorUi().routineList->Model().Lines(),
              (std::vector<std::string>{"(4,2x)*", "(4,3)", "[43]23", "(2x,[22x]", "([44x],2)*"}));
}
