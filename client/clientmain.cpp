#include "client/clientstartup.h"
#include "deviceconfig/externaldialogopeners.h"
#include "overlays/overlaydialogopeners.h"
#include "peripherals/peripheraldialogopeners.h"

int main(int argc, char *argv[])
{
    // The device configuration window of the system settings opens these.
    installPeripheralDialogOpeners(ExternalDialogOpeners::installed());
    installOverlayDialogOpeners(ExternalDialogOpeners::installed());
    return runClientApplication(argc, argv);
}
