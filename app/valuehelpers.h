#pragma once

#include <cstddef>

#include <QString>

// Small value helpers: resolution texts, digit texts, audio format codes.

// "1920x1080P60" gives width 1920, height 1080, rate 60. False unless the text
// splits on "P" into exactly two parts; a first part that does not split on
// "x" into two gives width and height 0; parts that are no numbers give 0.
bool parseResolution(const QString &text, int *width, int *height, int *rate);

// True when every character is a digit 0-9 (and for the empty text).
bool isDigitString(const QString &text);

// The device's audio format code for a probed codec code and bit rate.
int audioFormatCode(int codec, int bitRate);

// Greatest common divisor by the remainder loop; a when b is 0.
int gcd(int a, int b);

// Copies the smaller of size - 1 and strlen(text) bytes; writes no
// terminating zero (callers clear the destination first).
void copyStringN(char *dest, std::size_t size, const char *text);
