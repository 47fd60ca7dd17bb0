#pragma once

class PageCreatorTable;

// The creators of the source elements of a page: the source tab
// ("SourceTab": the source stack with the preview list and the source-group
// tree), the search box ("SearchWidget") and the source-mode buttons
// ("SourceModeButton"), with what the page undoes of them when it is torn
// down and how the preview list follows a new target size.
class SourceElementCreators
{
public:
    static void install(PageCreatorTable &table);
};
