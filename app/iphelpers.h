#pragma once

#include <cstdint>
#include <string>

#include <QString>

// IPv4 address texts and integers. The integer form keeps the first number of
// the dotted text in the most significant byte.

std::string ipIntToString(uint32_t ip);

// 0 unless the text has exactly four dotted parts each within 0..255; a part
// that is no number counts as 0.
uint32_t ipStringToInt(const std::string &ip);

// Exact dotted form: first number 1..255, the others 0..255, no leading zeros.
bool isValidIp(const QString &ip);

// The first and second numbers given, the third and fourth taken from the
// dotted text (missing numbers count as 0): "%d.%d.%d.%d".
std::string makeMulticastIp(int first, int second, const char *address);

// The IPv4 address a stream URL names (after "@" when there are credentials),
// "0.0.0.0" when none is found.
QString getIpFromUrl(const QString &url);
