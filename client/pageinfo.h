#pragma once

#include <QMetaType>

// One page of the project, as the project UI file lists it and the page host
// receives it.
struct PageInfo
{
    // 1 when the page is the project's main page.
    int mainPage = 0;
    // The place the page belongs to; 0 and -1 mean every place.
    int placeId = 0;
    // Only pages of type 0 are opened from a place.
    int pageType = 0;
    // Absolute path of the page file, UTF-8, always terminated.
    char pageFile[1024] = {};
};
Q_DECLARE_METATYPE(PageInfo)
