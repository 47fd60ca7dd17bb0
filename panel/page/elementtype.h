#pragma once

#include <QString>

// The kinds of element a page file lists, by the code its "type" text maps
// to. Scoped: several names are also the names of widget classes.
enum class ElementType : int {
    Invalid = -1,
    Page = 0,
    ImageLabel = 1,
    Label = 2,
    TimeLabel = 3,
    AudioLabel = 4,
    Button = 5,
    HomeButton = 6,
    OpenUrlButton = 7,
    OpenProcessButton = 8,
    CmdButton = 9,
    CmdRelativeButton = 10,
    CmdProgress = 11,
    MoreCmdButton = 12,
    MatrixButton = 13,
    CleanButton = 14,
    ToTopButton = 15,
    OSDButton = 16,
    BackgroundImageButton = 17,
    SceneSaveButton = 18,
    PlanSaveButton = 19,
    PlanStopButton = 20,
    CallPreLayoutButton = 21,
    PreLayoutModeButton = 22,
    PageButton = 23,
    GridSettingButton = 24,
    AllGridSettingButton = 25,
    MatrixDivBtn = 26,
    MatrixNodeDivBtn = 27,
    Screenbuttongroup = 28,
    VirWall = 29,
    Matrix = 30,
    SceneList = 31,
    // No type text names it: the registry code of a scene list's page container.
    SceneListContainer = 32,
    SourceTab = 33,
    PreviewFrame = 34,
    SourceGroup = 35,
    SourceList = 36,
    SearchWidget = 37,
    AudioVolumeWidget = 38,
    WallAudioSwitchWidget = 39,
    AudioButton = 40,
    AudioModeButton = 41,
    SourceModeButton = 42,
    WallAudioMuteWidget = 43,
    WinInfoButton = 44,
    WinToBottomButton = 45,
    SourceTurnButton = 46,
    MatrixPageBtn = 47,
    CleanAllMatrixButton = 48,
    AllFullButton = 49,
    PtzButton = 50,
    FilePageTurnButton = 51,
    VideoButton = 52,
    VideoProgress = 53,
    KvmButton = 54,
    CmdStatusButton = 55,
    CmdCommonStatusButton = 56,
    FeatureButton = 57,
    MouseKeyButton = 58,
    VideoWidget = 59,
};

// Codes run from 0 to this value; the table names every code but 32.
constexpr int kElementTypeMaxCode = 59;
constexpr int kElementTypeNameCount = 59;

// The code of a "type" text, compared without regard to case; -1 for a text
// that names no type.
int getElementType(const QString &typeName);

// The type text of a code; empty for -1, 32 and codes out of range.
QString elementTypeName(int code);

// Whether a page builds a widget for the code. The Page element, "Matrix"
// (read for its common keys only), the kinds no page builds ("Button",
// "SourceList"...), the codes that only name a part of another element (32,
// 34, 35) and unknown codes build nothing.
bool elementTypeHasBuilder(int code);
