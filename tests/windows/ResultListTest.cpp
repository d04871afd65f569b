// The result list with many results: lines kept back to back, placed by
// arithmetic, and shown while the search runs.
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <string>

#include "generator/core/SearchOutcome.h"
#include "tests/windows/WindowFixture.h"

namespace {

// Line k is k written with six digits.
std::string Line(int k) {
    char text[16];
    std::snprintf(text, sizeof text, "%06d", k);
    return text;
}

// Lines first to first + count - 1, back to back.
std::string Lines(int first, int count) {
    std::string bytes;
    for (int k = first; k < first + count; ++k) bytes += Line(k);
    return bytes;
}

}  // namespace

using TheResultList = WindowTest;

TEST_F(TheResultList, KeepsLinesOfOneWidthBackToBackAndTurnsThemIntoStringsForOtherChanges) {
    LinesModel& model = generatorUi().resultList->Model();
    // More than fit one block of 1 MiB (174,762 lines), appended in two batches.
    const int count = 300000;
    model.AppendFixed(Lines(0, count / 2), 6);
    model.AppendFixed(Lines(count / 2, count / 2), 6);
    ASSERT_EQ(model.Count(), count);
    for (int k : {0, 1, count / 2 - 1, count / 2, 174761, 174762, count - 1}) EXPECT_EQ(model.Line(k), Line(k)) << k;
    EXPECT_LT(model.StorageBytes(), static_cast<size_t>(count) * 6 + (size_t{1} << 20) + 1);

    // A line of another width, an insertion and a deletion keep every line.
    model.AppendFixed("12345", 5);
    model.Insert(1, "ab");
    model.Delete(0);
    ASSERT_EQ(model.Count(), count + 1);
    EXPECT_EQ(model.Line(0), "ab");
    EXPECT_EQ(model.Line(1), Line(1));
    EXPECT_EQ(model.Line(count - 1), Line(count - 1));
    EXPECT_EQ(model.Line(count), "12345");

    model.Clear();
    EXPECT_EQ(model.Count(), 0);
    EXPECT_EQ(model.StorageBytes(), 0u);
    model.AppendFixed(Lines(0, 3), 6);
    EXPECT_EQ(model.Lines(), (std::vector<std::string>{"000000", "000001", "000002"}));
}

TEST_F(TheResultList, PlacesSelectsAndScrollsLinesByTheirNumbers) {
    LineListView& list = *generatorUi().resultList;
    generatorWindow().show();
    list.Model().AppendFixed(Lines(0, 1000), 6);
    QCoreApplication::processEvents();
    const int h = LineListView::ItemHeight;
    EXPECT_EQ(list.indexAt(QPoint(5, 3 * h + 1)).row(), 3);
    EXPECT_EQ(list.visualRect(list.Model().index(3)).top(), 3 * h);

    list.scrollTo(list.Model().index(500), QAbstractItemView::PositionAtTop);
    EXPECT_EQ(list.verticalScrollBar()->value(), 500 * h);
    EXPECT_EQ(list.indexAt(QPoint(5, 1)).row(), 500);
    EXPECT_EQ(list.visualRect(list.Model().index(501)).top(), h);
    list.scrollTo(list.Model().index(999));
    EXPECT_EQ(list.indexAt(QPoint(5, list.viewport()->height() - 1)).row(), 999);
    EXPECT_FALSE(list.indexAt(QPoint(5, list.viewport()->height() + h)).isValid());  // below the last line

    // A drag over the lines on view selects those lines; the keys move by lines.
    list.scrollTo(list.Model().index(0), QAbstractItemView::PositionAtTop);
    list.selectionModel()->select(list.Model().index(10), QItemSelectionModel::Select);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(5, 2 * h + 2));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5 * h + 2));
    EXPECT_EQ(list.SelCount(), 4);
    for (int row = 2; row <= 5; ++row) EXPECT_TRUE(list.Selected(row)) << row;
    QTest::keyClick(list.viewport(), Qt::Key_End);
    EXPECT_EQ(list.currentIndex().row(), 999);
    EXPECT_EQ(list.indexAt(QPoint(5, list.viewport()->height() - 1)).row(), 999);
    QTest::keyClick(list.viewport(), Qt::Key_Up);
    EXPECT_EQ(list.currentIndex().row(), 998);
    QTest::keyClick(list.viewport(), Qt::Key_Home);
    EXPECT_EQ(list.currentIndex().row(), 0);
    EXPECT_EQ(list.verticalScrollBar()->value(), 0);
}

TEST_F(TheResultList, ShowsResultsAndTheirNumberWhileTheSearchRuns) {
    generatorUi().propsSpin->SetValue(5);
    generatorUi().periodSpin->SetValue(14);
    generatorUi().maxThrowSpin->SetValue(9);
    int listedDuring = -1;
    QString labelDuring;
    // Some while into the run: what the list and the line under it show.
    QTimer::singleShot(100, generatorUi().stopButton, [&] {
        listedDuring = generatorUi().resultList->Count();
        labelDuring = generatorUi().foundLabel->text();
        generatorUi().stopButton->click();
    });
    generatorUi().compileButton->click();
    ASSERT_GT(listedDuring, 0);
    EXPECT_EQ(labelDuring, QString::fromStdString(dcd::GroupedCount(listedDuring)) + " found");
    const int found = generatorWindow().progress().FoundCount;
    EXPECT_EQ(generatorUi().foundLabel->text(), "stopped after " + QString::fromStdString(dcd::GroupedCount(found)));
    EXPECT_EQ(generatorUi().resultList->Count(), found);
    // The list holds the search's patterns from the first on.
    EXPECT_EQ(generatorUi().resultList->Model().Line(0), "99993009097420");
    EXPECT_EQ(generatorUi().resultList->Model().Line(1), "99993009097330");
}
