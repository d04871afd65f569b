// A file-open dialog for pictures, with a preview of the selected file.
#pragma once

#include <QString>

class QWidget;

namespace dcd {

// The filter line listing every picture format this build can read.
QString PictureFilter();
// Shows the dialog in `folder`; gives the chosen path or "" when cancelled.
QString ChoosePicture(QWidget* parent, const QString& folder);

}  // namespace dcd
