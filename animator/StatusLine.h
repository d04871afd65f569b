// The status line under the stage: why the pattern being juggled is not a
// valid siteswap, with the nearest valid patterns as links that juggle them,
// and on the right what plays and how (the pattern, a transition, random
// juggling or a routine entry; paused, speed).
#pragma once

#include <QFutureWatcher>
#include <QLabel>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "animator/PatternVerdict.h"

namespace dcd {

class StatusLine : public QWidget {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent);

    // Runs `chosen` with the offer when an offer's link is clicked.
    void onOfferChosen(std::function<void(const std::string&)> chosen) { offerChosen_ = std::move(chosen); }

    // Runs `shown` with the validity and the icon's tooltip whenever
    // checkPattern's verdict is shown.
    void onVerdict(std::function<void(bool valid, const QString& tooltip)> shown) { verdictShown_ = std::move(shown); }

    // Shows why `pattern` is not valid and what would be (nothing for a
    // valid one), and gives the validity with the icon's tooltip through
    // onVerdict. The validity is read here, unless `valid` is given. A short
    // pattern's verdict is shown at once; a long one is judged on a worker
    // thread and shown when ready, the reason and offers of the text before
    // it cleared meanwhile. A verdict for a text since replaced is dropped.
    void checkPattern(const std::string& pattern, std::optional<bool> valid = std::nullopt);
    // Whether a long pattern's verdict is still being reached.
    bool checking() const { return watcher_.isRunning(); }
    // Patterns of up to this many characters are judged at once.
    static constexpr size_t ImmediateCheckLength = 2000;
    void showPlayback(const QString& text);
    // A note in the reason's place ("Saved 531.gif, 56 KB, 30 frames"),
    // shown while the pattern has no reason to show; the next pattern or
    // typing replaces it.
    void showNote(const QString& text);

    // The offers shown, best first.
    const std::vector<std::string>& offers() const { return offers_; }

private:
    void show(const std::string& pattern, const PatternVerdict& verdict);

    // Named reasonLabel, offersLabel and playbackLabel.
    QLabel* reasonLabel_ = nullptr;  // two lines; "..." where the reason does not fit them
    QLabel* offersLabel_ = nullptr;
    QLabel* playbackLabel_ = nullptr;
    std::function<void(const std::string&)> offerChosen_;
    QString reason_;
    std::vector<std::string> offers_;
    std::function<void(bool, const QString&)> verdictShown_;
    // The long pattern being judged, and the count of checks asked for: a
    // verdict is shown only if no check was asked for after its own.
    QFutureWatcher<PatternVerdict> watcher_;
    std::string judged_;
    unsigned generation_ = 0;
};

}  // namespace dcd
