/*
 * Builds a sample control panel in one of four languages and writes it to a folder as JSON page
 * files plus a project file. Tables of texts feed functions that return lists of elements; pages()
 * and popupPages() assemble these into pages, pageJson() turns a page into JSON, and write()
 * drives the whole run. Keys that only some elements need are added by type in pageJson() or
 * carried in the element's own extra object. The pop-up page is saved like the others but is not
 * listed in the project file. Pictures appear in the JSON by file name only.
 */
#include "panel/page/samplepanel.h"

#include <cstddef>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The entry of a table of texts for the language: the English one (the
// third) when the language has none.
template <class Entry, std::size_t N>
const Entry &textsFor(const Entry (&table)[N], const QString &language)
{
    // The comparison is exact and case-sensitive: "zh_cn" finds its row, while "ZH_CN" matches
    // nothing and ends at the fallback.
    for (const Entry &t : table) {
        if (language == QLatin1String(t.language))
            return t;
    }
    // Each table passed in needs at least three rows with English at index 2. For "de" no row
    // matches and the English row is returned; a language inserted before English would change the
    // fallback without any compile error.
    return table[2];
}

// One row of kTexts holds one language and is filled by position, so a new member needs its text
// at the same place in each row. A row that is one text short still compiles: its last member
// becomes a null pointer, which QString::fromUtf8 turns into an empty string, and pageJson() then
// writes no "text" key.
struct Texts
{
    const char *language;
    const char *title;
    // Caption of the main page's button that leads to the second page; secondTitle is the heading
    // on that page. They read the same in the current rows but can be changed separately.
    const char *second;
    const char *back;
    const char *home;
    const char *secondTitle;
    const char *clean;
    const char *cleanAll;
    const char *allFull;
    const char *toTop;
    // Normal text of the second page's status label; statusOn goes into the same element as its
    // "pressText".
    const char *statusOff;
    const char *statusOn;
    const char *volume;
    const char *camera;
    const char *projector;
    const char *power;
    const char *input;
    const char *output;
    const char *switchTo;
    const char *division;
};

// UTF-8 texts of the sample pages; they are data of the pages, not captions
// of the program.
const Texts kTexts[] = {
    {"zh_cn", "控制面板", "第二页", "返回", "主页", "第二页", "清屏", "全部清除", "全部全屏", "置顶", "关闭", "打开", "音量", "摄像机", "投影机",
     "电源", "输入1", "输出1", "切换", "2×2"},
    {"zh_tw", "控制面板", "第二頁", "返回", "主頁", "第二頁", "清屏", "全部清除", "全部全螢幕", "置頂", "關閉", "打開", "音量", "攝影機", "投影機",
     "電源", "輸入1", "輸出1", "切換", "2×2"},
    {"en", "Control panel", "Second page", "Back", "Home", "Second page", "Clear", "Clear all",
     "Fill all walls", "To top", "OFF", "ON", "Volume", "Camera", "Projector", "Power", "Input 1", "Output 1",
     "Switch", "2×2"},
    {"ru", "Панель управления", "Вторая страница", "Назад", "Домой", "Вторая страница", "Очистить",
     "Очистить всё", "Во весь экран", "Наверх", "ВЫКЛ", "ВКЛ", "Громкость", "Камера", "Проектор", "Питание",
     "Вход 1", "Выход 1", "Переключить", "2×2"},
};

// The source elements' texts: search button, main stream, sub stream.
struct SourceTexts
{
    const char *language;
    const char *search;
    const char *mainStream;
    const char *subStream;
};

const SourceTexts kSourceTexts[] = {
    {"zh_cn", "搜索", "主码流", "子码流"},
    {"zh_tw", "搜尋", "主碼流", "子碼流"},
    {"en", "Search", "Main stream", "Sub stream"},
    {"ru", "Поиск", "Основной поток", "Доп. поток"},
};

const SourceTexts &sourceTextsOf(const QString &language)
{
    return textsFor(kSourceTexts, language);
}

// The reference points into a static table, so it stays valid after the call and callers may keep
// it while they build a page.
const Texts &textsOf(const QString &language)
{
    return textsFor(kTexts, language);
}

// The scene, overlay and grid-layout elements of the scenes page.
struct EditorTexts
{
    // The last member, back, belongs to the scenes page's own return button, and scenes is the
    // caption of the button on the second page that leads here. The other texts are used by
    // editorElements().
    const char *language;
    const char *saveScene;
    const char *plans;
    const char *stopPlans;
    const char *subtitles;
    const char *background;
    const char *grid;
    const char *allGrids;
    const char *scenes;
    const char *back;
};

const EditorTexts kEditorTexts[] = {
    {"zh_cn", "保存场景", "轮巡预案", "停止轮巡", "字幕", "底图", "四分屏", "布局", "场景", "返回"},
    {"zh_tw", "保存場景", "輪巡預案", "停止輪巡", "字幕", "底圖", "四分屏", "佈局", "場景", "返回"},
    {"en", "Save scene", "Plans", "Stop plans", "Subtitles", "Background", "Four", "Layouts", "Scenes", "Back"},
    {"ru", "Сцена", "Планы", "Стоп", "Титры", "Фон", "Четыре", "Раскладки", "Сцены", "Назад"},
};

const EditorTexts &editorTextsOf(const QString &language)
{
    return textsFor(kEditorTexts, language);
}

// Returns the scenes page's elements except its back button, which pages() appends. The seven
// buttons stand in one row at y 870, each 210 wide and 220 after the one before: x runs from 330
// to 1650, leaving gaps of 10. The row ends at 1860, in line with the right edge of the scene list
// (1300 + 560).
QVector<SamplePanel::Element> editorElements(const QString &language)
{
    const EditorTexts &t = editorTextsOf(language);
    const QString normal = QStringLiteral("button.png");
    const QString press = QStringLiteral("button_press.png");
    // Rows are filled by position: type, name, rectangle, text, normal picture, pressed picture,
    // link. The extra object is left out here because addEditorKeys() supplies the additional keys
    // by type.
    return {
        {QStringLiteral("VirWall"), QStringLiteral("wall"), QRect(60, 160, 1200, 680), {}, {}, {}, {}},
        {QStringLiteral("SceneList"), QStringLiteral("scenes"), QRect(1300, 160, 560, 680), {}, {}, {}, {}},
        {QStringLiteral("SceneSaveButton"), QStringLiteral("saveScene"), QRect(330, 870, 210, 70),
         QString::fromUtf8(t.saveScene), normal, press, {}},
        {QStringLiteral("PlanSaveButton"), QStringLiteral("plans"), QRect(550, 870, 210, 70),
         QString::fromUtf8(t.plans), normal, press, {}},
        {QStringLiteral("PlanStopButton"), QStringLiteral("stopPlans"), QRect(770, 870, 210, 70),
         QString::fromUtf8(t.stopPlans), normal, press, {}},
        {QStringLiteral("OSDButton"), QStringLiteral("subtitles"), QRect(990, 870, 210, 70),
         QString::fromUtf8(t.subtitles), normal, press, {}},
        {QStringLiteral("BackgroundImageButton"), QStringLiteral("background"), QRect(1210, 870, 210, 70),
         QString::fromUtf8(t.background), normal, press, {}},
        {QStringLiteral("GridSettingButton"), QStringLiteral("grid2x2"), QRect(1430, 870, 210, 70),
         QString::fromUtf8(t.grid), normal, press, {}},
        {QStringLiteral("AllGridSettingButton"), QStringLiteral("allGrids"), QRect(1650, 870, 210, 70),
         QString::fromUtf8(t.allGrids), normal, press, {}},
    };
}

// Adds the keys for scene lists and grid buttons and leaves other types unchanged. pageJson()
// calls it for the elements of each page, not just the scenes page, so a new branch affects that
// type wherever it is used.
void addEditorKeys(const SamplePanel::Element &e, QJsonObject &o)
{
    if (e.type == QLatin1String("SceneList")) {
        o.insert(QStringLiteral("direction"), 1);
        o.insert(QStringLiteral("show_item_num"), 4);
        // Replaces the font size of 28 that pageJson() has already put into the object.
        o.insert(QStringLiteral("fontsize"), 22);
        o.insert(QStringLiteral("item_normalColor"), QStringLiteral("#c4c4c4"));
        o.insert(QStringLiteral("item_pressColor"), QStringLiteral("#ffffff"));
        o.insert(QStringLiteral("item_normalBkColor"), QStringLiteral("#22364a"));
        o.insert(QStringLiteral("item_pressBkColor"), QStringLiteral("#1e88e5"));
        o.insert(QStringLiteral("prev_button_normalBkColor"), QStringLiteral("#2f4f6f"));
        o.insert(QStringLiteral("next_button_normalBkColor"), QStringLiteral("#2f4f6f"));
    } else if (e.type == QLatin1String("GridSettingButton")) {
        // Two rows by two columns give the four cells that the caption speaks of; change the
        // caption and the element name "grid2x2" along with these numbers.
        o.insert(QStringLiteral("grid_layout"), QJsonObject{{"standard", 1}, {"row", 2}, {"col", 2}});
    }
}

// --- audio and feature buttons of the second page ---
struct AudioTexts
{
    const char *language;
    const char *withAudio;
    const char *videoOnly;
};

const AudioTexts kAudioTexts[] = {
    {"zh_cn", "音视频", "只开视频"},
    {"zh_tw", "音視頻", "只開視頻"},
    {"en", "Audio + video", "Video only"},
    {"ru", "Звук и видео", "Только видео"},
};

// These elements fill the bottom row of the second page between the back button, which ends at x
// 300, and the button to the scenes page, which starts at x 1620. The slider ends at 1100 + 500 =
// 1600, so another element would not fit in this row.
QVector<SamplePanel::Element> audioSample(const QString &language)
{
    const AudioTexts *t = &textsFor(kAudioTexts, language);
    const QString pic = QStringLiteral("button.png");
    const QString press = QStringLiteral("button_press.png");
    // The two feature buttons share m_group_id 1 and differ only in name, place, caption and
    // feature_type. The mute element and the slider have no text or pictures in the common fields;
    // their colours and pictures travel in the extra object.
    return {
        {QStringLiteral("FeatureButton"), QStringLiteral("withAudio"), QRect(330, 960, 300, 80),
         QString::fromUtf8(t->withAudio), pic, press, {}, QJsonObject{{"feature_type", 128}, {"m_group_id", 1}}},
        {QStringLiteral("FeatureButton"), QStringLiteral("videoOnly"), QRect(660, 960, 300, 80),
         QString::fromUtf8(t->videoOnly), pic, press, {}, QJsonObject{{"feature_type", 129}, {"m_group_id", 1}}},
        {QStringLiteral("WallAudioMuteWidget"), QStringLiteral("mute"), QRect(990, 960, 80, 80), {}, {}, {}, {},
         QJsonObject{{"normalBkColor", "#2e7d32"}, {"pressBkColor", "#c62828"}}},
        {QStringLiteral("AudioVolumeWidget"), QStringLiteral("volumeSlider"), QRect(1100, 980, 500, 40), {}, {}, {}, {},
         QJsonObject{{"thumb_w", 30}, {"thumb_h", 30}, {"thumb_press_w", 30}, {"groove_margin_top", 12},
                     {"groove_margin_bottom", 12}, {"max", 100}, {"normal_groove_pic", "groove.png"},
                     {"active_groove_pic", "groove_active.png"}, {"normal_thumb_pic", "thumb.png"},
                     {"active_thumb_pic", "thumb.png"}}},
    };
}
// --- end of audio and feature buttons of the second page ---

// --- pop-up page of the sample ---
struct PopupTexts
{
    const char *language;
    // Caption of the main page's button that links to the pop-up; the remaining texts stand on the
    // pop-up page itself.
    const char *more;
    const char *title;
    const char *projector;
    const char *clean;
    const char *toTop;
    const char *allFull;
};

const PopupTexts kPopupTexts[] = {
    {"zh_cn", "更多", "快捷操作", "投影机", "清屏", "置顶", "全部全屏"},
    {"zh_tw", "更多", "快捷操作", "投影機", "清屏", "置頂", "全部全螢幕"},
    {"en", "More", "Quick actions", "Projector", "Clear", "To top", "Fill all"},
    {"ru", "Ещё", "Быстрые действия", "Проектор", "Очистить", "Наверх", "Весь экран"},
};

const PopupTexts &popupTextsOf(const QString &language)
{
    return textsFor(kPopupTexts, language);
}
// --- end of pop-up page of the sample ---
// --- video files of the second page ---
struct VideoFileTexts
{
    const char *language;
    const char *play;
    // Ends up in the extra object as "off_text", while play is the element's ordinary text.
    const char *pause;
};

const VideoFileTexts kVideoFileTexts[] = {
    {"zh_cn", "播放", "暂停"},
    {"zh_tw", "播放", "暫停"},
    {"en", "Play", "Paused"},
    {"ru", "Играет", "Пауза"},
};

// The play/pause button and the position bar of the file the selected
// window plays.
QVector<SamplePanel::Element> videoFileSample(const QString &language)
{
    const VideoFileTexts *t = &textsFor(kVideoFileTexts, language);
    // Both elements lie in the band between the search row, which ends at y 540, and the source
    // list, which starts at y 690. They take x 60 to 480; the buttons of cameraSample() continue
    // the band from x 500.
    return {
        {QStringLiteral("VideoButton"), QStringLiteral("playPause"), QRect(60, 570, 180, 60),
         QString::fromUtf8(t->play), QStringLiteral("button.png"), QStringLiteral("button_press.png"), {},
         // The paused caption takes the playing background colour.
         QJsonObject{{"off_text", QString::fromUtf8(t->pause)}, {"normalBkColor", "#e3f2fd"},
                     {"pressBkColor", "#0d47a1"}, {"normalColor", "#ffffff"}}},
        {QStringLiteral("VideoProgress"), QStringLiteral("position"), QRect(260, 585, 220, 40), {}, {}, {}, {},
         QJsonObject{{"thumb_w", 30}, {"thumb_h", 30}, {"groove_margin_top", 12}, {"groove_margin_bottom", 12},
                     {"label_w", 90}, {"label_h", 24}, {"normal_groove_pic", "groove.png"},
                     {"active_groove_pic", "groove_active.png"}, {"normal_thumb_pic", "thumb.png"},
                     {"active_thumb_pic", "thumb.png"}}},
    };
}
// --- end of video files of the second page ---
// --- cameras, KVM and key combinations ---
struct CameraTexts
{
    const char *language;
    const char *ptzUp;
    const char *copy;
};

const CameraTexts kCameraTexts[] = {
    {"zh_cn", "云台上", "复制"},
    {"zh_tw", "雲台上", "複製"},
    {"en", "Tilt up", "Copy"},
    {"ru", "Вверх", "Копия"},
};

// A button that tilts the camera of the selected window up while held, and
// one that sends Ctrl+C to the computer behind the selected encoder window.
QVector<SamplePanel::Element> cameraSample(const QString &language)
{
    const CameraTexts *t = &textsFor(kCameraTexts, language);
    const QString pic = QStringLiteral("button.png");
    const QString press = QStringLiteral("button_press.png");
    // The buttons take x 500 to 690 and 710 to 900, which keeps them clear of the position bar on
    // their left and of the camera picture that starts at x 960. Both bring their own font size of
    // 22.
    return {
        {QStringLiteral("PtzButton"), QStringLiteral("tiltUp"), QRect(500, 570, 190, 80), QString::fromUtf8(t->ptzUp),
         pic, press, {}, QJsonObject{{"control", 1}, {"speed", 5}, {"fontsize", 22}}},
        {QStringLiteral("MouseKeyButton"), QStringLiteral("copy"), QRect(710, 570, 190, 80),
         QString::fromUtf8(t->copy), pic, press, {},
         QJsonObject{{"mouse_keys", QJsonArray{"KEY_LEFTCTRL", "KEY_C"}}, {"fontsize", 22}}},
    };
}
// --- end of cameras, KVM and key combinations ---

// The sample's commands go to this machine: a sample must not reach a device
// nobody chose.
QJsonArray sampleCommand(const QString &data, int dataType = 1)
{
    // The result is an array even for a single command, because the command lists of the elements
    // are arrays. A caller that needs the bare object takes it out with first(), as the volume
    // list on the main page does.
    return QJsonArray{QJsonObject{{"ip", "127.0.0.1"}, {"port", 5000}, {"protocol", 0}, {"ms", 0},
                                  {"data_type", dataType}, {"data", data}}};
}

// Gives an element one command for switching on and one for switching off. The result is a plain
// object, so callers can insert further keys before using it as the extra object.
QJsonObject sampleLists(const QString &on, const QString &off)
{
    return QJsonObject{{"on_cmd_data_list", sampleCommand(on)}, {"off_cmd_data_list", sampleCommand(off)}};
}

} // namespace

// These codes must equal the language fields of the text tables. A code added here without a row
// in a table raises no error; that table's texts simply come out in English.
QStringList SamplePanel::languages()
{
    return {QStringLiteral("zh_cn"), QStringLiteral("zh_tw"), QStringLiteral("en"), QStringLiteral("ru")};
}

// Names each picture that the pages below refer to. An element that uses a new picture needs its
// name added here as well, or this list no longer matches the pages.
QStringList SamplePanel::pictures()
{
    return {QStringLiteral("main_bg.png"), QStringLiteral("button.png"), QStringLiteral("button_press.png"),
            QStringLiteral("groove.png"), QStringLiteral("groove_active.png"), QStringLiteral("thumb.png")};
}

// Returns the main, second and scenes pages, in that order. Links hold the target's file name, so
// renaming a file means changing the buttons that lead to it: main links to second.json, second
// links back to main.json and on to scenes.json, and scenes links back to second.json.
QVector<SamplePanel::Page> SamplePanel::pages(const QString &language)
{
    const Texts &t = textsOf(language);
    Page main;
    main.fileName = QStringLiteral("main.json");
    // Only this page sets mainPage; the other pages keep the member's default. projectUi() copies
    // the value into the "MainPage" key.
    main.mainPage = 1;
    main.design = QSize(1920, 1080);
    main.bkPicture = QStringLiteral("main_bg.png");
    // Positions are in the page's design size of 1920 x 1080. The wall takes y 160 to 800, the
    // command and matrix elements follow from y 830, and the navigation and wall buttons stand at
    // y 960 to 1040.
    main.elements = {
        {QStringLiteral("Label"), QStringLiteral("title"), QRect(60, 40, 900, 90), QString::fromUtf8(t.title), {}, {},
         {}},
        {QStringLiteral("PageButton"), QStringLiteral("toSecond"), QRect(1500, 960, 360, 80),
         QString::fromUtf8(t.second), QStringLiteral("button.png"), QStringLiteral("button_press.png"),
         QStringLiteral("second.json")},
        {QStringLiteral("HomeButton"), QStringLiteral("home"), QRect(60, 960, 240, 80), QString::fromUtf8(t.home),
         QStringLiteral("button.png"), QStringLiteral("button_press.png"), {}},
        {QStringLiteral("VirWall"), QStringLiteral("wall"), QRect(60, 160, 1800, 640), {}, {}, {}, {}},
        {QStringLiteral("CmdButton"), QStringLiteral("projector"), QRect(60, 830, 240, 80),
         QString::fromUtf8(t.projector), QStringLiteral("button.png"), QStringLiteral("button_press.png"), {},
         [&t] {
             // The lambda runs on the spot: it starts from the two command lists and adds keys to
             // the same object, which a plain initializer could not do. Its reference to t is used
             // only during this statement. "pressText" repeats the normal caption, so both states
             // are given the same text.
             QJsonObject o = sampleLists(QStringLiteral("projector on"), QStringLiteral("projector off"));
             o.insert(QStringLiteral("self_locking"), 1);
             o.insert(QStringLiteral("pressText"), QString::fromUtf8(t.projector));
             return o;
         }()},
        {QStringLiteral("CmdStatusButton"), QStringLiteral("power"), QRect(330, 845, 160, 50),
         QString::fromUtf8(t.power), {}, {}, {},
         [&t] {
             QJsonObject o = sampleLists(QStringLiteral("power on"), QStringLiteral("power off"));
             // The off text equals the normal text, so this element too has one caption for both
             // states.
             o.insert(QStringLiteral("off_text"), QString::fromUtf8(t.power));
             return o;
         }()},
        {QStringLiteral("CmdProgress"), QStringLiteral("volume"), QRect(520, 850, 360, 40), {}, {}, {}, {},
         QJsonObject{{"min", 0}, {"max", 10}, {"thumb_w", 30}, {"thumb_h", 30}, {"groove_margin_top", 12},
                     {"groove_margin_bottom", 12}, {"normal_groove_pic", "groove.png"},
                     {"active_groove_pic", "groove_active.png"}, {"normal_thumb_pic", "thumb.png"},
                     {"active_thumb_pic", "thumb.png"}, {"on_cmd_data_list", [] {
                          // Builds one command for each value from min to max, so the list has
                          // eleven entries and entry 7 carries "volume 7". If max changes, the
                          // loop's limit has to change with it.
                          QJsonArray list;
                          for (int v = 0; v <= 10; ++v)
                              list.append(sampleCommand(QStringLiteral("volume %1").arg(v)).first());
                          // The entries are bare command objects: without first() above, each
                          // value would be an array nested inside this one.
                          return list;
                      }()}}},
        {QStringLiteral("MatrixButton"), QStringLiteral("input1"), QRect(910, 830, 190, 80),
         QString::fromUtf8(t.input), QStringLiteral("button.png"), QStringLiteral("button_press.png"), {},
         QJsonObject{{"matrix_id", 1}, {"matrix_button_type", 1}, {"matrix_index", "1"},
                     {"pressText", QString::fromUtf8(t.input)}}},
        {QStringLiteral("MatrixButton"), QStringLiteral("output1"), QRect(1120, 830, 190, 80),
         QString::fromUtf8(t.output), QStringLiteral("button.png"), QStringLiteral("button_press.png"), {},
         QJsonObject{{"matrix_id", 1}, {"matrix_button_type", 2}, {"matrix_index", "1"},
                     {"pressText", QString::fromUtf8(t.output)}}},
        {QStringLiteral("MatrixButton"), QStringLiteral("switch"), QRect(1330, 830, 240, 80),
         QString::fromUtf8(t.switchTo), QStringLiteral("button.png"), QStringLiteral("button_press.png"), {},
         QJsonObject{{"matrix_id", 1}, {"matrix_button_type", 0}, {"pressText", QString::fromUtf8(t.switchTo)},
                     {"on_cmd_data_list", sampleCommand(QStringLiteral("{IN}V{OUT}."))}}},
        {QStringLiteral("MatrixDivBtn"), QStringLiteral("division"), QRect(1590, 830, 140, 80),
         QString::fromUtf8(t.division), QStringLiteral("button.png"), QStringLiteral("button_press.png"), {}, {}},
        {QStringLiteral("Screenbuttongroup"), QStringLiteral("walls"), QRect(1000, 50, 860, 70), {}, {}, {}, {}},
        {QStringLiteral("CleanButton"), QStringLiteral("clean"), QRect(330, 960, 270, 80),
         QString::fromUtf8(t.clean), QStringLiteral("button.png"), QStringLiteral("button_press.png"), {}},
        {QStringLiteral("CleanAllMatrixButton"), QStringLiteral("cleanAll"), QRect(610, 960, 270, 80),
         QString::fromUtf8(t.cleanAll), QStringLiteral("button.png"), QStringLiteral("button_press.png"), {}},
        {QStringLiteral("AllFullButton"), QStringLiteral("allFull"), QRect(890, 960, 270, 80),
         QString::fromUtf8(t.allFull), QStringLiteral("button.png"), QStringLiteral("button_press.png"), {}},
        {QStringLiteral("ToTopButton"), QStringLiteral("toTop"), QRect(1170, 960, 270, 80), QString::fromUtf8(t.toTop),
         QStringLiteral("button.png"), QStringLiteral("button_press.png"), {}},
    };
    // --- pop-up page of the sample ---
    main.elements += {
        {QStringLiteral("PageButton"), QStringLiteral("toPopup"), QRect(1750, 830, 110, 80),
         QString::fromUtf8(popupTextsOf(language).more), QStringLiteral("button.png"),
         QStringLiteral("button_press.png"), QStringLiteral("popup"), QJsonObject{{"func_type", 1}}},
    };
    // --- end of pop-up page of the sample ---
    Page second;
    // Reached from the main page through "second.json", so this name and that link have to stay
    // the same.
    second.fileName = QStringLiteral("second.json");
    second.design = QSize(1920, 1080);
    // This page has a background colour and no picture; the main page is the reverse. pageJson()
    // writes only the key that is filled.
    second.bkColor = QStringLiteral("#1f2a36");
    second.elements = {
        {QStringLiteral("Label"), QStringLiteral("title"), QRect(60, 40, 900, 90),
         QString::fromUtf8(t.secondTitle), {}, {}, {}},
        {QStringLiteral("PageButton"), QStringLiteral("back"), QRect(60, 960, 240, 80), QString::fromUtf8(t.back),
         QStringLiteral("button.png"), QStringLiteral("button_press.png"), QStringLiteral("main.json")},
        {QStringLiteral("TimeLabel"), QStringLiteral("clock"), QRect(1320, 40, 540, 90), {}, {}, {}, {}},
        {QStringLiteral("ImageLabel"), QStringLiteral("logo"), QRect(60, 160, 180, 40), {},
         QStringLiteral("button.png"), QStringLiteral("button_press.png"), {}},
        {QStringLiteral("Label"), QStringLiteral("status"), QRect(60, 240, 840, 90), QString::fromUtf8(t.statusOff),
         {}, {}, {}, QJsonObject{{"pressText", QString::fromUtf8(t.statusOn)}}},
        {QStringLiteral("AudioLabel"), QStringLiteral("volume"), QRect(60, 360, 840, 90),
         QString::fromUtf8(t.volume), {}, {}, {}},
        {QStringLiteral("VideoWidget"), QStringLiteral("camera"), QRect(960, 160, 900, 506), {}, {}, {}, {},
         QJsonObject{{"url", ""}, {"title", QString::fromUtf8(t.camera)}}},
    };
    // --- source elements of the sample ---
    const SourceTexts &st = sourceTextsOf(language);
    // The names of the two mode buttons matter: pageJson() compares them with "subStream" to
    // choose the source mode. If that element were renamed, it would be written with mode 0, just
    // like the main stream button.
    second.elements += {
        {QStringLiteral("SearchWidget"), QStringLiteral("search"), QRect(60, 480, 420, 60), QString::fromUtf8(st.search),
         {}, {}, {}},
        {QStringLiteral("SourceTab"), QStringLiteral("sources"), QRect(60, 690, 1800, 240), {}, {}, {}, {}},
        {QStringLiteral("SourceModeButton"), QStringLiteral("mainStream"), QRect(500, 480, 190, 60),
         QString::fromUtf8(st.mainStream), QStringLiteral("button.png"), QStringLiteral("button_press.png"), {}},
        {QStringLiteral("SourceModeButton"), QStringLiteral("subStream"), QRect(710, 480, 190, 60),
         QString::fromUtf8(st.subStream), QStringLiteral("button.png"), QStringLiteral("button_press.png"), {}},
    };
    // --- end of the source elements of the sample ---
    second.elements += audioSample(language);
    second.elements += videoFileSample(language);
    // --- cameras, KVM and key combinations ---
    second.elements += cameraSample(language);
    // --- end of cameras, KVM and key combinations ---

    // The scene, overlay and grid-layout elements have a page of their own,
    // reached from the second page: the second page has no room left.
    const EditorTexts &et = editorTextsOf(language);
    // The button spans x 1620 to 1860, the space that audioSample() leaves free at the right end
    // of the bottom row.
    second.elements += {
        {QStringLiteral("PageButton"), QStringLiteral("toScenes"), QRect(1620, 960, 240, 80),
         QString::fromUtf8(et.scenes), QStringLiteral("button.png"), QStringLiteral("button_press.png"),
         QStringLiteral("scenes.json")},
    };
    Page scenes;
    scenes.fileName = QStringLiteral("scenes.json");
    scenes.design = QSize(1920, 1080);
    scenes.bkColor = QStringLiteral("#1f2a36");
    scenes.elements = editorElements(language);
    // Leads back to the second page rather than to the main page, since that is where this page is
    // opened from. At y 960 it stays 20 below the row of editor buttons, which ends at y 940.
    scenes.elements += {
        {QStringLiteral("PageButton"), QStringLiteral("back"), QRect(60, 960, 240, 80), QString::fromUtf8(et.back),
         QStringLiteral("button.png"), QStringLiteral("button_press.png"), QStringLiteral("second.json")},
    };
    // The order here is the order of the entries in the project file.
    return {main, second, scenes};
}

// Kept apart from pages() because write() saves these pages as files but leaves them out of the
// project file. A further pop-up only needs to be added to the returned list to be written.
QVector<SamplePanel::Page> SamplePanel::popupPages(const QString &language)
{
    const PopupTexts &t = popupTextsOf(language);
    const QString normal = QStringLiteral("button.png");
    const QString press = QStringLiteral("button_press.png");
    Page popup;
    // The main page's "toPopup" button names this page as "popup", without the extension, so both
    // have to change together.
    popup.fileName = QStringLiteral("popup.json");
    popup.design = QSize(960, 360);
    popup.bkColor = QStringLiteral("#22364a");
    // PopPageWidget builds only a subset of the element types, so a new element here must be of a
    // type it supports. In the design width of 960 the first row has three buttons of 270: x 40 to
    // 310, 345 to 615 and 650 to 920, with margins of 40 and gaps of 35.
    popup.elements = {
        {QStringLiteral("Label"), QStringLiteral("title"), QRect(40, 20, 880, 70), QString::fromUtf8(t.title), {}, {},
         {}},
        {QStringLiteral("CmdButton"), QStringLiteral("popupProjector"), QRect(40, 120, 270, 80),
         QString::fromUtf8(t.projector), normal, press, {},
         [&t] {
             // Sends the same two commands as the projector button on the main page; change both
             // places if the commands should stay alike.
             QJsonObject o = sampleLists(QStringLiteral("projector on"), QStringLiteral("projector off"));
             o.insert(QStringLiteral("self_locking"), 1);
             o.insert(QStringLiteral("pressText"), QString::fromUtf8(t.projector));
             return o;
         }()},
        {QStringLiteral("CleanButton"), QStringLiteral("clean"), QRect(345, 120, 270, 80), QString::fromUtf8(t.clean),
         normal, press, {}},
        {QStringLiteral("ToTopButton"), QStringLiteral("toTop"), QRect(650, 120, 270, 80), QString::fromUtf8(t.toTop),
         normal, press, {}},
        {QStringLiteral("AllFullButton"), QStringLiteral("allFull"), QRect(40, 240, 270, 80),
         QString::fromUtf8(t.allFull), normal, press, {}},
        {QStringLiteral("WallAudioMuteWidget"), QStringLiteral("mute"), QRect(345, 240, 80, 80), {}, {}, {}, {},
         QJsonObject{{"normalBkColor", "#2e7d32"}, {"pressBkColor", "#c62828"}}},
        {QStringLiteral("AudioVolumeWidget"), QStringLiteral("volumeSlider"), QRect(450, 260, 470, 40), {}, {}, {},
         {}, QJsonObject{{"min", 0}, {"max", 100}, {"thumb_w", 30}, {"thumb_h", 30}, {"groove_margin_top", 12},
                         {"groove_margin_bottom", 12}, {"normal_groove_pic", "groove.png"},
                         {"active_groove_pic", "groove_active.png"}, {"normal_thumb_pic", "thumb.png"},
                         {"active_thumb_pic", "thumb.png"}}},
    };
    return {popup};
}

// Writes a page as an object with one "Control" array: first an entry of type "Page" with size and
// background, then the elements in the order of the list. Each element is built up in layers:
// common keys, filled optional fields, keys by type, link, and finally extra. QJsonObject::insert
// replaces a key that already exists, so a later layer wins over an earlier one.
QByteArray SamplePanel::pageJson(const Page &page)
{
    QJsonArray control;
    QJsonObject pageElement{{"type", "Page"}, {"w", page.design.width()}, {"h", page.design.height()}};
    // Without a colour the key is left out altogether instead of being written with an empty
    // value; the picture below and the element fields further down are treated the same way.
    if (!page.bkColor.isEmpty())
        pageElement.insert(QStringLiteral("normalBkColor"), page.bkColor);
    if (!page.bkPicture.isEmpty())
        pageElement.insert(QStringLiteral("normal_image_path"), page.bkPicture);
    control.append(pageElement);
    for (const Element &e : page.elements) {
        // Defaults that each element receives, whatever its type. The font size of 28 is the one
        // most often replaced further down, for example by 24, 22 or 16.
        QJsonObject o{{"type", e.type},           {"name", e.name},           {"x", e.rect.x()},
                      {"y", e.rect.y()},          {"w", e.rect.width()},      {"h", e.rect.height()},
                      {"fontsize", 28},           {"normalColor", "#ffffff"}, {"pressColor", "#ffd54f"}};
        // A "VirWall" element, for instance, has no text and no pictures, so none of these three
        // keys appears in its entry.
        if (!e.text.isEmpty())
            o.insert(QStringLiteral("text"), e.text);
        if (!e.picture.isEmpty())
            o.insert(QStringLiteral("normal_image_path"), e.picture);
        if (!e.pressPicture.isEmpty())
            o.insert(QStringLiteral("press_image_path"), e.pressPicture);
        // The key depends on the type alone, so the buttons on the main page and on the pop-up
        // both get it without carrying it in extra.
        if (e.type == QLatin1String("ToTopButton"))
            o.insert(QStringLiteral("to_top"), 1);
        // Colours and counts for the list of walls are set here by type; its entry in pages()
        // gives only name and place.
        if (e.type == QLatin1String("Screenbuttongroup")) {
            o.insert(QStringLiteral("show_item_num"), 4);
            o.insert(QStringLiteral("fontsize"), 24);
            o.insert(QStringLiteral("item_normalColor"), QStringLiteral("#c4c4c4"));
            o.insert(QStringLiteral("item_pressColor"), QStringLiteral("#ffffff"));
            o.insert(QStringLiteral("item_normalBkColor"), QStringLiteral("#22364a"));
            o.insert(QStringLiteral("item_pressBkColor"), QStringLiteral("#1e88e5"));
            o.insert(QStringLiteral("prev_button_normalBkColor"), QStringLiteral("#2f4f6f"));
            o.insert(QStringLiteral("next_button_normalBkColor"), QStringLiteral("#2f4f6f"));
        }
        // --- source elements of the sample ---
        if (e.type == QLatin1String("SourceTab")) {
            o.insert(QStringLiteral("show_item_num"), 5);
            // Smaller than the common 28; it must come after the defaults, or they would replace
            // it.
            o.insert(QStringLiteral("fontsize"), 16);
            o.insert(QStringLiteral("prev_button_normalBkColor"), QStringLiteral("#2f4f6f"));
            o.insert(QStringLiteral("next_button_normalBkColor"), QStringLiteral("#2f4f6f"));
        } else if (e.type == QLatin1String("SearchWidget")) {
            // The search caption is stored twice: the common part has already written it as
            // "text", and here it also becomes "btn_text".
            o.insert(QStringLiteral("btn_text"), e.text);
            o.insert(QStringLiteral("btn_w"), 120);
            o.insert(QStringLiteral("fontsize"), 22);
            o.insert(QStringLiteral("btn_normalColor"), QStringLiteral("#ffffff"));
            o.insert(QStringLiteral("btn_normalBkColor"), QStringLiteral("#1e88e5"));
            o.insert(QStringLiteral("btn_pressBkColor"), QStringLiteral("#0d47a1"));
        } else if (e.type == QLatin1String("SourceModeButton")) {
            // "subStream" gives 1 and any other name gives 0, so "mainStream" gets 0.
            o.insert(QStringLiteral("source_mode"), e.name == QLatin1String("subStream") ? 1 : 0);
            o.insert(QStringLiteral("fontsize"), 22);
        }
        // --- end of the source elements of the sample ---
        addEditorKeys(e, o);
        // An element with a link gets func_type 0 and its target under "goto"; elements without
        // one get neither key here.
        if (!e.link.isEmpty()) {
            o.insert(QStringLiteral("func_type"), 0);
            o.insert(QStringLiteral("goto"), e.link);
        }
        // Extra comes last so that an element can override what was set before. The "toPopup"
        // button has a link and has just received func_type 0; its extra object changes that to 1
        // while "goto" stays "popup". In the same way the tilt button's 22 replaces the font size
        // of 28.
        for (auto it = e.extra.begin(); it != e.extra.end(); ++it)
            o.insert(it.key(), it.value());
        // The array stores the object as it is now, so keys inserted after this point would not
        // reach the file.
        control.append(o);
    }
    // toJson returns UTF-8, so the Chinese and Russian texts go into the file directly. Keys
    // within an object come out sorted by name, not in the order of insertion, while the elements
    // of the array keep their order.
    return QJsonDocument(QJsonObject{{"Control", control}}).toJson(QJsonDocument::Indented);
}

// Makes one entry per page in the order given, with only the file name and the main-page mark
// taken from the page. An empty list still gives a valid document with an empty "Page" array.
QByteArray SamplePanel::projectUi(const QVector<Page> &pages)
{
    QJsonArray list;
    for (const Page &page : pages)
        list.append(QJsonObject{{"File", page.fileName}, {"MainPage", page.mainPage}, {"PlaceId", 0}, {"PageType", 0}});
    return QJsonDocument(QJsonObject{{"Page", list}}).toJson(QJsonDocument::Indented);
}

// Saves the pages first and the project file after them, and returns false at the first failure.
// Files written before the failure remain in the folder, and existing files with the same names
// are overwritten.
bool SamplePanel::write(const QString &folder, const QString &language)
{
    // mkpath creates missing parent folders too and also succeeds when the folder already exists,
    // so a repeated run passes here.
    if (!QDir().mkpath(folder))
        return false;
    const QVector<Page> all = pages(language);
    // Returns true only when the file could be opened and took all bytes. If opening fails, the &&
    // skips the write; a write error (-1) or a short count differs from bytes.size() and gives
    // false. The QFile is local, so it is closed when the lambda returns.
    auto save = [&](const QString &name, const QByteArray &bytes) {
        QFile file(QDir(folder).filePath(name));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    };
    // The + makes a new list for this loop and leaves all unchanged, so the pop-up is saved here
    // without reaching projectUi() below.
    for (const Page &page : all + popupPages(language)) {
        if (!save(page.fileName, pageJson(page)))
            return false;
    }
    // Written last, so that the project file is created or replaced only after each page it lists
    // has been saved.
    return save(projectUiFileName(), projectUi(all));
}
