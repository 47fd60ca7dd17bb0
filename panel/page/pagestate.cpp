/*
 * Finds the selected window's source, taking the lookup before the wall view and clearing the
 * caller's record first.
 */
#include "panel/page/pagestate.h"

#include <cstring>

#include "panel/elements/mywallstackedwidget.h"

bool PageState::selectedWindowSource(const MyWallStackedWidget *wall, SourceInfo *source) const
{
    std::memset(source, 0, sizeof *source);
    if (sourceLookup)
        return sourceLookup(source);
    if (!wall)
        return false;
    *source = wall->getCurrentSourceInfo();
    return true;
}
