/*
 * Builds the picture dialog: the image formats Qt can read become the filter line, and a label
 * added to the dialog's layout shows the selected file. Each change of the selection reloads that
 * label, and ChoosePicture() blocks until the dialog closes.
 */
#include "desktop/PictureDialog.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QStringList>

#include "desktop/WindowFlags.h"

namespace dcd {

QString PictureFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << "*." + QString::fromLatin1(format);
    return QObject::tr("Pictures (%1);;All files (*)").arg(patterns.join(' '));
}

QString ChoosePicture(QWidget* parent, const QString& folder) {
    QWidget* opener = OpenerOf(parent);
    QFileDialog dialog(opener, QString(), folder, PictureFilter());
    PlaceAboveFloatingWindows(&dialog, opener, false);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);  // the preview needs Qt's own dialog

    auto* preview = new QLabel(&dialog);
    preview->setFixedSize(160, 160);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    // Column columnCount() is one past the last, so the preview gets a new column at the right,
    // spanning the existing rows.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, [preview](const QString& path) {
        // A folder or unreadable file gives a null pixmap, which clears the preview; a 320 x 80
        // picture shrinks to 160 x 40.
        const QPixmap picture(path);
        preview->setPixmap(picture.isNull() ? QPixmap() : picture.scaled(preview->size(), Qt::KeepAspectRatio));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

}  // namespace dcd
