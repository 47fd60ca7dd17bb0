#pragma once

#include <QRect>

// Rectangle tests the wall canvases share.

// True when inner lies inside outer, edges included: its left and top at least
// outer's, its right and bottom (QRect's, left + width - 1 and top + height - 1)
// at most outer's. A rectangle contains itself. Unlike QRect::contains, an
// empty inner rectangle is compared by the same four values, not refused.
bool rectContains(const QRect &outer, const QRect &inner);
