#pragma once

#include <cstddef>

// Standard Base64 (RFC 4648: A-Z a-z 0-9 + /, "=" padding, no line breaks) as
// a newly allocated zero-terminated text the caller releases with free();
// null only when the allocation fails. A null or empty input gives "".
char *base64Encode(const unsigned char *data, std::size_t length);
