/*
 * Turns the text of line edits into integers. The two readers for typed input check the range,
 * write the result only on success and otherwise show a notice; the reader for fields the dialog
 * filled does neither.
 */
#include "wallnodes/pixelfield.h"

#include <QCoreApplication>
#include <QLineEdit>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "wallnodes/wallpreviewframe.h"

bool readPixelField(const QLineEdit *edit, const QString &caption, int minimum, int *value)
{
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok, 10);
    // Empty, non-numeric or overflowing text gives 0 with ok false, so without ok an empty field
    // would pass wherever the minimum is 0.
    if (ok && v >= minimum && v <= WallPreviewFrame::kMaxWallPixels) {
        *value = v;
        return true;
    }
    GlobalData::getInstance()->showInformation(
        QCoreApplication::translate("PixelField", "提示"),
        QCoreApplication::translate("PixelField", "%1必须是%2到%3之间的整数!")
            .arg(caption)
            .arg(minimum)
            .arg(WallPreviewFrame::kMaxWallPixels),
        Notifier::Ok);
    return false;
}

bool readIndexField(const QLineEdit *edit, const QString &caption, int count, int *value)
{
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok, 10);
    // The count itself is out: with 4 rows, 0 to 3 pass.
    if (ok && v >= 0 && v < count) {
        *value = v;
        return true;
    }
    GlobalData::getInstance()->showInformation(
        QCoreApplication::translate("PixelField", "提示"),
        QCoreApplication::translate("PixelField", "%1必须是%2到%3之间的整数!").arg(caption).arg(0).arg(count - 1),
        Notifier::Ok);
    return false;
}

int filledField(const QLineEdit *edit)
{
    return edit->text().trimmed().toInt();
}
