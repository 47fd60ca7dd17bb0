#pragma once

#include <functional>

#include "db/sourceinfo.h"

class MyWallStackedWidget;

// What the parts of a page share beyond the page's public face: the flags
// that keep its pop-ups one at a time, and where the selected window's
// source comes from.
struct PageState
{
    // Flags, not a lock: a box shown while a pop-up is made runs a nested
    // event loop, and a lock held there would dead-lock the re-entered
    // handler on the same thread.
    bool popupBusy = false;
    bool popupClosing = false;
    // Empty: the current wall view answers. Tests put a stand-in wall here.
    std::function<bool(SourceInfo *source)> sourceLookup;

    // The selected window's source (zeroed when none is selected); false
    // when there is neither a lookup nor a wall view.
    bool selectedWindowSource(const MyWallStackedWidget *wall, SourceInfo *source) const;
};
