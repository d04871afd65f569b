// The generator window's Synchronous and Multiplex options: the search they
// choose, its lines in the result list, and a Compile that keeps the window
// answering.
#include <QApplication>
#include <QTimer>

#include "generator/core/GeneralSearch.h"
#include "generator/core/GeneratorSearch.h"
#include "tests/support/SearchSinks.h"
#include "tests/windows/WindowFixture.h"

namespace {

std::vector<std::string> CoreListing(int props, int period, int maxThrow, bool sync, int multiplex) {
    dcd::GeneratorSettings unit;
    unit.PropCount = props;
    unit.Period = period;
    unit.GenMaxThrow = maxThrow;
    unit.Sync = sync;
    unit.Multiplex = multiplex;
    return dcd::support::ListingOf(unit);
}

QAction* MultiplexItem(GeneratorWindow& window, int most) {
    return window.findChild<QAction*>(QString("multiplex%1Action").arg(most));
}

}  // namespace

using GeneratorChoices = WindowTest;

TEST_F(GeneratorChoices, ListTheSearchTheyChoose) {
    GeneratorWindow& w = generatorWindow();
    dcd::GeneratorWindowTestAccess ui = generatorUi();
    ASSERT_NE(MultiplexItem(w, 1), nullptr);
    EXPECT_TRUE(MultiplexItem(w, 1)->isChecked());  // none at first
    EXPECT_FALSE(ui.synchronousAction->isChecked());
    const struct {
        int Props, Period, MaxThrow;
        bool Sync;
        int Multiplex;
    } cases[] = {{4, 2, 6, true, 1}, {3, 3, 4, false, 2}, {3, 2, 4, true, 2}, {4, 2, 5, false, 3}, {4, 2, 8, false, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Props << " " << c.Period << " " << c.MaxThrow << " " << c.Sync << " "
                                        << c.Multiplex);
        ui.propsSpin->SetValue(c.Props);
        ui.periodSpin->SetValue(c.Period);
        ui.maxThrowSpin->SetValue(c.MaxThrow);
        ui.synchronousAction->setChecked(c.Sync);
        MultiplexItem(w, c.Multiplex)->trigger();
        EXPECT_TRUE(MultiplexItem(w, c.Multiplex)->isChecked());
        ui.compileButton->click();
        const std::vector<std::string> expected = CoreListing(c.Props, c.Period, c.MaxThrow, c.Sync, c.Multiplex);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(ui.resultList->Model().Lines(), expected);
        EXPECT_EQ(w.progress().FoundCount, static_cast<int>(expected.size()));
        EXPECT_TRUE(ui.saveListAsAction->isEnabled());
    }
    // Back to vanilla: the defaults' listing.
    ui.synchronousAction->setChecked(false);
    MultiplexItem(w, 1)->trigger();
    ui.propsSpin->SetValue(3);
    ui.periodSpin->SetValue(3);
    ui.maxThrowSpin->SetValue(7);
    ui.compileButton->click();
    EXPECT_EQ(ui.resultList->Model().Lines(),
              std::vector<std::string>({"720", "630", "612", "603", "531", "522", "504", "441"}));
}

// A long multiplex Compile hands back to the event loop as the vanilla one
// does: a timer fires again and again while it runs, and Stop, pressed from
// that timer, ends it with what was found. The run is counted in the timer's
// ticks rather than in wall time, so a loaded machine only makes it longer;
// a late guard stops it should the ticks never come.
TEST_F(GeneratorChoices, AMultiplexCompileKeepsTheWindowAnswering) {
    GeneratorWindow& w = generatorWindow();
    dcd::GeneratorWindowTestAccess ui = generatorUi();
    ui.propsSpin->SetValue(4);
    ui.periodSpin->SetValue(12);
    ui.maxThrowSpin->SetValue(8);
    ui.synchronousAction->setChecked(true);
    MultiplexItem(w, 2)->trigger();
    constexpr int kTicksBeforeStop = 10;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!w.searching()) return;
        if (++ticks == kTicksBeforeStop) ui.stopButton->click();
    });
    ticker.start(5);
    QTimer::singleShot(120'000, ui.stopButton, [&] {
        if (w.searching()) ui.stopButton->click();
    });
    ui.compileButton->click();
    EXPECT_FALSE(w.searching());
    EXPECT_GE(ticks, kTicksBeforeStop);
    EXPECT_TRUE(ui.foundLabel->text().startsWith("stopped after")) << ui.foundLabel->text().toStdString();
    EXPECT_EQ(ui.resultList->Count(), w.progress().FoundCount);
    EXPECT_TRUE(ui.compileButton->isEnabled());
}

// Settings the search cannot take on are refused through the error box, and
// the window is ready for the next Compile.
TEST_F(GeneratorChoices, TooManyStatesIsAnError) {
    GeneratorWindow& w = generatorWindow();
    dcd::GeneratorWindowTestAccess ui = generatorUi();
    ui.propsSpin->SetValue(20);
    ui.maxThrowSpin->SetValue(39);
    MultiplexItem(w, 4)->trigger();
    mainUi().frameTimer->SetEnabled(true);
    ui.stopAnimationAction->setChecked(true);
    ui.compileButton->click();
    ASSERT_EQ(platform.Errors.size(), 1);
    EXPECT_TRUE(platform.Errors[0].contains("too many")) << platform.Errors[0].toStdString();
    EXPECT_FALSE(w.searching());
    EXPECT_TRUE(ui.compileButton->isEnabled());
    EXPECT_FALSE(ui.stopButton->isEnabled());
    EXPECT_TRUE(mainUi().frameTimer->Enabled());
}

// Lines of varying width are kept packed, across blocks, and stay whole when
// a later change turns them into strings.
TEST(VaryingLines, ArePackedAndUnpackedWhole) {
    dcd::LinesModel model;
    std::vector<std::string> expected;
    std::string batch;
    for (int i = 0; i < 60000; ++i) {  // about 1.6 MB: more than one block
        std::string line(1, '(');
        line += std::to_string(i);
        line += ",4x)";
        line.append(static_cast<size_t>(i % 23), '2');
        expected.push_back(line);
        batch += line + "\n";
        if (i % 7000 == 6999) {
            model.AppendLines(batch);
            batch.clear();
        }
    }
    model.AppendLines(batch);
    EXPECT_EQ(model.Lines(), expected);
    EXPECT_LT(model.StorageBytes(), size_t{4} << 20);
    model.Insert(1, "[43]23");
    expected.insert(expected.begin() + 1, "[43]23");
    model.AppendLines("(4,4)\n");
    expected.push_back("(4,4)");
    EXPECT_EQ(model.Lines(), expected);
    model.Clear();
    model.AppendFixed("531441", 3);
    model.AppendLines("(4,4)\n");
    EXPECT_EQ(model.Lines(), std::vector<std::string>({"531", "441", "(4,4)"}));
}

// Lines stored one at a time stay out of sight until shown, then come to the
// view in one notification; a change of another kind shows them first, and
// turning the packed lines into strings keeps them.
TEST(VaryingLines, StagedLinesShowTogetherAndSurviveEveryChange) {
    dcd::LinesModel model;
    std::vector<std::pair<int, int>> inserted;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) { inserted.emplace_back(first, last); });
    using Lines = std::vector<std::string>;
    model.Stage("(4,4)");
    model.Stage("[43]23");
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(inserted.empty());
    model.ShowStaged();
    EXPECT_EQ(model.Lines(), (Lines{"(4,4)", "[43]23"}));
    EXPECT_EQ(inserted, (std::vector<std::pair<int, int>>{{0, 1}}));
    model.ShowStaged();  // nothing staged: no notification
    EXPECT_EQ(inserted.size(), 1u);

    // A line too long to pack turns the list into strings, staged lines included.
    const std::string longLine(0x10000, '3');
    model.Stage("(6x,2x)");
    model.Stage(longLine);
    model.Stage("1");
    EXPECT_EQ(model.rowCount(), 2);
    model.ShowStaged();
    EXPECT_EQ(model.Lines(), (Lines{"(4,4)", "[43]23", "(6x,2x)", longLine, "1"}));
    EXPECT_EQ(inserted.back(), std::make_pair(2, 4));

    // Insert, Delete and AppendFixed show what is staged before they change the list.
    model.Stage("a");
    model.Insert(0, "z");
    EXPECT_EQ(model.Lines(), (Lines{"z", "(4,4)", "[43]23", "(6x,2x)", longLine, "1", "a"}));
    model.Stage("b");
    model.Delete(1);
    EXPECT_EQ(model.Lines(), (Lines{"z", "[43]23", "(6x,2x)", longLine, "1", "a", "b"}));
    model.Clear();
    model.AppendFixed("531441", 3);
    model.Stage("(4,4)");
    model.AppendFixed("720", 3);
    EXPECT_EQ(model.Lines(), (Lines{"531", "441", "(4,4)", "720"}));
    // Staged lines are dropped with the list.
    model.Clear();
    model.Stage("c");
    model.Clear();
    model.Stage("d");
    model.ShowStaged();
    EXPECT_EQ(model.Lines(), (Lines{"d"}));
}
