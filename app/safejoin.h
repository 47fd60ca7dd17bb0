#pragma once

#include <QString>

// Joins a relative path that came from outside (a package entry, a peer's
// row, a page file) to a base folder. The result is empty, meaning refused,
// when the path is empty, absolute, holds a backslash, an empty, "." or ".."
// level, or when a level below the base that exists already is a symbolic
// link (the final name included), so nothing written through the result can
// land outside the base. The base itself may be a link.
QString safeJoin(const QString &base, const QString &rel);
