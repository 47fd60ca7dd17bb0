#pragma once

class PageCreatorTable;

// The creators of a page's navigation buttons (home, web address, program,
// page link, source-tab turn), its audio elements (volume, switch, audio,
// mode and mute buttons) and its preset-layout, call-preset-layout and
// feature buttons.
class PanelButtonCreators
{
public:
    static void install(PageCreatorTable &table);
};
