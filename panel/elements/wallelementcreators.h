#pragma once

class PageCreatorTable;

// The creators of the wall elements of a page: the wall element
// ("VirWall"), the wall-button group ("Screenbuttongroup") and the wall
// action buttons ("CleanButton", "CleanAllMatrixButton", "AllFullButton",
// "ToTopButton"), with what the page undoes of them when it is torn down
// and how the button group follows a new target size.
class WallElementCreators
{
public:
    static void install(PageCreatorTable &table);
};
