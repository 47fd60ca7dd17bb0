#pragma once

#include <cstdint>

// One serial port's settings, as central-control boxes and the model-specific
// peripheral dialogs exchange them.
struct UartInfo
{
    int32_t id = 0;
    int32_t baudrate = 0;  // bits per second
    int32_t datawidth = 0; // data bits, 5 to 8
    int32_t stopbit = 0;   // 1 or 2
    int32_t parity = 0;    // 0 none, 1 odd, 2 even
};
