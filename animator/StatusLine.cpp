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
    reasonLabel_ = new TwoLineLabel(this);
    reasonLabel_->setObjectName("reasonLabel");
    reasonLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    offersLabel_ = new QLabel(this);
    offersLabel_->setObjectName("offersLabel");
    offersLabel_->setTextFormat(Qt::RichText);
    offersLabel_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    offersLabel_->setFocusPolicy(Qt::NoFocus);
    playbackLabel_ = new QLabel(this);
    playbackLabel_->setObjectName("playbackLabel");
    playbackLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(reasonLabel_, 1);
    row->addWidget(offersLabel_);
    row->addWidget(playbackLabel_);
    connect(offersLabel_, &QLabel::linkActivated, this, [this](const QString& link) {
        const size_t index = static_cast<size_t>(link.toInt());
        if (index >= offers_.size() || !offerChosen_) return;
        const std::string offer = offers_[index];  // the handler may replace the offers
        dcd::Guarded(this, [&] { offerChosen_(offer); });
    });
}

QString StatusLine::showValidity(const std::string& pattern, bool valid, const Pattern* parsed) {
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
                const dcd::Pattern read = parsed != nullptr ? dcd::Pattern() : dcd::ParsePattern(pattern);
                const dcd::Pattern& p = parsed != nullptr ? *parsed : read;
                reason_ = FromBytes(notValid + dcd::WhyPatternNotValid(p));
                search = dcd::SearchPatternRepairs(pattern, p, 3, dcd::StatusLineRepairBudget);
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
    offersLabel_->setText(links);
    offersLabel_->setVisible(!links.isEmpty());
    reasonLabel_->setText(reason_);
    reasonLabel_->setToolTip(reason_);
    if (!valid) return reason_;
    // A valid pattern with no balls (`(0,0)`) has nothing to juggle.
    const std::string empty = dcd::WhyNothingToJuggle(pattern);
    const QString validText = passing ? QString("A valid passing pattern") : QString("A valid siteswap");
    return empty.empty() ? validText : validText + QString(", but ") + FromBytes(empty);
}

void StatusLine::showNote(const QString& text) {
    if (!reason_.isEmpty()) return;
    reasonLabel_->setText(text);
    reasonLabel_->setToolTip(text);
}

void StatusLine::showPlayback(const QString& text) {
    // Called on every frame; the row is laid out again only when it changes.
    if (playbackLabel_->text() != text) playbackLabel_->setText(text);
}

}  // namespace dcd
