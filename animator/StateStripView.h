// The state strip under the stage: draws the core's StripFigures. The top row
// holds the throws played (transition throws on amber, the throw just made
// dark) and what is being played; the bottom row the landing schedule (a dot
// where a ball is due) and "ground state" or "excited state". A pattern played
// beat by beat shows its beats (a pair in one cell) and each hand's schedule
// on a row of its own, with counts.
#pragma once

#include <QPainter>
#include <QWidget>

#include "animator/core/StateStrip.h"

namespace dcd {

class StateStripView : public QWidget {
public:
    static constexpr int StripHeight = 40;

    explicit StateStripView(QWidget* parent);
    void showFigures(const dcd::StripFigures& figures);
    const dcd::StripFigures& figures() const { return figures_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintBeats(QPainter& painter);

private:
    dcd::StripFigures figures_;
};

}  // namespace dcd
