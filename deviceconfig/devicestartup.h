#pragma once

struct StartupHooks;

// What the device configuration program adds to the shared start-up: the
// types the search and the device settings carry across threads, the project
// package recovery, the external control server, the source list thread and
// the timed power checker. The wall-control client starts the same.
void registerDeviceMetaTypes();
StartupHooks deviceStartupHooks();

// The device configuration program: the start-up, its window, the shutdown.
// The settings dialogs of the folders above are installed by main() first
// (ExternalDialogOpeners).
int runDeviceApplication(int argc, char **argv);
