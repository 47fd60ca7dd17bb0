#pragma once

// Restoring the factory data of the client: every running scene-polling
// plan stopped, every data table and the operation log emptied, the
// settings in memory back to their defaults, the default split layouts and
// the administrator account "admin" written again, with the password it had
// (none only when it had none). The system settings page and the
// configuration dialog share it.
class FactoryDataReset
{
public:
    // True when every step that writes the database succeeded.
    static bool run();
};
