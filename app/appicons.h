#pragma once

// Makes the pictures compiled into the widget library (":/Resources/img/...")
// available. Idempotent; every user of those paths calls it first, since the
// linker drops resources of a static library nobody references.
void initAppIcons();
