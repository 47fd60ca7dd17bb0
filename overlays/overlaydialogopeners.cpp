/*
 * Fills one table entry with a callback that runs the dialog modally for an address.
 */
#include "overlays/overlaydialogopeners.h"

#include "deviceconfig/externaldialogopeners.h"
#include "overlays/encodesetfontdlg.h"

void installOverlayDialogOpeners(ExternalDialogOpeners &table)
{
    table.osd = [](QWidget *window, const QString &ip) {
        EncodeSetFontDlg dialog(ip, window);
        dialog.exec();
    };
}
