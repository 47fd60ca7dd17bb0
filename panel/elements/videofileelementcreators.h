#pragma once

class PageCreatorTable;

// The creators of a page's video-file elements: the page-turn button, the
// play/pause button and the position bar of the file the selected window
// plays; also the page-turn features of the feature button.
class VideoFileElementCreators
{
public:
    static void install(PageCreatorTable &table);
};
