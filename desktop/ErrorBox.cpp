/*
 * Turns the exception being handled into text for the platform's error box, shown at once or from
 * the event loop. Both ways rethrow the exception to read it, so they must be called from inside a
 * catch block; elsewhere the bare throw ends the program.
 */
#include "desktop/ErrorBox.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include "desktop/Platform.h"

namespace dcd {

QString ErrorBoxText(const std::string& message) {
    QString text = FromBytes(message);
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') text += '.';
    return text;
}

namespace {

QString CurrentExceptionText() {
    std::string message;
    try {
        throw;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "Unknown failure";
    }
    return ErrorBoxText(message);
}

}  // namespace

void ShowCurrentException(QWidget* parent) {
    ThePlatform().ShowError(parent, ApplicationTitle, CurrentExceptionText());
}

void ShowCurrentExceptionLater(QWidget* parent) {
    // The text is taken now because the exception is gone when the timer fires. With parent as
    // context, Qt drops the call if that widget is destroyed first.
    const QString text = CurrentExceptionText();
    QObject* context = parent ? static_cast<QObject*>(parent) : QCoreApplication::instance();
    QTimer::singleShot(0, context, [parent, text] { ThePlatform().ShowError(parent, ApplicationTitle, text); });
}

}  // namespace dcd
