#pragma once

#include <QSet>

// The kernel's ids of this process's threads (the entries of
// /proc/self/task). A thread whose QThread has been waited for may stay
// listed a moment longer, so a count taken after an earlier step can be too
// high; the threads a step started are those whose ids were not there before
// it, whatever else is still leaving meanwhile.
QSet<int> threadIds();
