// The result list and the routine list under the mouse: the right button
// leaves the selection to the popup menu, a double-click juggles a result,
// and results show whole.
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include "tests/windows/WindowFixture.h"

namespace {

QPoint RowCentre(LineListView& list, int row) { return list.visualRect(list.model()->index(row, 0)).center(); }

// A double-click as the desktop delivers it: press, release, double-click,
// release.
void DoubleClick(LineListView& list, int row) {
    const QPointF at = RowCentre(list, row);
    const QPointF global = list.viewport()->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, at, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton, {});
        QApplication::sendEvent(list.viewport(), &event);
    }
}

}  // namespace

class TheLineLists : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        generatorWindow().show();
        generatorUi().createRoutineAction->trigger();
    }
    void Compile(int props, int period, int highest) {
        generatorUi().propsSpin->SetValue(props);
        generatorUi().periodSpin->SetValue(period);
        generatorUi().maxThrowSpin->SetValue(highest);
        generatorUi().compileButton->click();
        // Back in the event loop the list lays itself out (a Compile that
        // ends before its first dispatch has had no chance to).
        QApplication::processEvents();
    }
};

TEST_F(TheLineLists, TheRightButtonLeavesTheSelectionForThePopupMenu) {
    Compile(3, 3, 7);  // 720 630 612 603 531 522 504 441
    LineListView& results = *generatorUi().resultList;
    LineListView& routine = *generatorUi().routineList;
    for (int row : {0, 4, 7}) results.SetSelected(row, true);
    generatorWindow().resultListPressed();
    generatorWindow().routineDragDrop(&results, QPoint(5, 5));  // 720 531 441
    ASSERT_EQ(routine.Count(), 3);

    for (LineListView* list : {&results, &routine}) {
        SCOPED_TRACE(list->objectName().toStdString());
        list->DeselectAll();
        list->SetSelected(1, true);
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, RowCentre(*list, 2));
        EXPECT_TRUE(list->Selected(1));
        EXPECT_FALSE(list->Selected(2));
        EXPECT_EQ(list->SelCount(), 1);
        // The left button still selects.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(*list, 2));
        EXPECT_TRUE(list->Selected(2));
        EXPECT_EQ(list->SelCount(), 1);
    }

    // "Delete Selected" after a right-click on another line deletes the
    // selected line, not the clicked one.
    routine.DeselectAll();
    routine.SetSelected(0, true);
    QTest::mouseClick(routine.viewport(), Qt::RightButton, {}, RowCentre(routine, 2));
    generatorWindow().deleteSelected();
    EXPECT_EQ(routine.Model().Lines(), (std::vector<std::string>{"531", "441"}));
}

TEST_F(TheLineLists, ResultsShowWholeInTheListsFont) {
    struct Case {
        int props, period, highest;
    };
    const Case cases[] = {{2, 12, 13}, {1, 30, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        Compile(c.props, c.period, c.highest);
        LineListView& results = *generatorUi().resultList;
        ASSERT_GT(results.Count(), 0);
        // The item's text starts inside the focus frame's margin on each side.
        const int margins = 2 * (results.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &results) + 1);
        int widest = 0;
        for (const std::string& line : results.Model().Lines())
            widest = std::max(widest, results.fontMetrics().horizontalAdvance(dcd::FromBytes(line)) + margins);
        const int itemWidth = results.visualRect(results.model()->index(0, 0)).width();
        EXPECT_GE(itemWidth, widest);
        // A line wider than the list can be scrolled to its end.
        if (widest > results.viewport()->width()) {
            EXPECT_GE(results.horizontalScrollBar()->maximum(), widest - results.viewport()->width());
        }
    }
}

TEST_F(TheLineLists, ADoubleClickedResultIsJuggledAsOneDraggedOntoThePatternBox) {
    Start();
    Compile(3, 3, 7);
    LineListView& results = *generatorUi().resultList;
    DoubleClick(results, 6);  // 504
    EXPECT_EQ(mainUi().patternEdit->text(), "504");
    EXPECT_EQ(animator().Playing().Siteswap, "504");
    EXPECT_TRUE(platform.Errors.isEmpty());
    // A double-click in the routine list juggles nothing.
    generatorUi().routineList->Append("441");
    DoubleClick(*generatorUi().routineList, 0);
    EXPECT_EQ(animator().Playing().Siteswap, "504");
}
