/*
 * Translates between the type texts of page files and their codes, and tells which codes a page
 * builds a widget for. Both translations scan one constant table, while the widget question has
 * its own switch, so a new type must be considered in both places.
 */
#include "panel/page/elementtype.h"

#include <array>

namespace {

// The row count is fixed by kElementTypeNameCount. Too many rows do not compile, but too few leave
// trailing rows with code 0 and a null name, which an empty type text would match.
struct TypeName
{
    int code;
    const char *name;
};

// Scanned in this order; no two names are equal without regard to case, so
// the order never changes the result.
constexpr std::array<TypeName, kElementTypeNameCount> kTypeNames{{
    {0, "Page"},
    {1, "ImageLabel"},
    {2, "Label"},
    {3, "TimeLabel"},
    {4, "AudioLabel"},
    {5, "Button"},
    {6, "HomeButton"},
    {7, "OpenUrlButton"},
    {8, "OpenProcessButton"},
    {9, "CmdButton"},
    {10, "CmdRelativeButton"},
    {11, "CmdProgress"},
    {12, "MoreCmdButton"},
    {13, "MatrixButton"},
    {14, "CleanButton"},
    {15, "ToTopButton"},
    {16, "OSDButton"},
    {17, "BackgroundImageButton"},
    {18, "SceneSaveButton"},
    {19, "PlanSaveButton"},
    {20, "PlanStopButton"},
    {21, "CallPreLayoutButton"},
    {22, "PreLayoutModeButton"},
    {23, "PageButton"},
    {24, "GridSettingButton"},
    {25, "AllGridSettingButton"},
    {26, "MatrixDivBtn"},
    {27, "MatrixNodeDivBtn"},
    {28, "Screenbuttongroup"},
    {29, "VirWall"},
    {30, "Matrix"},
    {31, "SceneList"},
    {33, "SourceTab"},
    {34, "PreviewFrame"},
    {35, "SourceGroup"},
    {36, "SourceList"},
    {37, "SearchWidget"},
    {38, "AudioVolumeWidget"},
    {39, "WallAudioSwitchWidget"},
    {40, "AudioButton"},
    {41, "AudioModeButton"},
    {42, "SourceModeButton"},
    {43, "WallAudioMuteWidget"},
    {44, "WinInfoButton"},
    {45, "WinToBottomButton"},
    {46, "SourceTurnButton"},
    {47, "MatrixPageBtn"},
    {48, "CleanAllMatrixButton"},
    {49, "AllFullButton"},
    {50, "PtzButton"},
    {51, "FilePageTurnButton"},
    {52, "VideoButton"},
    {53, "VideoProgress"},
    {54, "KvmButton"},
    {55, "CmdStatusButton"},
    {56, "CmdCommonStatusButton"},
    {57, "FeatureButton"},
    {58, "MouseKeyButton"},
    {59, "VideoWidget"},
}};

} // namespace

int getElementType(const QString &typeName)
{
    // "cmdbutton" and "CmdButton" both give 9; a text with a stray space matches no row and gives
    // -1.
    for (const TypeName &entry : kTypeNames) {
        if (typeName.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.code;
    }
    return int(ElementType::Invalid);
}

QString elementTypeName(int code)
{
    // Code 32 has no row, so the scan runs out and returns a null string, as it does for -1 or 60.
    for (const TypeName &entry : kTypeNames) {
        if (entry.code == code)
            return QString::fromLatin1(entry.name);
    }
    return QString();
}

bool elementTypeHasBuilder(int code)
{
    // The enum has a fixed underlying type, so casting any int is well defined. Codes without an
    // enumerator reach the default branch, where the range check turns away -1 and 60.
    switch (ElementType(code)) {
    case ElementType::Page:
    case ElementType::Button:
    case ElementType::MoreCmdButton:
    case ElementType::MatrixNodeDivBtn:
    case ElementType::Matrix:
    case ElementType::SceneListContainer:
    case ElementType::PreviewFrame:
    case ElementType::SourceGroup:
    case ElementType::SourceList:
    case ElementType::WinInfoButton:
    case ElementType::WinToBottomButton:
    case ElementType::CmdCommonStatusButton:
        return false;
    default:
        return code > 0 && code <= kElementTypeMaxCode;
    }
}
