#pragma once

// Makes the pictures compiled into the sources library
// (":/Resources/img/icon/folder.png", ":/Resources/img/icon/pc.png")
// available. Idempotent.
void initSourcesIcons();
