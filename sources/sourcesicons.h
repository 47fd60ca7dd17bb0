#pragma once

// Makes the picture compiled into the sources library
// (":/Resources/img/icon/folder.png") available. Idempotent.
void initSourcesIcons();
