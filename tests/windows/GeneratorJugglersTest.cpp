// The generator window's Options > Jugglers: one juggler at first, as
// before; two or three list the passing search's patterns, Stop ends a long
// Compile, and settings it does not list are refused through the error box.
#include <QApplication>
#include <QTimer>

#include "generator/core/GeneratorSearch.h"
#include "generator/core/PassingSearch.h"
#include "tests/support/SearchSinks.h"
#include "tests/windows/WindowFixture.h"

namespace {

// Runs the same search directly, without the window, so a test can compare the window's list with
// it line by line, order included. Fields not set here keep their GeneratorSettings defaults, so
// the match holds only while the window's other options agree with those defaults.
std::vector<std::string> CoreListing(int jugglers, int props, int period, int maxThrow, bool nonPrimes) {
    dcd::GeneratorSettings unit;
    unit.Jugglers = jugglers;
    unit.PropCount = props;
    unit.Period = period;
    unit.GenMaxThrow = maxThrow;
    unit.AllowNonPrimes = nonPrimes;
    return dcd::support::ListingOf(unit);
}

// Looks the menu item up by object name, jugglers2Action for two. The result is null when no item
// has that name, so the first test asserts all three before it uses them.
QAction* JugglersItem(GeneratorWindow& window, int n) {
    return window.findChild<QAction*>(QString("jugglers%1Action").arg(n));
}

}  // namespace

using GeneratorJugglers = WindowTest;

TEST_F(GeneratorJugglers, ListThePassingSearchAndBackToOne) {
    GeneratorWindow& w = generatorWindow();
    dcd::GeneratorWindowTestAccess ui = generatorUi();
    for (int n = 1; n <= 3; ++n) ASSERT_NE(JugglersItem(w, n), nullptr) << n;
    EXPECT_TRUE(JugglersItem(w, 1)->isChecked());  // one juggler at first
    const struct {
        int Jugglers, Props, Period, MaxThrow;
        bool NonPrimes;
    } cases[] = {{2, 6, 2, 4, true}, {2, 7, 3, 5, false}, {3, 9, 2, 4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Jugglers << " " << c.Props << " " << c.Period << " " << c.MaxThrow);
        JugglersItem(w, c.Jugglers)->trigger();
        EXPECT_TRUE(JugglersItem(w, c.Jugglers)->isChecked());
        // The items exclude each other: choosing two or three unchecks one.
        EXPECT_FALSE(JugglersItem(w, 1)->isChecked());
        ui.propsSpin->SetValue(c.Props);
        ui.periodSpin->SetValue(c.Period);
        ui.maxThrowSpin->SetValue(c.MaxThrow);
        // Set in each case, since the option otherwise carries over from the case before.
        ui.includeNonPrimesAction->setChecked(c.NonPrimes);
        ui.compileButton->click();
        const std::vector<std::string> expected = CoreListing(c.Jugglers, c.Props, c.Period, c.MaxThrow, c.NonPrimes);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(ui.resultList->Model().Lines(), expected);
        EXPECT_EQ(w.progress().FoundCount, static_cast<int>(expected.size()));
        EXPECT_TRUE(ui.saveListAsAction->isEnabled());
    }
    // One juggler again: the defaults' listing.
    JugglersItem(w, 1)->trigger();
    // The last case left this on, and the expected list is the one without non-primes.
    ui.includeNonPrimesAction->setChecked(false);
    ui.propsSpin->SetValue(3);
    ui.periodSpin->SetValue(3);
    ui.maxThrowSpin->SetValue(7);
    ui.compileButton->click();
    EXPECT_EQ(ui.resultList->Model().Lines(),
              std::vector<std::string>({"720", "630", "612", "603", "531", "522", "504", "441"}));
    EXPECT_TRUE(platform.Errors.empty());
}

// The click on Compile returns only when the search has ended, so both timers can fire in between
// only if the search hands back to the event loop.
TEST_F(GeneratorJugglers, APassingCompileKeepsTheWindowAnswering) {
    GeneratorWindow& w = generatorWindow();
    dcd::GeneratorWindowTestAccess ui = generatorUi();
    JugglersItem(w, 3)->trigger();
    ui.propsSpin->SetValue(9);
    ui.periodSpin->SetValue(6);
    ui.maxThrowSpin->SetValue(6);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);
    // Three jugglers, 9 props, period 6 and highest throw 6 must keep the search busy for more
    // than these 200 ms. On a search that ended sooner, the check inside fails.
    QTimer::singleShot(200, ui.stopButton, [&] {
        EXPECT_TRUE(w.searching());
        ui.stopButton->click();
    });
    ui.compileButton->click();
    EXPECT_FALSE(w.searching());
    // The timer kept firing through the Compile, not once at its end (a
    // loose count: the machine may be busy).
    EXPECT_GE(ticks, 2);
    EXPECT_TRUE(ui.foundLabel->text().startsWith("stopped after")) << ui.foundLabel->text().toStdString();
    // What was found before the stop stays listed, and the rows agree with the search's own count.
    EXPECT_EQ(ui.resultList->Count(), w.progress().FoundCount);
    EXPECT_TRUE(ui.compileButton->isEnabled());
}

TEST_F(GeneratorJugglers, SynchronousPassingIsRefused) {
    GeneratorWindow& w = generatorWindow();
    dcd::GeneratorWindowTestAccess ui = generatorUi();
    JugglersItem(w, 2)->trigger();
    ui.synchronousAction->setChecked(true);
    ui.compileButton->click();
    // An assertion rather than an expectation, because the next check reads Errors[0].
    ASSERT_EQ(platform.Errors.size(), 1);
    EXPECT_TRUE(platform.Errors[0].contains("without synchronous pairs or multiplexes"))
        << platform.Errors[0].toStdString();
    EXPECT_FALSE(w.searching());
    // The refusal must leave the buttons as they are when idle, so that other settings can be
    // tried.
    EXPECT_TRUE(ui.compileButton->isEnabled());
    EXPECT_FALSE(ui.stopButton->isEnabled());
    EXPECT_EQ(ui.resultList->Count(), 0);
}
