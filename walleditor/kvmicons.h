#pragma once

// Makes the pictures of the KVM bar (":/Resources/img/icon/...") drawn at
// build time available. Idempotent.
void initKvmIcons();
