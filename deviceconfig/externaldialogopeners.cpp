/*
 * Creates the shared opener table on first use and returns it by reference.
 */
#include "deviceconfig/externaldialogopeners.h"

ExternalDialogOpeners &ExternalDialogOpeners::installed()
{
    static ExternalDialogOpeners table;
    return table;
}
