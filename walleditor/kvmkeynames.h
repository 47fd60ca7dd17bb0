#pragma once

#include <array>
#include <cstdint>

// The names control-panel key buttons use for the keys they type, with the
// Linux input key codes an encoder replays: KEY_RESERVED (0) to KEY_COMPOSE
// (127) by code, leaving out code 84 (unassigned) and KEY_MUHENKAN (94).
struct KvmKeyName
{
    int32_t code;
    char name[32];
};

constexpr int kKvmKeyNameCount = 126;

const std::array<KvmKeyName, kKvmKeyNameCount> &kvmKeyNames();

// The code of the entry whose name is exactly `name` (case-sensitive, the
// whole name); -1 for none or a null name.
int getKeyCodeByName(const char *name);
