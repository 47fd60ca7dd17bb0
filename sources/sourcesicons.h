#pragma once

// Makes the picture compiled into the sources library
// (":/Resources/img/icon/pc_disconnect.png") available.
// Idempotent.
void initSourcesIcons();
