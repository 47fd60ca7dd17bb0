#pragma once

class PageCreatorTable;

// The creators of the page elements that open editors and choosers over the
// page: the scene and plan buttons and the scene list ("SceneSaveButton",
// "PlanSaveButton", "PlanStopButton", "SceneList"), the overlay buttons
// ("OSDButton", "BackgroundImageButton") and the grid-layout buttons
// ("GridSettingButton", "AllGridSettingButton"), with what the page undoes of
// them when it is torn down and how the scene list follows a new size.
class EditorElementCreators
{
public:
    static void install(PageCreatorTable &table);
};
