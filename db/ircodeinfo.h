#pragma once

#include <cstdint>

// One infrared code of the code library, as it is stored in "dp_ir", listed
// and sent to the boxes. Text fields are zero-terminated.
struct IrCodeInfo
{
    int32_t id;
    char name[256];
    int32_t carrierfrequency; // carrier frequency in Hz
    int32_t sort;
    char data[1024];          // the code as hexadecimal text
};
