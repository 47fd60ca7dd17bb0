#pragma once

#include <QString>

class QLineEdit;

// Reads a position or size in wall pixels that the operator typed: a whole
// number from `minimum` to the largest wall the wall dialogs admit. Anything
// else tells the operator which field is wrong and gives false, leaving
// `value` as it was.
bool readPixelField(const QLineEdit *edit, const QString &caption, int minimum, int *value);

// Reads a row or column number the operator typed: a whole number from 0 to
// count - 1. Anything else tells the operator which field is wrong and gives
// false, leaving `value` as it was.
bool readIndexField(const QLineEdit *edit, const QString &caption, int count, int *value);

// A field the dialog filled itself (read-only or disabled): its number, 0
// when empty.
int filledField(const QLineEdit *edit);
