#include "animator/StatusLine.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

#include "desktop/ErrorBox.h"
#include "desktop/Platform.h"
#include "notation/Diagnosis.h"
#include "notation/Notation.h"
#include "notation/Passing.h"
#include "notation/PassingDiagnosis.h"
#include "notation/PatternDiagnosis.h"

namespace dcd {

namespace {

// A label that wraps its text onto a second line, between words, and ends
// it with "..." where two lines do not hold it; the text stays whole (and is
// the tooltip).
class TwoLineLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect room = contentsRect();
        const QString whole = text();
        QTextLayout layout(whole, font());
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(wrap);
        layout.beginLayout();
        QTextLine first = layout.createLine();
        if (!first.isValid()) {
            layout.endLayout();
            return;
        }
        first.setLineWidth(room.width());
        layout.endLayout();
        const int firstLength = first.textLength();
        if (firstLength >= whole.size()) {
            painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, whole);
            return;
        }
        const int lineHeight = fontMetrics().height();
        const int top = room.top() + std::max(0, (room.height() - 2 * lineHeight) / 2);
        const QString rest = whole.mid(firstLength);
        painter.drawText(QRect(room.left(), top, room.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         whole.left(firstLength).trimmed());
        painter.drawText(QRect(room.left(), top + lineHeight, room.width(), lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(rest, Qt::ElideRight, room.width()));
    }
};

}  // namespace

StatusLine::StatusLine(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    reasonLabel = new TwoLineLabel(this);
    reasonLabel->setObjectName("reasonLabel");
    reasonLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    offersLabel = new QLabel(this);
    offersLabel->setObjectName("offersLabel");
    offersLabel->setTextFormat(Qt::RichText);
    offersLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    offersLabel->setFocusPolicy(Qt::NoFocus);
    playbackLabel = new QLabel(this);
    playbackLabel->setObjectName("playbackLabel");
    playbackLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(reasonLabel, 1);
    row->addWidget(offersLabel);
    row->addWidget(playbackLabel);
    connect(offersLabel, &QLabel::linkActivated, this, [this](const QString& link) {
        const size_t index = static_cast<size_t>(link.toInt());
        if (index >= offers_.size() || !offerChosen) return;
        const std::string offer = offers_[index];  // the handler may replace the offers
        dcd::Guarded(this, [&] { offerChosen(offer); });
    });
}

QString StatusLine::showValidity(const std::string& pattern, bool valid) {
    offers_.clear();
    reason_.clear();
    bool cut = false;
    // A passing pattern's reason names the juggler, hand and beat.
    const bool passing = dcd::IsPassingText(pattern);
    const std::string notValid = passing ? "Not a valid passing pattern: " : "Not a valid siteswap: ";
    if (!valid) {
        try {
            // Vanilla text keeps its long-standing reasons and offers. The
            // offers are sought within a budget that keeps this well within a
            // frame, on every edit, however long the pattern.
            dcd::PatternRepairSearch search;
            if (passing) {
                reason_ = FromBytes(notValid + dcd::WhyPassingNotValid(dcd::ParsePassing(pattern)));
                search.Offers = dcd::PassingRepairOffers(pattern, 3);
            } else if (dcd::IsVanillaText(pattern)) {
                reason_ = FromBytes(notValid + dcd::WhyNotValid(pattern));
                search = dcd::SearchPatternRepairs(pattern, 3, dcd::StatusLineRepairBudget);
            } else {
                // Read once for the reason and the offers.
                const dcd::Pattern parsed = dcd::ParsePattern(pattern);
                reason_ = FromBytes(notValid + dcd::WhyPatternNotValid(parsed));
                search = dcd::SearchPatternRepairs(pattern, parsed, 3, dcd::StatusLineRepairBudget);
            }
            for (const dcd::RepairOffer& offer : search.Offers) offers_.push_back(offer.Pattern);
            cut = search.Cut;
        } catch (const dcd::Error& e) {
            // A character that is no throw, or a pattern that does not read
            // (while typing): named with its position, no offers.
            reason_ = FromBytes(notValid + e.what());
        }
    }
    QString links;
    for (size_t i = 0; i < offers_.size(); ++i) {
        links += i == 0 ? QString("Try ") : QString(" \u00B7 ");
        links += QString("<a href=\"%1\">%2</a>").arg(i).arg(FromBytes(dcd::Printable(offers_[i])).toHtmlEscaped());
    }
    if (cut)
        links +=
            offers_.empty() ? QString("Search for nearby valid patterns cut short") : QString(" (search cut short)");
    offersLabel->setText(links);
    offersLabel->setVisible(!links.isEmpty());
    reasonLabel->setText(reason_);
    reasonLabel->setToolTip(reason_);
    if (!valid) return reason_;
    // A valid pattern with no balls (`(0,0)`) has nothing to juggle.
    const std::string empty = dcd::WhyNothingToJuggle(pattern);
    const QString validText = passing ? QString("A valid passing pattern") : QString("A valid siteswap");
    return empty.empty() ? validText : validText + QString(", but ") + FromBytes(empty);
}

void StatusLine::showNote(const QString& text) {
    if (!reason_.isEmpty()) return;
    reasonLabel->setText(text);
    reasonLabel->setToolTip(text);
}

void StatusLine::showPlayback(const QString& text) {
    // Called on every frame; the row is laid out again only when it changes.
    if (playbackLabel->text() != text) playbackLabel->setText(text);
}

}  // namespace dcd
