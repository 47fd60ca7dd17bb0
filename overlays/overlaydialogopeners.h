#pragma once

struct ExternalDialogOpeners;

// Fills the device configuration's table with the on-screen text dialog.
void installOverlayDialogOpeners(ExternalDialogOpeners &table);
