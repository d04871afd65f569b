// The status line under the stage: why the pattern being juggled is not a
// valid siteswap, with the nearest valid patterns as links that juggle them,
// and on the right what plays and how (the pattern, a transition, random
// juggling or a routine entry; paused, speed).
#pragma once

#include <QLabel>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace dcd {

struct Pattern;

class StatusLine : public QWidget {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent);

    // Runs `chosen` with the offer when an offer's link is clicked.
    void onOfferChosen(std::function<void(const std::string&)> chosen) { offerChosen_ = std::move(chosen); }

    // Shows why `pattern` is not valid and what would be (nothing for a
    // valid one); gives the reason as the validity icon's tooltip shows it.
    // `parsed`, when given, is the pattern already read, so that a long one
    // is not read again.
    QString showValidity(const std::string& pattern, bool valid, const Pattern* parsed = nullptr);
    void showPlayback(const QString& text);
    // A note in the reason's place ("Saved 531.gif, 56 KB, 30 frames"),
    // shown while the pattern has no reason to show; the next pattern or
    // typing replaces it.
    void showNote(const QString& text);

    // The offers shown, best first.
    const std::vector<std::string>& offers() const { return offers_; }

private:
    // Named reasonLabel, offersLabel and playbackLabel.
    QLabel* reasonLabel_ = nullptr;  // two lines; "..." where the reason does not fit them
    QLabel* offersLabel_ = nullptr;
    QLabel* playbackLabel_ = nullptr;
    std::function<void(const std::string&)> offerChosen_;
    QString reason_;
    std::vector<std::string> offers_;
};

}  // namespace dcd
