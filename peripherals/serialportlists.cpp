/*
 * Fills combo boxes with serial parameters and selects entries by value or position; a value
 * without an entry leaves the selection alone.
 */
#include "peripherals/serialportlists.h"

#include <QComboBox>

namespace SerialPortLists {

namespace {
const int kBaudRates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
// The position is the parity number selectParity takes: 2 selects Even.
const char *const kParities[] = {"None", "Odd", "Even"};

void fillNumbers(QComboBox *box, int first, int last)
{
    for (int v = first; v <= last; ++v)
        box->addItem(QString::number(v));
}
} // namespace

void fillBaudRates(QComboBox *box, int minimum)
{
    // A minimum of 2400 leaves seven rates, 0 all ten.
    for (int rate : kBaudRates) {
        if (rate >= minimum)
            box->addItem(QString::number(rate));
    }
}

void fillDataBits(QComboBox *box)
{
    fillNumbers(box, 5, 8);
}

void fillStopBits(QComboBox *box)
{
    fillNumbers(box, 1, 2);
}

void fillParities(QComboBox *box)
{
    for (const char *p : kParities)
        box->addItem(QString::fromLatin1(p));
}

void selectValue(QComboBox *box, int value)
{
    // Searched by text because positions shift with the minimum given to fillBaudRates.
    const int index = box->findText(QString::number(value));
    if (index >= 0)
        box->setCurrentIndex(index);
}

void selectParity(QComboBox *box, int parity)
{
    if (parity >= 0 && parity < box->count())
        box->setCurrentIndex(parity);
}

} // namespace SerialPortLists
