#include "desktop/ErrorBox.h"

#include "desktop/Platform.h"

namespace dcd {

QString ErrorBoxText(const std::string& message) {
    QString text = FromBytes(message);
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') text += '.';
    return text;
}

void ShowCurrentException(QWidget* parent) {
    std::string message;
    try {
        throw;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "Unknown failure";
    }
    ThePlatform().ShowError(parent, ApplicationTitle, ErrorBoxText(message));
}

}  // namespace dcd
