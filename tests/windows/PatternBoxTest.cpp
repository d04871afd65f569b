// The pattern box and the Patterns menu as a juggler uses them: pasted text,
// Enter, refusals that say what to write, and the Random item's check mark.
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "tests/windows/WindowFixture.h"

using ThePatternBox = WindowTest;

// Return and the keypad's Enter are separate key codes in Qt, so each is sent once. The first
// juggles 744. The second meets a pattern that is refused, so the single error shows the key got
// through, and 744 plays on.
TEST_F(ThePatternBox, EnterJugglesAsTheButtonDoes) {
    Start();
    mainUi().patternEdit->setText("744");
    QTest::keyClick(mainUi().patternEdit, Qt::Key_Return);
    EXPECT_EQ(animator().Playing().Siteswap, "744");
    mainUi().patternEdit->setText("5A");
    QTest::keyClick(mainUi().patternEdit, Qt::Key_Enter);
    EXPECT_EQ(platform.Errors.size(), 1);
    EXPECT_EQ(animator().Playing().Siteswap, "744");
}

TEST_F(ThePatternBox, AResultPastedWithItsLineEndIsJuggledAndShownTrimmed) {
    Start();
    QGuiApplication::clipboard()->setText("97531\r\n");
    // Selecting first makes the paste replace the pattern already in the box instead of joining
    // it.
    mainUi().patternEdit->selectAll();
    mainUi().patternEdit->paste();
    mainUi().juggleButton->click();
    EXPECT_TRUE(platform.Errors.isEmpty()) << platform.Errors.join("\n").toStdString();
    EXPECT_EQ(animator().Playing().Siteswap, "97531");
    EXPECT_EQ(mainUi().patternEdit->text(), "97531");
}

TEST_F(ThePatternBox, ARefusedCharacterIsShownVisiblyWithWhatToWrite) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"5\r3",
         "'\\x0D' is not a valid integer value. Throws are written 0 to 9, then a to z (small letters) for "
         "10 to 35, then { | } ~ for 36 to 39."},
        {"5\t3",
         "'\\t' is not a valid integer value. Throws are written 0 to 9, then a to z (small letters) for "
         "10 to 35, then { | } ~ for 36 to 39."},
        {"4,4",
         "',' is not a valid integer value. A synchronous pair is written in parentheses, such as (4,4), and a "
         "multiplex in brackets, such as [43]23."},
    };
    Start();
    // The errors are cleared on each pass, so the count of one and index 0 refer to this case
    // alone.
    for (const auto& c : cases) {
        platform.Errors.clear();
        Juggle(c.typed);
        ASSERT_EQ(platform.Errors.size(), 1) << c.typed;
        // The whole string is compared, not split at the bar, because a message may hold a bar of
        // its own, as in "{ | } ~".
        EXPECT_EQ(platform.Errors[0], QString("Denicomdelo|") + c.shown);
        EXPECT_FALSE(platform.Errors[0].contains('\r'));
        EXPECT_FALSE(platform.Errors[0].contains('\t'));
    }
    // The dwell ratio's refusal says where it is set.
    platform.Errors.clear();
    // 531 is a valid siteswap, so the refusal can come only from the ratio.
    optionsUi().dwellRatioEdit->setText("0");
    Juggle("531");
    ASSERT_EQ(platform.Errors.size(), 1);
    EXPECT_EQ(platform.Errors[0],
              "Denicomdelo|The dwell ratio must be above 0, not 0. The dwell ratio comes from the "
              "Options window's Dwell Ratio box.");
}

TEST_F(ThePatternBox, TheRandomItemIsCheckedWhileRandomJugglingRuns) {
    Start();
    QAction& random = *mainUi().randomAction;
    EXPECT_FALSE(random.isChecked());
    random.trigger();
    EXPECT_TRUE(animator().Random().Active);
    EXPECT_TRUE(random.isChecked());
    // Triggering a checkable QAction flips its check mark, so a second choice would clear it
    // unless the handling sets it again.
    random.trigger();  // chosen again: still running, still checked
    EXPECT_TRUE(random.isChecked());
    Juggle("5X");  // refused: random juggling goes on
    EXPECT_TRUE(random.isChecked());
    Juggle("531");
    EXPECT_FALSE(random.isChecked());

    // 531 ended random juggling, so it is started again to let the preset be seen ending it.
    random.trigger();
    mainUi().presetActions[1]->trigger();
    EXPECT_FALSE(random.isChecked());

    // A pattern juggled from the generator window.
    random.trigger();
    generatorUi().resultList->Append("441");
    generatorWindow().juggleResult(0);
    EXPECT_EQ(animator().Playing().Siteswap, "441");
    EXPECT_FALSE(random.isChecked());

    // Random juggling that is refused leaves the item unchecked.
    optionsUi().dwellRatioEdit->setText("x");
    // The trigger itself checks the item before the refusal is known, so the refusal has to take
    // the mark off again.
    random.trigger();
    EXPECT_FALSE(animator().Random().Active);
    EXPECT_FALSE(random.isChecked());
}

TEST_F(ThePatternBox, TheFileMenuLoadsABackground) {
    // The ampersand is Qt's mnemonic marker: text() returns it, while the menu underlines the B
    // instead.
    EXPECT_EQ(mainUi().loadBackgroundAction->text(), "Load &Background");
}
