#pragma once

class QString;

// The wall-control client program: the shared start-up, then the first-run
// language and data pages when the working folder holds no database, the
// welcome dialog, the login and the main window of places.
int runClientApplication(int argc, char **argv);

// From the shared start-up on: the client's windows in turn; the event
// loop's code, or 0 when the operator leaves before the main window.
// `defaultDataRoot` is the folder whose "Resources/data" holds the data the
// program was shipped with.
int runClientShell(const QString &defaultDataRoot);
