#include "client/clientstartup.h"
#include "deviceconfig/externaldialogopeners.h"
#include "overlays/overlaydialogopeners.h"
#include "panel/stackpage.h"
#include "peripherals/peripheraldialogopeners.h"
#include "sources/setsourceextensiondlg.h"
#include "sources/sourcesconfigpages.h"

int main(int argc, char *argv[])
{
    // What the client's windows open from the folders above the client,
    // and the dialogs its device configuration page opens.
    StackPage::installAsPageHost();
    SourcesConfigPages::install();
    SetSourceExtensionDlg::installAsKvmOffsetOpener();
    installPeripheralDialogOpeners(ExternalDialogOpeners::installed());
    installOverlayDialogOpeners(ExternalDialogOpeners::installed());
    return runClientApplication(argc, argv);
}
