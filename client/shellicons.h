#pragma once

// Makes the pictures of the client's shell windows (":/Resources/img/...")
// available. Idempotent; the linker drops resources of a static library
// nobody references, so their users call it first.
void initShellIcons();
