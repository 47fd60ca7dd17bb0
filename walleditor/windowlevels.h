#pragma once

#include <algorithm>

#include <QVector>

// Raising and lowering a window among the windows of a wall, apart from any
// widget. The entries (anything with an int `level`) are kept sorted by
// ascending level, so the last one is on top. Raising or lowering only
// permutes the existing level values: the raised window takes the top
// level and each window above it steps down one place; the lowered one
// takes the bottom level and each window below it steps up one place.
class WindowLevels
{
public:
    // `idOf(entry)` gives an entry's window id; the first entry with `id`
    // moves. False, changing nothing, when the list is empty, the window is
    // not in it or already lies on top (bottom). Sorts by level afterwards.
    template <typename Entry, typename IdOf>
    static bool setLevel(QVector<Entry> &entries, int id, bool raise, IdOf idOf)
    {
        if (entries.isEmpty())
            return false;
        int k = -1;
        for (int i = 0; i < entries.size(); ++i) {
            if (idOf(entries.at(i)) == id) {
                k = i;
                break;
            }
        }
        if (k < 0)
            return false;
        if (raise) {
            const int top = entries.last().level;
            if (entries.at(k).level == top)
                return false;
            int carried = entries.at(k).level;
            entries[k].level = top;
            for (int j = k + 1; j < entries.size(); ++j)
                std::swap(carried, entries[j].level);
        } else {
            const int bottom = entries.first().level;
            if (entries.at(k).level == bottom)
                return false;
            int carried = entries.at(k).level;
            entries[k].level = bottom;
            for (int j = k - 1; j >= 0; --j)
                std::swap(carried, entries[j].level);
        }
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry &a, const Entry &b) { return a.level < b.level; });
        return true;
    }
};
