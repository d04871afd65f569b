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

template <class F>
void Guarded(QWidget* parent, F&& handler) {
    try {
        std::forward<F>(handler)();
    } catch (...) {
        ShowCurrentException(parent);
    }
}

// Wraps a handler for connect(): the slot runs it under Guarded.
template <class F>
auto GuardedSlot(QWidget* parent, F handler) {
    return [parent, handler = std::move(handler)](auto&&...) { Guarded(parent, handler); };
}

}  // namespace dcd
