#pragma once

// Makes the pictures of the client pages (":/Resources/img/icon/...") drawn
// at build time available. Idempotent; every user of those paths calls it
// first, since the linker drops resources of a static library nobody
// references.
void initClientIcons();
