#pragma once

class QComboBox;

// The serial parameter lists of the peripheral and central-control dialogs:
// every dialog offers the same rates, data bits, stop bits and parities, and
// shows a device's value by selecting the entry that reads as it.
namespace SerialPortLists {

// 300 to 115200 bits per second; `minimum` leaves out the lower rates.
void fillBaudRates(QComboBox *box, int minimum = 0);
// "5" to "8", "1" and "2", "None", "Odd" and "Even" (the entry's index is
// the parity code).
void fillDataBits(QComboBox *box);
void fillStopBits(QComboBox *box);
void fillParities(QComboBox *box);

// Selects the entry whose text is `value` in decimal; a value the list lacks
// leaves the list as it was.
void selectValue(QComboBox *box, int value);
// Selects the parity entry of that code; an unknown code changes nothing.
void selectParity(QComboBox *box, int parity);

} // namespace SerialPortLists
