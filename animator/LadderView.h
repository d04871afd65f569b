// The live ladder diagram under the stage: paints the core's LadderFigures
// (rows per hand, a column per beat, the present marked at a fixed x, the
// throws as curves) and reports a click on a throw. It works none of the
// figures out. The throws are painted into a picture some beats wider than
// the view, and each frame slides that picture past the present's mark; a
// throw made is painted onto it, and it is painted afresh when its margin is
// used up.
#pragma once

#include <QImage>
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
    // Shows `typed`, one cycle of a pattern typed in the box that is not
    // valid, standing still with its faults ringed and a caption saying it
    // is what was typed, not what plays; none: the view follows the stage
    // again.
    void showTyped(std::optional<dcd::LadderDiagram> typed, const QString& pattern = {});
    const std::optional<dcd::LadderDiagram>& typed() const { return typed_; }
    const dcd::LadderFigures& typedFigures() const { return typedFigures_; }

    // A throw drawn highlighted (a throw clicked); none when empty.
    void mark(std::optional<dcd::LadderThrow> marked);
    const std::optional<dcd::LadderThrow>& marked() const { return marked_; }
    // What the view shows now, in its own pixels.
    const dcd::LadderFigures& figures() const { return figures_; }
    const dcd::LadderDiagram& diagram() const { return diagram_; }
    double present() const { return present_; }

    // Told of a click on a throw.
    std::function<void(const dcd::LadderThrow&)> throwClicked;

    // Paints what the view shows onto `painter` (the view's own paint, and
    // the benchmark's).
    void paintFigures(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Paints the throws around the present into picture_, or only the
    // last `newest` of them onto it.
    void paintPicture(uint64_t newest);
    void layOutTyped();
    void paintTyped(QPainter& painter);

    dcd::LadderDiagram diagram_;
    dcd::LadderFigures figures_;
    double present_ = 0;
    bool colourBalls_ = false;
    std::optional<dcd::LadderThrow> marked_;
    std::optional<dcd::LadderDiagram> typed_;
    dcd::LadderFigures typedFigures_;
    QString typedCaption_;

    // The picture of the throws: laid out with the present on beat
    // pictureBeat_, holding the throws the history had made (Made()) since
    // its fresh start (Starts()).
    const dcd::LadderHistory* history_ = nullptr;
    QImage picture_;
    int64_t pictureBeat_ = 0;
    uint32_t pictureStarts_ = 0;
    uint64_t pictureMade_ = 0;
    bool pictureStale_ = true;
};

}  // namespace dcd
