/*
 * Shows the verdict on a pattern, links to valid patterns near it and the state of playback in one
 * row. A short pattern is judged on the spot; a long one goes to a worker whose result comes back
 * through watcher_. Both ways end in show(), which fills the labels and the stored reason and
 * offers, and then in the verdict callback. generation_ ties a result to the check that asked for
 * it, so a late one cannot overwrite a newer text's.
 */
#include "animator/StatusLine.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTextLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

#include "desktop/ErrorBox.h"
#include "desktop/Platform.h"
#include "notation/Notation.h"

namespace dcd {

namespace {

// A label that wraps its text onto a second line, between words, and ends
// it with "..." where two lines do not hold it; the text stays whole (and is
// the tooltip).
class TwoLineLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // The text layout only measures: it finds how many characters fit the first line, and the
    // painter then draws the two parts itself.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect room = contentsRect();
        const QString whole = text();
        QTextLayout layout(whole, font());
        QTextOption wrap;
        // Breaks between words where it can, and inside a word only when that word alone is wider
        // than the line.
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
        // Centres the pair of lines: in a room 40 high with lines of 15, they start 5 down. The
        // lower bound of 0 keeps the first line in view when the label is too low for both.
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
    // The width the text would like is ignored, so a long reason cannot widen the window; the
    // stretch of 1 below gives this label the space left over.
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
        // The link's target is the offer's position in offers_, as show() writes it. A negative
        // number turns into a huge one in the cast and fails the range check.
        const size_t index = static_cast<size_t>(link.toInt());
        if (index >= offers_.size() || !offerChosen_) return;
        const std::string offer = offers_[index];  // the handler may replace the offers
        dcd::Guarded(this, [&] { offerChosen_(offer); });
    });
}

void StatusLine::checkPattern(const std::string& pattern, std::optional<bool> valid) {
    // Counted for short patterns too, so that a long one still being judged is dropped. If a long
    // check is number 5 and a short pattern then makes 6, the worker's result finds 5 != 6 and is
    // ignored.
    const unsigned generation = ++generation_;
    if (pattern.size() <= ImmediateCheckLength) {
        const PatternVerdict verdict = JudgePattern(pattern, valid);
        show(pattern, verdict);
        // reason_ is read after show() has set it from this verdict; before that it would be the
        // previous pattern's.
        if (verdictShown_) verdictShown_(verdict.Valid, verdict.Valid ? FromBytes(verdict.ValidText) : reason_);
        return;
    }
    // Reading a long pattern and seeking its offers take longer than a frame:
    // a worker does it. What is shown belongs to the text before; clear it.
    offers_.clear();
    reason_.clear();
    offersLabel_->clear();
    offersLabel_->hide();
    reasonLabel_->clear();
    reasonLabel_->setToolTip(QString());
    // Removes the handler of the check before; otherwise handlers would pile up, one more for
    // every long pattern. The new one is connected before setFuture so that a quick finish is not
    // missed.
    watcher_.disconnect(this);
    connect(&watcher_, &QFutureWatcher<PatternVerdict>::finished, this, [this, generation, pattern] {
        if (generation != generation_ || watcher_.isCanceled()) return;
        const PatternVerdict verdict = watcher_.result();
        show(pattern, verdict);
        if (verdictShown_)
            dcd::Guarded(this,
                         [&] { verdictShown_(verdict.Valid, verdict.Valid ? FromBytes(verdict.ValidText) : reason_); });
    });
    // The worker gets its own copies and touches no member. Setting a new future does not stop a
    // worker already running; its result is merely no longer watched.
    watcher_.setFuture(QtConcurrent::run([pattern, valid] { return JudgePattern(pattern, valid); }));
}

void StatusLine::show(const std::string& pattern, const PatternVerdict& verdict) {
    offers_ = verdict.Offers;
    reason_ = FromBytes(verdict.Reason);
    QString links;
    for (size_t i = 0; i < offers_.size(); ++i) {
        links += i == 0 ? QString("Try ") : QString(" \u00B7 ");
        // A long offer shows where it differs; the link juggles it whole.
        const std::string caption = dcd::Printable(OfferCaption(pattern, offers_[i]));
        // Patterns can contain '<', which rich text would read as a tag, hence the escaping. The
        // caption is filled in last, so a percent sign in it is not taken for a place marker.
        links += QString("<a href=\"%1\">%2</a>").arg(i).arg(FromBytes(caption).toHtmlEscaped());
    }
    if (verdict.Cut)
        links +=
            offers_.empty() ? QString("Search for nearby valid patterns cut short") : QString(" (search cut short)");
    offersLabel_->setText(links);
    offersLabel_->setVisible(!links.isEmpty());
    reasonLabel_->setText(reason_);
    reasonLabel_->setToolTip(reason_);
}

void StatusLine::showNote(const QString& text) {
    // The note goes to the label but not into reason_, so a later note can replace it, and the
    // next show() overwrites it even with an empty reason.
    if (!reason_.isEmpty()) return;
    reasonLabel_->setText(text);
    reasonLabel_->setToolTip(text);
}

void StatusLine::showPlayback(const QString& text) {
    // Called on every frame; the row is laid out again only when it changes.
    if (playbackLabel_->text() != text) playbackLabel_->setText(text);
}

}  // namespace dcd
