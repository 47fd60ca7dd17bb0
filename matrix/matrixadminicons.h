#pragma once

// Makes the pictures of the matrix management dialog (":/Resources/img/icon/
// matrix.png") drawn at build time available. Idempotent; the linker drops
// resources of a static library nobody references, so users call it first.
void initMatrixAdminIcons();
