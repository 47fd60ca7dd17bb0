#pragma once

// Makes the pictures compiled into the device configuration library
// (":/Resources/Resources/img/...") available. Idempotent.
void initDeviceConfigIcons();
