#pragma once

// Makes the pictures compiled into the sources library
// (":/Resources/img/icon/folder.png", "pc_disconnect.png") available.
// Idempotent.
void initSourcesIcons();
