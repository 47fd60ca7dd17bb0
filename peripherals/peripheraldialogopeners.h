#pragma once

struct ExternalDialogOpeners;

// Fills the device configuration's table with the peripheral, infrared and
// central-control dialogs: each made for the call, run modally and destroyed
// when it closes.
void installPeripheralDialogOpeners(ExternalDialogOpeners &table);
