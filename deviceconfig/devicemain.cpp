/*
 * Registers the peripheral and overlay dialog openers in the shared installed() set, then runs the
 * application and returns its result.
 */
#include "deviceconfig/devicestartup.h"
#include "deviceconfig/externaldialogopeners.h"
#include "overlays/overlaydialogopeners.h"
#include "peripherals/peripheraldialogopeners.h"

int main(int argc, char *argv[])
{
    installPeripheralDialogOpeners(ExternalDialogOpeners::installed());
    installOverlayDialogOpeners(ExternalDialogOpeners::installed());
    return runDeviceApplication(argc, argv);
}
