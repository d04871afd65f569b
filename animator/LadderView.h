// The live ladder diagram under the stage: paints the core's LadderFigures
// (rows per hand, a column per beat, the present marked at a fixed x, the
// throws as curves) and reports a click on a throw. It works none of the
// figures out.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "animator/core/LadderHistory.h"
#include "animator/core/LadderLayout.h"

namespace dcd {

class LadderView : public QWidget {
public:
    static constexpr int ViewHeight = 84;

    explicit LadderView(QWidget* parent);

    // Lays the history out for the view's size; paints on the next update.
    void showHistory(const dcd::LadderHistory& history, bool colourBalls);
    // A throw drawn highlighted (a throw clicked); none when empty.
    void mark(std::optional<dcd::LadderThrow> marked);
    const std::optional<dcd::LadderThrow>& marked() const { return marked_; }
    const dcd::LadderFigures& figures() const { return figures_; }
    const dcd::LadderDiagram& diagram() const { return diagram_; }
    double present() const { return present_; }

    // Told of a click on a throw.
    std::function<void(const dcd::LadderThrow&)> throwClicked;

    // Paints the figures onto `painter` (the view's own paint, and the
    // benchmark's).
    void paintFigures(QPainter& painter) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    dcd::LadderDiagram diagram_;
    dcd::LadderFigures figures_;
    double present_ = 0;
    std::optional<dcd::LadderThrow> marked_;
};

}  // namespace dcd
