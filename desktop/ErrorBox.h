// The one place where a failed command is reported: every handler runs inside
// Guarded, which shows an exception's message in the application's error box
// and lets the program carry on. No exception reaches Qt's event loop.
#pragma once

#include <QString>
#include <exception>
#include <string>
#include <utility>

class QWidget;

namespace dcd {

inline constexpr const char* ApplicationTitle = "Denicomdelo";

// The error box's text: a full stop is appended when the message's last
// character sorts above ".".
QString ErrorBoxText(const std::string& message);
// Shows the error box for the exception being handled.
void ShowCurrentException(QWidget* parent);

// Shows the error box for the exception being handled once the event being
// handled now is done, so the work in hand (a frame of the animation)
// finishes and the animation goes on behind the box.
void ShowCurrentExceptionLater(QWidget* parent);

// Runs the handler; a failure goes to `report` (one of the two above).
template <class F>
void RunReporting(QWidget* parent, F&& handler, void (*report)(QWidget*)) {
    try {
        std::forward<F>(handler)();
    } catch (...) {
        report(parent);
    }
}

template <class F>
void Guarded(QWidget* parent, F&& handler) {
    RunReporting(parent, std::forward<F>(handler), &ShowCurrentException);
}

// Guarded, with the error box shown after the handler's event.
template <class F>
void GuardedThenReport(QWidget* parent, F&& handler) {
    RunReporting(parent, std::forward<F>(handler), &ShowCurrentExceptionLater);
}

// Wraps a handler for connect(): the slot runs it under Guarded.
template <class F>
auto GuardedSlot(QWidget* parent, F handler) {
    return [parent, handler = std::move(handler)](auto&&...) { Guarded(parent, handler); };
}

}  // namespace dcd
