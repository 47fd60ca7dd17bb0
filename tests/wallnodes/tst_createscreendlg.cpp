/*
 * Tests the wall management dialog from the outside: the form is filled, a button is clicked, and
 * the outcome is read from the database, the list, the notices, the recorded node commands and
 * dataChanged(). Tests that need existing walls store them before open(), which shows the dialog
 * with a RecordingWallOpeners in place of the real per-wall dialogs. The calls it receives land in
 * m_calls as text and are compared with expected strings. Several data-driven tests carry their
 * form input as a Fill function, which runs on the open dialog before the click.
 */
#include <QtTest>

#include <QComboBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>

#include <cstring>
#include <functional>
#include <memory>

#include "app/notifier.h"
#include "db/uidata.h"
#include "scenes/pollmanager.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/wallnodes/wallfixture.h"
#include "wallnodes/createscreendlg.h"
#include "wallnodes/walldialogopeners.h"

using namespace WallFixture;
using SQLiteDB::WallInfo;

namespace {

// Records which per-wall dialog the wall management dialog asks for, with
// what it is given, and reports a data change from each dialog that can make
// one, as the real dialogs do while they run.
class RecordingWallOpeners : public WallDialogOpeners
{
public:
    // The list belongs to the test object and must outlive this opener, which keeps just the
    // pointer.
    explicit RecordingWallOpeners(QStringList *calls) : m_calls(calls) {}
    // The level the next stream-delay dialog confirms; -1 cancels.
    int acceptLevel = -1;
    // Set by the stream-delay and overlay calls. The calls that are given no parent leave it as it
    // was.
    QWidget *lastParent = nullptr;

    void openBindNodes(const WallInfo &w, const DataChanged &changed) override
    {
        record(QStringLiteral("BindNodeDlg %1 %2 %3").arg(w.id).arg(w.node_type).arg(grid(w)), changed);
    }
    void openBindIrregularNodes(const WallInfo &w, const DataChanged &changed) override
    {
        record(QStringLiteral("BindIrregularNodeDlg %1 %2").arg(w.id).arg(w.node_type), changed);
    }
    void openWallLayout(const WallInfo &w, const DataChanged &changed) override
    {
        record(QStringLiteral("ChangeWallLayoutDlg %1 %2").arg(w.id).arg(grid(w)), changed);
    }
    void openIrregularWallLayout(const WallInfo &w, const DataChanged &changed) override
    {
        record(QStringLiteral("ChangeIrregularWallLayoutDlg %1").arg(w.id), changed);
    }
    void openOutputTiming(const WallInfo &w, const DataChanged &changed) override
    {
        record(QStringLiteral("ChangeWallUserSyncDlg %1 %2 %3").arg(w.id).arg(w.hz).arg(grid(w)), changed);
    }
    void openIrregularOutputTiming(const WallInfo &w, const DataChanged &changed) override
    {
        record(QStringLiteral("ChangeIrregularWallUserSyncDlg %1 %2").arg(w.id).arg(w.hz), changed);
    }
    void openAudioNodes(int wallId, const DataChanged &changed) override
    {
        record(QStringLiteral("BindWallAudioNodeDlg %1").arg(wallId), changed);
    }
    // There is no change callback here, so confirming a level reports no data change. *accepted is
    // written only when the result is true; after a cancel the caller's value is untouched.
    bool openStreamDelay(QWidget *parent, int wallId, int level, int *accepted) override
    {
        lastParent = parent;
        *m_calls << QStringLiteral("WallSyncDlg %1 %2").arg(wallId).arg(level);
        if (acceptLevel < 0)
            return false;
        *accepted = acceptLevel;
        return true;
    }
    // Like the two overlay calls below, this one reports no data change, which is why the overlay
    // rows of perWallButtons_data() expect a false flag.
    void openSubtitles(QWidget *parent, int wallType, int wallId, const QString &ip) override
    {
        overlay("WallOsdDlg", parent, wallType, wallId, ip);
    }
    void openBanners(QWidget *parent, int wallType, int wallId, const QString &ip) override
    {
        overlay("WallTableLogoDlg", parent, wallType, wallId, ip);
    }
    void openBackground(QWidget *parent, int wallType, int wallId, const QString &ip) override
    {
        overlay("WallBackgroundDlg", parent, wallType, wallId, ip);
    }

private:
    static QString grid(const WallInfo &w)
    {
        // Rows come before columns, then unit width before unit height: 3 rows and 4 columns of
        // 3840 x 2160 units read 3x4 3840x2160.
        return QStringLiteral("%1x%2 %3x%4").arg(w.rows).arg(w.cols).arg(w.unitw).arg(w.unith);
    }
    // Notes the call first and then runs the callback at once, while the button click is still
    // being handled. A test can therefore check m_calls and dataChanged() as soon as click()
    // returns.
    void record(const QString &call, const DataChanged &changed)
    {
        *m_calls << call;
        changed();
    }
    void overlay(const char *dialog, QWidget *parent, int wallType, int wallId, const QString &ip)
    {
        lastParent = parent;
        *m_calls << QStringLiteral("%1 %2 %3 \"%4\"").arg(QLatin1String(dialog)).arg(wallType).arg(wallId).arg(ip);
    }

    QStringList *m_calls;
};

using Fill = std::function<void(CreateScreenDlg &)>;

// Finds a child widget by object name and type. A wrong name or type gives null, which most
// helpers below use without a check, so the warning names the field before the test goes down.
template <typename T>
T *field(QWidget &dlg, const char *name)
{
    T *w = dlg.findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qWarning("no field %s", name);
    return w;
}

QLineEdit *edit(QWidget &dlg, const char *name)
{
    return field<QLineEdit>(dlg, name);
}
QSpinBox *spin(QWidget &dlg, const char *name)
{
    return field<QSpinBox>(dlg, name);
}
QComboBox *combo(QWidget &dlg, const char *name)
{
    return field<QComboBox>(dlg, name);
}

// Types into the field as an operator would, so that its validator applies
// (key events carry Latin-1 only: other texts are pasted).
void type(QWidget &dlg, const char *name, const QString &text)
{
    QLineEdit *e = edit(dlg, name);
    // Selecting the whole text and pressing Backspace empties the field first, so an empty text
    // argument leaves it empty. This is how the rows with an empty name or width are entered.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    // A character outside Latin-1 does not survive the round trip, so the comparison fails and the
    // text goes in through insert(). That call also checks its result against the validator.
    if (QString::fromLatin1(text.toLatin1()) == text)
        QTest::keyClicks(e, text);
    else
        e->insert(text);
}

void noCurrentWall(QWidget &dlg)
{
    // Removes the current item, because a dialog opened on stored walls may already have one.
    // Tests use it to click a button with no wall to act on.
    field<QListWidget>(dlg, "listWidget")->setCurrentItem(nullptr);
}

void choose(QWidget &dlg, const char *name, const QString &text)
{
    // A text that is not in the box gives index -1. That index would leave the box without a
    // current item, so the warning tells a misspelt test row apart from a wrong result of the
    // dialog.
    QComboBox *box = combo(dlg, name);
    const int index = box->findText(text);
    if (index < 0)
        qWarning("no item %s in %s", qPrintable(text), name);
    box->setCurrentIndex(index);
}

QPushButton *pushButton(QWidget &dlg, const char *name)
{
    return field<QPushButton>(dlg, name);
}

void click(QWidget &dlg, const char *name)
{
    QTest::mouseClick(pushButton(dlg, name), Qt::LeftButton);
}

QStringList itemTexts(QWidget &dlg)
{
    QStringList out;
    auto *list = field<QListWidget>(dlg, "listWidget");
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Looks the wall up by the ID kept in the item data, not by its text, so it still works after a
// rename. An ID that is not listed changes nothing and leaves a warning.
void selectWall(QWidget &dlg, int wallId)
{
    auto *list = field<QListWidget>(dlg, "listWidget");
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(CreateScreenDlg::kIdRole).toInt() == wallId) {
            // setCurrentRow() changes the current item but does not emit itemClicked. The signal
            // is sent by hand, so that the dialog sees both parts of a real click.
            list->setCurrentRow(i);
            emit list->itemClicked(list->item(i));
            return;
        }
    }
    qWarning("wall %d not listed", wallId);
}

// The enabled state of the structure fields, in the order of the form.
QString structureEnabled(QWidget &dlg)
{
    // Builds one character for each field, e for enabled and - for disabled. For instance
    // eeeee-e-- means that the timing box and the two total sizes are disabled and the other six
    // fields can be changed.
    QString out;
    for (const char *name : {"typeCommBox", "nodeMode", "splitMode", "rowSpin", "colSpin", "strTimingSel",
                             "strResolution", "strLEDWidth", "strLEDHeight"})
        out += dlg.findChild<QWidget *>(QString::fromLatin1(name))->isEnabled() ? 'e' : '-';
    return out;
}

// A regular wall with a readable name and node type 53, which the nodeMode box lists as W4703N.
// The name is copied with its terminating zero into the fixed array of WallInfo, so it has to fit
// there. Tests change further fields before they store the wall.
WallInfo namedWall(int id, const char *name, int rows, int cols)
{
    WallInfo w = regularWall(id, rows, cols);
    std::strcpy(w.name, name);
    w.node_type = 53;
    return w;
}

// Several refusal rows share this text: an odd total, a total that is too small and an empty
// custom width. The message alone does not tell which of the checks refused the input.
const QString kSizeMessage = QStringLiteral("LED宽高或者单元屏宽高设置错误，必须是2的整数倍！");

} // namespace

// Lets a Fill travel in a QVariant, which addColumn and QFETCH need. The macro must stand outside
// any namespace and before the first use of Fill as a column type.
Q_DECLARE_METATYPE(Fill)

class TstCreateScreenDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void form();
    void opensShowingTheStoredWall();
    void screenTypeRules();
    void lockedWallWithCustomSizeStaysLocked();
    void addStores_data();
    void addStores();
    void addLcdWallWithItsPlaceAndCells();
    void refusals_data();
    void refusals();
    void storageFaults();
    void update_data();
    void update();
    void deleteWall_data();
    void deleteWall();
    void perWallButtons_data();
    void perWallButtons();
    void acceptedLevelIsKept();
    void forwardsNodeCommands();

private:
    std::unique_ptr<CreateScreenDlg> open();
    QStringList notices();
    // Counts the rows of all walls, so a refused add shows up as an unchanged number whatever ID
    // or name was typed.
    int storedWalls() { return m_env.db->value("SELECT count(*) FROM dp_wall").toInt(); }

    WallTestEnv m_env;
    // Filled through the pointer held by the recording opener, and cleared in init() so that one
    // data row does not see the calls of the one before.
    QStringList m_calls;
    // Not owned: open() hands the object to the dialog. The pointer may be used only while that
    // dialog lives.
    RecordingWallOpeners *m_openers = nullptr;
};

void TstCreateScreenDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstCreateScreenDlg::init()
{
    QString why;
    QVERIFY2(m_env.start(&why), qPrintable(why));
    // UIData is a singleton that outlives the single test, so the user is set anew each time.
    // addLcdWallWithItsPlaceAndCells() expects the new wall to be assigned to user 0.
    UIData::getInstance()->m_currentUserId = 0;
    m_calls.clear();
}

void TstCreateScreenDlg::cleanup()
{
    m_env.reset();
}

// Shows a new dialog on whatever the database holds at this moment. Walls, changed node rows and
// refusing triggers are therefore set up before the call, except where a test adds walls through
// the dialog itself first.
std::unique_ptr<CreateScreenDlg> TstCreateScreenDlg::open()
{
    std::unique_ptr<CreateScreenDlg> dlg(new CreateScreenDlg);
    auto *openers = new RecordingWallOpeners(&m_calls);
    // The plain pointer is kept before the unique_ptr takes the object over, so tests can still
    // set acceptLevel and read lastParent.
    m_openers = openers;
    dlg->setDialogOpeners(std::unique_ptr<WallDialogOpeners>(openers));
    dlg->show();
    return dlg;
}

QStringList TstCreateScreenDlg::notices()
{
    // Notices arrive queued; questions at once.
    QCoreApplication::processEvents();
    // The second pass delivers events that were posted while the first one ran. Since both passes
    // return without waiting for a text, the same helper can also show that no notice came.
    QCoreApplication::processEvents();
    return m_env.notifier->texts();
}

void TstCreateScreenDlg::form()
{
    auto dlg = open();
    QCOMPARE(dlg->windowTitle(), QStringLiteral("管理屏组"));
    QCOMPARE(dlg->size(), QSize(1374, 813));
    QVERIFY(!dlg->isSizeGripEnabled());
    auto *list = field<QListWidget>(*dlg, "listWidget");
    QCOMPARE(list->iconSize(), QSize(80, 80));
    QCOMPARE(list->viewMode(), QListView::IconMode);
    QCOMPARE(list->movement(), QListView::Static);
    QCOMPARE(list->flow(), QListView::LeftToRight);
    QVERIFY(list->isWrapping());
    QCOMPARE(list->spacing(), 10);
    QCOMPARE(list->resizeMode(), QListView::Adjust);
    QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(list->dragDropMode(), QAbstractItemView::DragOnly);
    QCOMPARE(list->defaultDropAction(), Qt::MoveAction);
    QCOMPARE(field<QGroupBox>(*dlg, "groupBox")->title(), QStringLiteral("屏组属性"));

    QStringList captions;
    for (const char *name : {"m_bindNodeBtn", "m_bindAudioNodeBtn", "m_changePos", "m_picklock", "m_deleteBtn",
                             "m_changeName", "m_syncBtn", "m_subtitleBtn", "m_tableLogoBtn", "m_bkimage",
                             "m_addBtn"})
        captions << pushButton(*dlg, name)->text();
    QCOMPARE(captions, (QStringList{"绑定节点", "绑定音频节点", "调整位置", "设置时钟", "删除屏组", "更新屏组",
                                    "同步级别", "字幕", "条幅", "底图", "新建屏组"}));
    QVERIFY(pushButton(*dlg, "m_cancelBtn")->isHidden());

    // Writes an entry as text=data when it carries data and as plain text when it does not. So
    // K4703N=51 checks the label and the stored node type together, while LCD has a label alone.
    auto items = [&](const char *name) {
        QStringList out;
        QComboBox *box = combo(*dlg, name);
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i) + (box->itemData(i).isValid() ? "=" + box->itemData(i).toString() : "");
        return out;
    };
    QCOMPARE(items("typeCommBox"), (QStringList{"LCD", "LED", "异形屏"}));
    QCOMPARE(items("nodeMode"),
             (QStringList{"K4703N=51", "W4703N=53", "WT4730N=57", "KT4703C=56", "PW4730K=4"}));
    QCOMPARE(items("splitMode"), (QStringList{"同样分辨率=0", "不同分辨率=1"}));
    QCOMPARE(items("strTimingSel"), (QStringList{"标准时序", "非标时序"}));
    QCOMPARE(items("strResolution"),
             (QStringList{"1920x1080P60", "3840x2160P30", "3840x2160P60", "2560x1600P60", "1920x1200P60",
                          "1280x720P60", "1024x768P60", "自定义分辨率"}));
    QCOMPARE(items("audioMode"), (QStringList{"同步开启音视频=0", "只开视频=1"}));
    QCOMPARE(items("comboBox"), (QStringList{"udp组播=0", "tcp=1"}));
    QCOMPARE(items("freeOpenComboBox"), (QStringList{"禁用=0", "启用=1"}));
    QCOMPARE(items("overlayComboBox"), (QStringList{"禁用=0", "启用=1"}));

    // The initial form with no wall stored.
    QCOMPARE(edit(*dlg, "nameLineEdit")->text(), QString());
    QCOMPARE(spin(*dlg, "IDSpin")->value(), 1);
    QCOMPARE(spin(*dlg, "IDSpin")->maximum(), 65535);
    QCOMPARE(combo(*dlg, "typeCommBox")->currentText(), QStringLiteral("LCD"));
    QCOMPARE(combo(*dlg, "nodeMode")->currentText(), QStringLiteral("W4703N"));
    QCOMPARE(combo(*dlg, "comboBox")->currentText(), QStringLiteral("udp组播"));
    QCOMPARE(field<QLabel>(*dlg, "labelResolution")->text(), QStringLiteral("LCD分辨率"));
    QCOMPARE((QList<int>{spin(*dlg, "rowSpin")->value(), spin(*dlg, "colSpin")->value()}), (QList<int>{2, 2}));
    // The totals follow from the 2 x 2 grid: 2 * 1920 = 3840 wide and 2 * 1080 = 2160 high.
    QCOMPARE((QStringList{edit(*dlg, "strUnitWidth")->text(), edit(*dlg, "strUnitHeight")->text(),
                          edit(*dlg, "strUnitFPS")->text(), edit(*dlg, "strLEDWidth")->text(),
                          edit(*dlg, "strLEDHeight")->text()}),
             (QStringList{"1920", "1080", "60", "3840", "2160"}));
    for (const char *name : {"strUnitWidth", "strUnitHeight", "strUnitFPS", "strLEDWidth", "strLEDHeight"})
        QVERIFY2(!edit(*dlg, name)->isEnabled(), name);
    QVERIFY(!combo(*dlg, "strTimingSel")->isEnabled());
    QVERIFY(!field<QLabel>(*dlg, "labelTimingSel")->isEnabled());
    QVERIFY(!dlg->isEditLocked());
    auto *model = qobject_cast<QStandardItemModel *>(combo(*dlg, "strResolution")->model());
    // Index 7 is the last of the eight resolutions, the custom one. It cannot be picked for an LCD
    // wall, which is limited to the presets; screenTypeRules() shows it enabled for LED.
    QVERIFY(!model->item(7)->isEnabled());
    for (const char *name : {"egdeTopSpin", "egdeBottomSpin", "egdeLeftSpin", "egdeRightSpin"})
        QCOMPARE(spin(*dlg, name)->maximum(), 480);
    QCOMPARE(spin(*dlg, "rowSpin")->maximum(), 99);
    QCOMPARE(spin(*dlg, "spinBoxSort")->maximum(), 99);
    const auto *sizes = qobject_cast<const QIntValidator *>(edit(*dlg, "strLEDWidth")->validator());
    QVERIFY(sizes);
    // QIntValidator rates a number below its lower end as intermediate, not invalid. Without that,
    // 3840 could not be typed, since 3 and 38 come first. A number that is too small can therefore
    // stay in the field and has to be caught when the button is clicked.
    QCOMPARE((QList<int>{sizes->bottom(), sizes->top()}), (QList<int>{240, 1280000000}));
    QVERIFY(!dlg->dataChanged());
}

void TstCreateScreenDlg::opensShowingTheStoredWall()
{
    WallInfo a = namedWall(1, "A", 3, 4);
    a.sort = 7;
    a.node_type = 57;
    a.edge_top = 5;
    a.protocol = 1;
    QVERIFY(storeWall(a));
    auto dlg = open();
    QCOMPARE(itemTexts(*dlg), QStringList{"A"});
    QListWidgetItem *item = field<QListWidget>(*dlg, "listWidget")->item(0);
    // The item carries the name, ID and node type in its data roles. selectWall() relies on the ID
    // role.
    QCOMPARE((QVariantList{item->data(CreateScreenDlg::kNameRole), item->data(CreateScreenDlg::kIdRole),
                           item->data(CreateScreenDlg::kNodeTypeRole)}),
             (QVariantList{"A", 1, 57}));
    QVERIFY(!item->icon().isNull());

    // Its own rows, columns and order, and the structure locked.
    QVERIFY(dlg->isEditLocked());
    QCOMPARE(edit(*dlg, "nameLineEdit")->text(), QStringLiteral("A"));
    QCOMPARE((QList<int>{spin(*dlg, "rowSpin")->value(), spin(*dlg, "colSpin")->value(),
                         spin(*dlg, "spinBoxSort")->value(), spin(*dlg, "egdeTopSpin")->value()}),
             (QList<int>{3, 4, 7, 5}));
    // The stored node type 57 and protocol 1 are shown as the entries with that item data, WT4730N
    // and tcp.
    QCOMPARE(combo(*dlg, "nodeMode")->currentText(), QStringLiteral("WT4730N"));
    QCOMPARE(combo(*dlg, "comboBox")->currentText(), QStringLiteral("tcp"));
    // The nine structure fields are all disabled for a stored wall, while the name, ID and sort
    // order can still be changed. The ID has to stay editable because it is also the way to
    // another wall or to a new one.
    QCOMPARE(structureEnabled(*dlg), QStringLiteral("---------"));
    QVERIFY(edit(*dlg, "nameLineEdit")->isEnabled());
    QVERIFY(spin(*dlg, "IDSpin")->isEnabled());
    QVERIFY(spin(*dlg, "spinBoxSort")->isEnabled());

    // An ID without a wall unlocks; the LCD rules apply again.
    spin(*dlg, "IDSpin")->setValue(2);
    QVERIFY(!dlg->isEditLocked());
    QCOMPARE(structureEnabled(*dlg), QStringLiteral("eeeee-e--"));
    spin(*dlg, "IDSpin")->setValue(1);
    QVERIFY(dlg->isEditLocked());
    // Moving between IDs only shows walls; no per-wall dialog was opened on the way.
    QVERIFY(m_calls.isEmpty());
}

void TstCreateScreenDlg::screenTypeRules()
{
    // The irregular wall gets ID 2, so the steps before the change of ID work on a new, unlocked
    // wall and do not show this one.
    WallInfo irregular = irregularWall(2, 3840, 2160);
    std::strcpy(irregular.name, "I");
    irregular.rows = 1;
    irregular.cols = 1;
    irregular.timing = 1;
    irregular.layout_split_mode = 1;
    QVERIFY(storeWall(irregular));
    auto dlg = open();
    spin(*dlg, "rowSpin")->setValue(3);
    spin(*dlg, "colSpin")->setValue(4);
    // The totals of an LCD wall are derived and cannot be typed: 4 columns * 1920 = 7680 and 3
    // rows * 1080 = 3240. The 1280x720 preset below changes them to 4 * 1280 = 5120 and 3 * 720 =
    // 2160.
    QCOMPARE(edit(*dlg, "strLEDWidth")->text(), QStringLiteral("7680"));
    QCOMPARE(edit(*dlg, "strLEDHeight")->text(), QStringLiteral("3240"));
    QVERIFY(!edit(*dlg, "strLEDWidth")->isEnabled() && !edit(*dlg, "strLEDHeight")->isEnabled());
    choose(*dlg, "strResolution", "1280x720P60");
    QCOMPARE(edit(*dlg, "strLEDWidth")->text() + " " + edit(*dlg, "strLEDHeight")->text(),
             QStringLiteral("5120 2160"));

    // Collects what the screen type controls: the resolution caption, the split and timing
    // choices, the grid and the enabled fields. One comparison then covers a whole change of type.
    auto rules = [&] {
        return QStringList{field<QLabel>(*dlg, "labelResolution")->text(), combo(*dlg, "splitMode")->currentText(),
                           combo(*dlg, "strTimingSel")->currentText(),
                           QString::number(spin(*dlg, "rowSpin")->value()),
                           QString::number(spin(*dlg, "colSpin")->value()), structureEnabled(*dlg)};
    };
    choose(*dlg, "typeCommBox", "异形屏");
    // Leaving LCD resets the grid from 3 x 4 to 1 x 1, fixes the split mode and opens the timing
    // and total size fields.
    QCOMPARE(rules(), (QStringList{"分辨率", "不同分辨率", "非标时序", "1", "1", "ee-eeeeee"}));
    choose(*dlg, "typeCommBox", "LED");
    QCOMPARE(rules(), (QStringList{"发送卡分辨率", "不同分辨率", "非标时序", "1", "1", "ee-eeeeee"}));
    auto *model = qobject_cast<QStandardItemModel *>(combo(*dlg, "strResolution")->model());
    QVERIFY(model->item(7)->isEnabled());
    choose(*dlg, "strResolution", "自定义分辨率");
    QVERIFY(edit(*dlg, "strUnitWidth")->isEnabled());
    // Back to LCD: a preset again, the totals derived.
    choose(*dlg, "typeCommBox", "LCD");
    // Going back to LCD does not bring the earlier 3 x 4 grid back; it stays 1 x 1. The custom
    // resolution chosen under LED is not available here, so the first preset takes its place.
    QCOMPARE(rules(), (QStringList{"LCD分辨率", "同样分辨率", "标准时序", "1", "1", "eeeee-e--"}));
    QVERIFY(!model->item(7)->isEnabled());
    QCOMPARE(combo(*dlg, "strResolution")->currentText(), QStringLiteral("1920x1080P60"));
    QVERIFY(!edit(*dlg, "strUnitWidth")->isEnabled());

    // The irregular wall shown, then an ID without a wall.
    spin(*dlg, "IDSpin")->setValue(2);
    QVERIFY(dlg->isEditLocked());
    QCOMPARE(combo(*dlg, "typeCommBox")->currentText(), QStringLiteral("异形屏"));
    // Unlocking keeps the type of the wall shown last. The irregular rules stay in force here,
    // where opensShowingTheStoredWall() ends up with the LCD rules after an LCD wall.
    spin(*dlg, "IDSpin")->setValue(3);
    QVERIFY(!dlg->isEditLocked());
    QCOMPARE(rules(), (QStringList{"分辨率", "不同分辨率", "非标时序", "1", "1", "ee-eeeeee"}));
}

void TstCreateScreenDlg::lockedWallWithCustomSizeStaysLocked()
{
    WallInfo led = namedWall(1, "L", 2, 2);
    led.screen_type = 1;
    led.layout_split_mode = 1;
    // 1366 x 768 matches none of the presets, so the wall is shown with the custom resolution. The
    // totals fit the 2 x 2 grid: 2 * 1366 = 2732 and 2 * 768 = 1536.
    led.unitw = 1366;
    led.unith = 768;
    led.ledw = 2732;
    led.ledh = 1536;
    QVERIFY(storeWall(led));
    WallInfo lcd = namedWall(2, "C", 2, 2);
    QVERIFY(storeWall(lcd));
    auto dlg = open();
    // Shown locked: the custom unit fields and the totals cannot be typed into,
    // also after showing another wall while locked.
    QCOMPARE(combo(*dlg, "strResolution")->currentText(), QStringLiteral("自定义分辨率"));
    QCOMPARE(edit(*dlg, "strUnitWidth")->text(), QStringLiteral("1366"));
    auto typeable = [&] {
        QString out;
        for (const char *name : {"strUnitWidth", "strUnitHeight", "strUnitFPS", "strLEDWidth", "strLEDHeight"})
            out += edit(*dlg, name)->isEnabled() ? 'e' : '-';
        return out;
    };
    QCOMPARE(typeable(), QStringLiteral("-----"));
    // Going to the LCD wall and back selects the custom resolution again while the form is locked.
    // That choice would enable the unit fields on an unlocked form, and here it must not.
    selectWall(*dlg, 2);
    selectWall(*dlg, 1);
    QCOMPARE(typeable(), QStringLiteral("-----"));
    spin(*dlg, "IDSpin")->setValue(3);
    // ID 3 has no wall, so the form unlocks with the LED type and the custom resolution still
    // chosen. With both in place, all five size fields can be typed into.
    QCOMPARE(typeable(), QStringLiteral("eeeee"));
}

void TstCreateScreenDlg::addStores_data()
{
    QTest::addColumn<Fill>("fill");
    QTest::addColumn<QString>("stored"); // screen_type rows cols unitw unith hz ledw ledh timing
    QTest::addColumn<QString>("opened");
    QTest::addColumn<bool>("locked");
    // An untouched form is a valid LCD wall. The LCD rows open the node binding dialog and leave
    // the form locked, whereas the LED and irregular rows open a layout dialog and leave it
    // unlocked.
    QTest::newRow("LCD 2 x 2") << Fill([](CreateScreenDlg &) {}) << "0 2 2 1920 1080 60 3840 2160 0"
                               << "BindNodeDlg 3 53 2x2 1920x1080" << true;
    // The totals come from the grid and the preset: 4 * 3840 = 15360 and 3 * 2160 = 6480. The
    // preset also sets the frame rate to 30.
    QTest::newRow("LCD 3 x 4 of 4K") << Fill([](CreateScreenDlg &d) {
        spin(d, "rowSpin")->setValue(3);
        spin(d, "colSpin")->setValue(4);
        choose(d, "strResolution", "3840x2160P30");
    }) << "0 3 4 3840 2160 30 15360 6480 0"
       << "BindNodeDlg 3 53 3x4 3840x2160" << true;
    // With a preset resolution the unit size of an LED wall is derived from the typed totals. 1000
    // does not divide by 3, so the unit becomes 334, which is even, and three columns cover 1002,
    // not less than the wall. The typed total of 1000 is stored unchanged.
    QTest::newRow("LED 1000 wide in 3 columns") << Fill([](CreateScreenDlg &d) {
        choose(d, "typeCommBox", "LED");
        spin(d, "rowSpin")->setValue(1);
        spin(d, "colSpin")->setValue(3);
        type(d, "strLEDWidth", "1000");
        type(d, "strLEDHeight", "1080");
    }) << "1 1 3 334 1080 60 1000 1080 1"
       << "ChangeWallLayoutDlg 3 1x3 334x1080" << false;
    // Here the division comes out even: 3840 / 2 = 1920 and 2160 / 3 = 720. The unit height
    // differs from the 1080 of the preset, which shows that the preset size is not what gets
    // stored.
    QTest::newRow("LED 4K in 3 rows") << Fill([](CreateScreenDlg &d) {
        choose(d, "typeCommBox", "LED");
        spin(d, "rowSpin")->setValue(3);
        spin(d, "colSpin")->setValue(2);
        type(d, "strLEDWidth", "3840");
        type(d, "strLEDHeight", "2160");
    }) << "1 3 2 1920 720 60 3840 2160 1"
       << "ChangeWallLayoutDlg 3 3x2 1920x720" << false;
    // Choosing an LED wall selects the non-standard timing, so the timing is set after the type.
    // The other order would lose the choice; the last stored number is 0 here and 1 in the other
    // LED rows.
    QTest::newRow("LED 4K in 1 x 1, standard timing") << Fill([](CreateScreenDlg &d) {
        choose(d, "typeCommBox", "LED");
        spin(d, "rowSpin")->setValue(1);
        spin(d, "colSpin")->setValue(1);
        choose(d, "strTimingSel", "标准时序");
        type(d, "strLEDWidth", "3840");
        type(d, "strLEDHeight", "2160");
    }) << "1 1 1 3840 2160 60 3840 2160 0"
       << "ChangeWallLayoutDlg 3 1x1 3840x2160" << false;
    // With a custom resolution the typed unit size is stored and not derived: 1280 x 720 stays
    // although the single cell stands in a 5120 x 1440 wall. The frame rate of 25 is replaced by
    // 60, whereas the next row keeps its 30.
    QTest::newRow("irregular, custom frame rate 25 stored as 60") << Fill([](CreateScreenDlg &d) {
        choose(d, "typeCommBox", "异形屏");
        choose(d, "strResolution", "自定义分辨率");
        type(d, "strUnitWidth", "1280");
        type(d, "strUnitHeight", "720");
        type(d, "strUnitFPS", "25");
        type(d, "strLEDWidth", "5120");
        type(d, "strLEDHeight", "1440");
    }) << "2 1 1 1280 720 60 5120 1440 1"
       << "ChangeIrregularWallLayoutDlg 3" << false;
    QTest::newRow("LED custom frame rate 30 stays") << Fill([](CreateScreenDlg &d) {
        choose(d, "typeCommBox", "LED");
        spin(d, "rowSpin")->setValue(2);
        spin(d, "colSpin")->setValue(2);
        choose(d, "strResolution", "自定义分辨率");
        type(d, "strUnitFPS", "30");
        type(d, "strLEDWidth", "3840");
        type(d, "strLEDHeight", "2160");
    }) << "1 2 2 1920 1080 30 3840 2160 1"
       << "ChangeWallLayoutDlg 3 2x2 1920x1080" << false;
}

void TstCreateScreenDlg::addStores()
{
    QFETCH(Fill, fill);
    QFETCH(QString, stored);
    QFETCH(QString, opened);
    QFETCH(bool, locked);
    auto dlg = open();
    // The ID and name are set before fill(), so a row needs to change just what it is about. No
    // wall is stored, so ID 3 is free and the form stays unlocked for the row.
    spin(*dlg, "IDSpin")->setValue(3);
    type(*dlg, "nameLineEdit", "B");
    fill(*dlg);
    click(*dlg, "m_addBtn");
    QCOMPARE(notices(), QStringList());
    QCOMPARE(m_env.db->rows("SELECT screen_type, rows, cols, unitw, unith, hz, ledw, ledh, timing FROM dp_wall "
                            "WHERE id = 3")
                 .value(0)
                 .join(' '),
             stored);
    QCOMPARE(m_calls, QStringList{opened});
    // Whether the form is locked after the add depends on the screen type, so the row supplies the
    // value. The list entry, the selection and the change flag are the same for every row.
    QCOMPARE(dlg->isEditLocked(), locked);
    QCOMPARE(itemTexts(*dlg), QStringList{"B"});
    QCOMPARE(field<QListWidget>(*dlg, "listWidget")->currentRow(), 0);
    QVERIFY(dlg->dataChanged());
}

void TstCreateScreenDlg::addLcdWallWithItsPlaceAndCells()
{
    WallInfo other = namedWall(1, "A", 1, 1);
    QVERIFY(storeWall(other));
    // With no place left in dp_place the add has to create one itself. The test expects it with ID
    // 1 and expects the new wall to refer to it.
    QVERIFY(m_env.db->exec("DELETE FROM dp_place"));
    auto dlg = open();
    spin(*dlg, "IDSpin")->setValue(3);
    type(*dlg, "nameLineEdit", "B");
    spin(*dlg, "rowSpin")->setValue(2);
    spin(*dlg, "colSpin")->setValue(2);
    // Adding rounds odd margins down to even numbers: the left 7 is stored as 6 and the top 3 as
    // 2. An update stores them as entered, see the odd margin row of update_data().
    spin(*dlg, "egdeLeftSpin")->setValue(7);
    spin(*dlg, "egdeTopSpin")->setValue(3);
    spin(*dlg, "spinBoxSort")->setValue(4);
    click(*dlg, "m_addBtn");
    QCOMPARE(notices(), QStringList());
    const QStringList row = m_env.db->rows(
        "SELECT name, node_type, protocol, audio_mode, layout_split_mode, free_open_mode, overlay_mode, sort, "
        "edge_left, edge_top, edge_right, edge_bottom, grid_standard, grid_row, grid_col, grid_mode, grid_tw, "
        "grid_th, node_r_level, place_id, open_protocol, rotation, pic_mode, pic_path FROM dp_wall WHERE id = 3")
                                .value(0);
    // Margins are stored in the order left, top, right, bottom, so the 6 and 2 after the sort
    // order 4 are the left and top ones.
    QCOMPARE(row, (QStringList{"B", "53", "0", "0", "0", "0", "0", "4", "6", "2", "0", "0", "1", "1", "1", "0", "0",
                               "0", "0", "1", "0", "0", "0", ""}));
    // The add also creates one node row for each cell, 2 * 2 = 4, with the size of the chosen
    // resolution.
    QCOMPARE(m_env.db->column("SELECT row || ',' || col || ' ' || width || 'x' || height FROM dp_wall_node "
                              "WHERE wall_id = 3 ORDER BY row, col"),
             (QStringList{"0,0 1920x1080", "0,1 1920x1080", "1,0 1920x1080", "1,1 1920x1080"}));
    QCOMPARE(m_env.db->rows("SELECT id, name, sort FROM dp_place").value(0), (QStringList{"1", "场所_1", "0"}));
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_user_wall WHERE user_id = 0 AND wall_id = 3"),
             QStringLiteral("1"));
    QVERIFY(dlg->isEditLocked());
    QCOMPARE(m_calls, QStringList{"BindNodeDlg 3 53 2x2 1920x1080"});
    QVERIFY(dlg->dataChanged());
    QCOMPARE(dlg->walls().size(), 2);
    // The list in memory must hold the place ID as well, not just the database, since the dialog
    // works on with that list.
    QCOMPARE(dlg->walls().last().place_id, 1);
}

void TstCreateScreenDlg::refusals_data()
{
    QTest::addColumn<Fill>("fill");
    QTest::addColumn<QString>("message");
    // Brings the form to a valid LED wall with a free ID and name, so the one value a row changes
    // afterwards is the reason for the refusal.
    auto led = [](CreateScreenDlg &d) {
        choose(d, "typeCommBox", "LED");
        type(d, "strLEDWidth", "3840");
        type(d, "strLEDHeight", "2160");
    };
    // The ID field accepts values up to 65535, so 65280 can be entered and is refused only when
    // the wall is added.
    QTest::newRow("ID above 65279") << Fill([](CreateScreenDlg &d) { spin(d, "IDSpin")->setValue(65280); })
                                    << "ID不能大于65279!";
    QTest::newRow("empty name") << Fill([](CreateScreenDlg &d) { type(d, "nameLineEdit", ""); }) << "名称不能为空";
    // The limit counts UTF-8 bytes, not characters. The character takes 3 bytes, so 85 * 3 + 1 =
    // 256 bytes is one too many although the text has just 86 characters.
    QTest::newRow("name of 256 bytes") << Fill([](CreateScreenDlg &d) {
        type(d, "nameLineEdit", QString(85, QChar(0x5C4F)) + "x");
    }) << "屏组名称不能超过255个字节!";
    QTest::newRow("LCD 0 rows") << Fill([](CreateScreenDlg &d) { spin(d, "rowSpin")->setValue(0); })
                                << "行列不能为0！";
    // Entering ID 1 shows the stored LCD wall along with its name A. The name is then changed to
    // B, so that the ID is the only clash left.
    QTest::newRow("LCD duplicate ID") << Fill([](CreateScreenDlg &d) {
        spin(d, "IDSpin")->setValue(1);
        type(d, "nameLineEdit", "B");
    }) << "ID和已建立的屏组冲突!";
    QTest::newRow("LCD duplicate name") << Fill([](CreateScreenDlg &d) { type(d, "nameLineEdit", "A"); })
                                        << "名称和已建立的屏组冲突!";
    QTest::newRow("LED 0 rows") << Fill([led](CreateScreenDlg &d) {
        led(d);
        spin(d, "rowSpin")->setValue(0);
    }) << "行列不能为0！";
    // 1921 lies within the range of the field but is odd, so it can be typed and is then refused
    // on the click.
    QTest::newRow("LED odd total") << Fill([led](CreateScreenDlg &d) {
        led(d);
        type(d, "strLEDWidth", "1921");
    }) << kSizeMessage;
    // 78 is even, so here the lower limit refuses the total and not the rule about multiples of 2.
    QTest::newRow("LED total below 80") << Fill([led](CreateScreenDlg &d) {
        led(d);
        type(d, "strLEDHeight", "78");
    }) << kSizeMessage;
    QTest::newRow("LED custom width empty") << Fill([led](CreateScreenDlg &d) {
        led(d);
        choose(d, "strResolution", "自定义分辨率");
        type(d, "strUnitWidth", "");
    }) << kSizeMessage;
    QTest::newRow("irregular custom width empty") << Fill([](CreateScreenDlg &d) {
        choose(d, "typeCommBox", "异形屏");
        type(d, "strLEDWidth", "3840");
        choose(d, "strResolution", "自定义分辨率");
        type(d, "strUnitWidth", "");
    }) << kSizeMessage;
    // The led helper is not needed: ID 2 belongs to the stored LED wall, and showing that wall
    // switches the form to LED. The ID clash has its own wording for this type.
    QTest::newRow("LED duplicate ID") << Fill([](CreateScreenDlg &d) {
        spin(d, "IDSpin")->setValue(2);
        type(d, "nameLineEdit", "B");
    }) << "屏组ID和已建立的屏组冲突!";
    QTest::newRow("LED duplicate name") << Fill([led](CreateScreenDlg &d) {
        led(d);
        type(d, "nameLineEdit", "A");
    }) << "名称和已建立的屏组冲突!";
    // 70000 is even and within the range that the field accepts, so it gets past the earlier size
    // rules and meets the limit of 65535.
    QTest::newRow("LED total above 65535") << Fill([led](CreateScreenDlg &d) {
        led(d);
        type(d, "strLEDWidth", "70000");
    }) << "屏总宽不能大于65535!";
    QTest::newRow("custom unit height above 65535") << Fill([led](CreateScreenDlg &d) {
        led(d);
        choose(d, "strResolution", "自定义分辨率");
        type(d, "strUnitHeight", "1280000000");
    }) << "单元屏分辨率高不能大于65535!";
}

void TstCreateScreenDlg::refusals()
{
    QFETCH(Fill, fill);
    QFETCH(QString, message);
    // Wall A is LCD and wall L is LED, so each duplicate row finds a stored wall to clash with.
    // The rows start from ID 5 and the name N, which neither of them uses.
    QVERIFY(storeWall(namedWall(1, "A", 2, 2)));
    WallInfo led = namedWall(2, "L", 2, 2);
    led.screen_type = 1;
    led.layout_split_mode = 1;
    led.timing = 1;
    QVERIFY(storeWall(led));
    auto dlg = open();
    spin(*dlg, "IDSpin")->setValue(5);
    type(*dlg, "nameLineEdit", "N");
    fill(*dlg);
    // Read after fill() and before the click, because some rows change the name. The form must
    // keep what was typed, so that the operator can correct it.
    const QString shownName = edit(*dlg, "nameLineEdit")->text();
    click(*dlg, "m_addBtn");
    QCOMPARE(notices(), QStringList{message});
    QCOMPARE(m_env.notifier->boxes.value(0).title, QStringLiteral("提示"));
    QCOMPARE(m_env.notifier->boxes.value(0).buttons, int(Notifier::Ok));
    QCOMPARE(storedWalls(), 2);
    // Two walls of 2 x 2 cells make 8 node rows. A refused add must not leave cells behind without
    // a wall.
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_wall_node"), QStringLiteral("8"));
    QCOMPARE(itemTexts(*dlg), (QStringList{"A", "L"}));
    QCOMPARE(dlg->walls().size(), 2);
    QCOMPARE(edit(*dlg, "nameLineEdit")->text(), shownName);
    QVERIFY(m_calls.isEmpty());
    QVERIFY(!dlg->dataChanged());
}

void TstCreateScreenDlg::storageFaults()
{
    auto dlg = open();
    // Names are stored byte for byte, whatever they hold.
    const QString tricky = QStringLiteral("O'Neil %s %d \"wall\"; --");
    // 85 characters of 3 bytes are exactly 255 bytes, the longest name allowed; refusals_data()
    // has the row with one byte more.
    const QString longest = QString(85, QChar(0x5C4F)); // 255 bytes
    int id = 3;
    for (const QString &name : {tricky, longest}) {
        // The wall added before leaves the form locked on its ID. Moving to an unused ID unlocks
        // it for the next add.
        spin(*dlg, "IDSpin")->setValue(id);
        type(*dlg, "nameLineEdit", name);
        click(*dlg, "m_addBtn");
        QCOMPARE(notices(), QStringList());
        // Compares the bytes in hexadecimal, so a changed, cut or converted character cannot hide
        // behind equal looking text.
        QCOMPARE(m_env.db->value("SELECT hex(name) FROM dp_wall WHERE id = ?1", {id}).toLatin1(),
                 name.toUtf8().toHex().toUpper());
        ++id;
    }
    QCOMPARE(itemTexts(*dlg), (QStringList{tricky, longest}));

    // A database that refuses the write: nothing listed, the operator told.
    QVERIFY(m_env.db->exec("CREATE TRIGGER refuse BEFORE INSERT ON dp_wall BEGIN SELECT RAISE(ABORT, 'x'); END;"));
    spin(*dlg, "IDSpin")->setValue(9);
    type(*dlg, "nameLineEdit", "R");
    // The two successful adds have recorded their dialogs, so the list is emptied before checking
    // that the failed one opens none.
    m_calls.clear();
    click(*dlg, "m_addBtn");
    QCOMPARE(notices(), QStringList{"屏组保存失败!"});
    QCOMPARE(itemTexts(*dlg), (QStringList{tricky, longest}));
    QCOMPARE(dlg->walls().size(), 2);
    QVERIFY(m_calls.isEmpty());
    QVERIFY(!dlg->isEditLocked());
}

void TstCreateScreenDlg::update_data()
{
    QTest::addColumn<Fill>("edit");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("refuse"); // a trigger on dp_wall updates
    QTest::addColumn<QStringList>("texts");  // question and notices
    QTest::addColumn<QString>("stored");     // name protocol sort edge_left edge_top edge_right edge_bottom
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<bool>("flag");
    const QString question = QStringLiteral("此操作将会更新屏组信息,是否继续?");
    // The expected row when nothing is written: the name W followed by protocol, sort order and
    // four margins at 0.
    const QString before = QStringLiteral("W 0 0 0 0 0 0");
    // A changed protocol is sent to the nodes of the wall, one command for each of the three
    // addresses set in update(). The rows that leave the protocol alone expect no command at all.
    QTest::newRow("protocol to tcp")
        << Fill([](CreateScreenDlg &d) { choose(d, "comboBox", "tcp"); }) << int(Notifier::Yes) << QByteArray()
        << QStringList{question, "更新成功"} << "W 1 0 0 0 0 0"
        << QStringList{"127.0.0.2 setprotocol", "127.0.0.3 setprotocol", "127.0.0.4 setprotocol"} << true;
    QTest::newRow("rename") << Fill([](CreateScreenDlg &d) { type(d, "nameLineEdit", "W2"); })
                            << int(Notifier::Yes) << QByteArray() << QStringList{question, "更新成功"}
                            << "W2 0 0 0 0 0 0" << QStringList() << true;
    QTest::newRow("order alone") << Fill([](CreateScreenDlg &d) { spin(d, "spinBoxSort")->setValue(9); })
                                 << int(Notifier::Yes) << QByteArray() << QStringList{question, "更新成功"}
                                 << "W 0 9 0 0 0 0" << QStringList() << true;
    // The top margin 7 and the right margin 3 are stored unrounded, unlike in an add.
    QTest::newRow("odd margin as entered") << Fill([](CreateScreenDlg &d) {
        spin(d, "egdeTopSpin")->setValue(7);
        spin(d, "egdeRightSpin")->setValue(3);
    }) << int(Notifier::Yes) << QByteArray()
       << QStringList{question, "更新成功"} << "W 0 0 0 7 3 0" << QStringList() << true;
    // Unanswered: the question's default, what Enter gives.
    QTest::newRow("unanswered changes nothing") << Fill([](CreateScreenDlg &d) {
        choose(d, "comboBox", "tcp");
        type(d, "nameLineEdit", "W2");
        spin(d, "spinBoxSort")->setValue(9);
    }) << int(Notifier::NoButton) << QByteArray()
       << QStringList{question} << before << QStringList() << false;
    // Even after a Yes, an unchanged form writes nothing: no success notice follows the question
    // and the change flag stays false.
    QTest::newRow("nothing changed") << Fill([](CreateScreenDlg &) {}) << int(Notifier::Yes) << QByteArray()
                                     << QStringList{question} << before << QStringList() << false;
    // The trigger refuses updates of the protocol column alone, so the sort order 9 gets stored
    // and the protocol does not. The flag is true because part of the change is in the database,
    // and no node is told of a protocol that was not saved.
    QTest::newRow("protocol refused: not sent")
        << Fill([](CreateScreenDlg &d) {
               spin(d, "spinBoxSort")->setValue(9);
               choose(d, "comboBox", "tcp");
           })
        << int(Notifier::Yes) << QByteArray("BEFORE UPDATE OF protocol ON dp_wall")
        << QStringList{question, "更新失败"} << "W 0 9 0 0 0 0" << QStringList() << true;
    // The name is checked before the question is asked, so the notice is the only text. The
    // changed sort order is not stored either.
    QTest::newRow("empty name refused") << Fill([](CreateScreenDlg &d) {
        type(d, "nameLineEdit", "");
        spin(d, "spinBoxSort")->setValue(9);
    }) << int(Notifier::Yes) << QByteArray()
       << QStringList{"名称不能为空"} << before << QStringList() << false;
    QTest::newRow("name of 256 bytes refused") << Fill([](CreateScreenDlg &d) {
        type(d, "nameLineEdit", QString(85, QChar(0x5C4F)) + "x");
    }) << int(Notifier::Yes) << QByteArray()
       << QStringList{"屏组名称不能超过255个字节!"} << before << QStringList() << false;
}

void TstCreateScreenDlg::update()
{
    // The name of this column hides the edit() helper inside the function, so edit(*dlg) below
    // runs the input of the row.
    QFETCH(Fill, edit);
    QFETCH(int, answer);
    QFETCH(QByteArray, refuse);
    QFETCH(QStringList, texts);
    QFETCH(QString, stored);
    QFETCH(QStringList, sent);
    QFETCH(bool, flag);
    QVERIFY(storeWall(namedWall(4, "V", 1, 1)));
    QVERIFY(storeWall(namedWall(5, "W", 2, 2)));
    QVERIFY(m_env.db->exec("UPDATE dp_wall_node SET ip = '127.0.0.2' WHERE wall_id = 5 AND row = 0 AND col = 0;"
                           "UPDATE dp_wall_node SET ip = '127.0.0.3' WHERE wall_id = 5 AND row = 1 AND col = 0;"
                           "UPDATE dp_wall_node SET ip = '127.0.0.4' WHERE wall_id = 5 AND row = 1 AND col = 1;"
                           "UPDATE dp_wall_node SET ip = '127.0.0.7' WHERE wall_id = 4;"));
    // The trigger is created after the walls are stored and their node rows updated, so it affects
    // only what the dialog writes.
    if (!refuse.isEmpty())
        QVERIFY(m_env.db->exec("CREATE TRIGGER refuse " + refuse + " BEGIN SELECT RAISE(ABORT, 'x'); END;"));
    auto dlg = open();
    selectWall(*dlg, 5);
    QVERIFY(dlg->isEditLocked());
    edit(*dlg);
    // The answer must be queued before the click, because the question is answered while the click
    // is being handled.
    m_env.notifier->answerNext(answer);
    click(*dlg, "m_changeName");
    QCOMPARE(notices(), texts);
    QCOMPARE(m_env.db->rows("SELECT name, protocol, sort, edge_left, edge_top, edge_right, edge_bottom FROM dp_wall "
                            "WHERE id = 5")
                 .value(0)
                 .join(' '),
             stored);
    QCOMPARE(m_env.nodes->commands(), sent);
    // Checks the full text of the messages, where commands() gives just the address and the
    // command name. For rows that send nothing the loop finds no datagrams, and the comparison
    // above covers them.
    for (const char *ip : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
        for (const QByteArray &d : m_env.nodes->datagramsTo(ip))
            QCOMPARE(d, QByteArray(R"({"cmd":"setprotocol","protocol":1})"));
    }
    QCOMPARE(dlg->dataChanged(), flag);
    // The list and the list item keep what is stored: showing the wall again
    // shows it, and the next update starts from it.
    const QStringList values = stored.split(' ');
    const WallInfo *kept = nullptr;
    for (const WallInfo &w : dlg->walls())
        kept = w.id == 5 ? &w : kept;
    QVERIFY(kept);
    QCOMPARE((QStringList{QString::fromUtf8(kept->name), QString::number(kept->protocol), QString::number(kept->sort),
                          QString::number(kept->edge_left), QString::number(kept->edge_top),
                          QString::number(kept->edge_right), QString::number(kept->edge_bottom)}),
             values);
    QCOMPARE(itemTexts(*dlg), (QStringList{"V", values.at(0)}));
    // Showing V and then W again makes the form load W anew. The sort order must be the stored
    // one, not a value typed earlier and then declined.
    selectWall(*dlg, 4);
    selectWall(*dlg, 5);
    QCOMPARE(spin(*dlg, "spinBoxSort")->value(), values.at(2).toInt());
}

void TstCreateScreenDlg::deleteWall_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("refuse");
    QTest::newRow("deleted") << int(Notifier::Yes) << false;
    QTest::newRow("No") << int(Notifier::No) << false;
    // NoButton stands for a question closed by its default. It must act like No, so that Enter
    // alone does not delete a wall.
    QTest::newRow("unanswered (Enter)") << int(Notifier::NoButton) << false;
    QTest::newRow("delete refused") << int(Notifier::Yes) << true;
}

void TstCreateScreenDlg::deleteWall()
{
    QFETCH(int, answer);
    QFETCH(bool, refuse);
    QVERIFY(storeWall(namedWall(5, "W", 2, 2)));
    QVERIFY(storeWall(namedWall(6, "X", 1, 1)));
    // Three of the four cells of wall 5 and its audio node get addresses here. Wall 6 gets one
    // too, which must not receive a command.
    QVERIFY(m_env.db->exec("UPDATE dp_wall_node SET ip = '127.0.0.2' WHERE wall_id = 5 AND row = 0 AND col = 0;"
                           "UPDATE dp_wall_node SET ip = '127.0.0.3' WHERE wall_id = 5 AND row = 0 AND col = 1;"
                           "UPDATE dp_wall_node SET ip = '127.0.0.4' WHERE wall_id = 5 AND row = 1 AND col = 1;"
                           "UPDATE dp_wall_node SET ip = '127.0.0.8' WHERE wall_id = 6;"
                           "INSERT INTO dp_wall_audio_node (ip, wall_id) VALUES ('127.0.0.6', 5);"));
    if (refuse)
        QVERIFY(m_env.db->exec("CREATE TRIGGER refuse BEFORE DELETE ON dp_wall BEGIN SELECT RAISE(ABORT, 'x'); END;"));
    auto dlg = open();
    // The spy is set up before the click, since it records only signals emitted after its
    // construction.
    QSignalSpy ended(PollManager::getInstance(), &PollManager::signalEndWallPlan);
    // Nothing selected: nothing asked.
    noCurrentWall(*dlg);
    click(*dlg, "m_deleteBtn");
    QVERIFY(m_env.notifier->boxes.isEmpty());
    selectWall(*dlg, 5);
    QVERIFY(dlg->isEditLocked());
    m_env.notifier->answerNext(answer);
    click(*dlg, "m_deleteBtn");
    const bool yes = answer == Notifier::Yes;
    // Almost every expectation below depends on this one value: a declined question and a refused
    // delete must leave the same state behind. They differ just in the failure notice.
    const bool deleted = yes && !refuse;
    QStringList texts{"确定要删除吗?"};
    if (refuse)
        texts << "删除失败";
    QCOMPARE(notices(), texts);
    // Polling stopped and the nodes told only once the delete is stored: a
    // refused one leaves the nodes in their wall.
    QCOMPARE(ended.count(), deleted ? 1 : 0);
    // The second argument of the signal is the ID of the deleted wall.
    if (deleted)
        QCOMPARE(ended.at(0), (QVariantList{1, 5}));
    const QStringList told{"127.0.0.2 deletewall", "127.0.0.3 deletewall", "127.0.0.4 deletewall",
                           "127.0.0.6 deletewall"};
    QCOMPARE(m_env.nodes->commands(), deleted ? told : QStringList());
    if (deleted)
        QCOMPARE(m_env.nodes->datagramsTo("127.0.0.6").value(0), QByteArray(R"({"cmd":"deletewall","id":5})"));
    const QString rows = deleted ? "0" : "1";
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_wall WHERE id = 5"), rows);
    // The cells and the audio node go together with the wall. When the delete is refused, all 4
    // cells and the audio row must still be there.
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_wall_node WHERE wall_id = 5"), deleted ? "0" : "4");
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_wall_audio_node WHERE wall_id = 5"), rows);
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_wall_node WHERE wall_id = 6"), QStringLiteral("1"));
    QCOMPARE(itemTexts(*dlg), deleted ? QStringList{"X"} : (QStringList{"W", "X"}));
    QCOMPARE(dlg->walls().size(), deleted ? 1 : 2);
    // After the delete the form no longer shows a stored wall, so it is unlocked; in the other
    // cases wall 5 stays shown and locked.
    QCOMPARE(dlg->isEditLocked(), !deleted);
    QCOMPARE(dlg->dataChanged(), deleted);
}

void TstCreateScreenDlg::perWallButtons_data()
{
    QTest::addColumn<QList<int>>("wall"); // screen_type, timing, node_type
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("flag");
    QTest::newRow("bind, regular") << QList<int>{0, 0, 53} << QByteArray("m_bindNodeBtn")
                                   << QStringList{"BindNodeDlg 5 53 2x2 1920x1080"} << "" << true;
    QTest::newRow("bind, irregular") << QList<int>{2, 1, 57} << QByteArray("m_bindNodeBtn")
                                     << QStringList{"BindIrregularNodeDlg 5 57"} << "" << true;
    QTest::newRow("positions, regular") << QList<int>{1, 1, 53} << QByteArray("m_changePos")
                                        << QStringList{"ChangeWallLayoutDlg 5 2x2 1920x1080"} << "" << true;
    QTest::newRow("positions, irregular") << QList<int>{2, 1, 53} << QByteArray("m_changePos")
                                          << QStringList{"ChangeIrregularWallLayoutDlg 5"} << "" << true;
    // The clock needs the non-standard timing. With timing 0 there is a notice instead of a
    // dialog, and nothing counts as changed.
    QTest::newRow("clock, standard timing") << QList<int>{1, 0, 53} << QByteArray("m_picklock") << QStringList()
                                            << "标准时序无法设置时钟,请改成非标时序" << false;
    QTest::newRow("clock, regular") << QList<int>{1, 1, 53} << QByteArray("m_picklock")
                                    << QStringList{"ChangeWallUserSyncDlg 5 60 2x2 1920x1080"} << "" << true;
    QTest::newRow("clock, irregular") << QList<int>{2, 1, 53} << QByteArray("m_picklock")
                                      << QStringList{"ChangeIrregularWallUserSyncDlg 5 60"} << "" << true;
    QTest::newRow("audio nodes") << QList<int>{0, 0, 51} << QByteArray("m_bindAudioNodeBtn")
                                 << QStringList{"BindWallAudioNodeDlg 5"} << "" << true;
    // The 3 is the node_r_level that perWallButtons() stores. The flag stays false because the
    // opener is given no change callback.
    QTest::newRow("sync level") << QList<int>{0, 0, 51} << QByteArray("m_syncBtn") << QStringList{"WallSyncDlg 5 3"}
                                << "" << false;
    // The three overlay buttons follow the same rule, so their rows are generated: node types 51
    // and 56 get the notice, and 4, 53 and 57 open the dialog. That makes 3 * 5 = 15 rows.
    const struct
    {
        const char *button;
        const char *dialog;
        const char *notice;
    } overlays[] = {{"m_subtitleBtn", "WallOsdDlg", "该节点类型不支持字幕"},
                    {"m_tableLogoBtn", "WallTableLogoDlg", "该节点类型不支持条幅"},
                    {"m_bkimage", "WallBackgroundDlg", "该节点类型不支持底图"}};
    for (const auto &o : overlays) {
        for (int nodeType : {51, 56})
            QTest::addRow("%s, node type %d", o.button, nodeType)
                << QList<int>{0, 0, nodeType} << QByteArray(o.button) << QStringList() << o.notice << false;
        for (int nodeType : {4, 53, 57})
            QTest::addRow("%s, node type %d", o.button, nodeType)
                << QList<int>{0, 0, nodeType} << QByteArray(o.button)
                << QStringList{QString::fromLatin1(o.dialog) + " 1 5 \"\""} << "" << false;
    }
}

void TstCreateScreenDlg::perWallButtons()
{
    QFETCH(QList<int>, wall);
    QFETCH(QByteArray, button);
    QFETCH(QStringList, opened);
    QFETCH(QString, notice);
    QFETCH(bool, flag);
    WallInfo w = namedWall(5, "W", 2, 2);
    w.screen_type = wall[0];
    w.timing = wall[1];
    w.node_type = wall[2];
    w.node_r_level = 3;
    QVERIFY(storeWall(w));
    auto dlg = open();
    // Without a selected wall nothing opens.
    noCurrentWall(*dlg);
    // The same button is clicked twice, first without a wall and then with one. The first click
    // must leave neither a call nor a notice, so what is compared later comes from the second.
    click(*dlg, button.constData());
    QVERIFY(m_calls.isEmpty());
    QVERIFY(notices().isEmpty());
    // Making the item current is enough for the buttons; no itemClicked signal is sent here,
    // unlike in selectWall().
    field<QListWidget>(*dlg, "listWidget")->setCurrentRow(0);
    click(*dlg, button.constData());
    QCOMPARE(m_calls, opened);
    QCOMPARE(notices(), notice.isEmpty() ? QStringList() : QStringList{notice});
    QCOMPARE(dlg->dataChanged(), flag);
    // Only the stream-delay and overlay dialogs have the manager as parent.
    if (button == "m_syncBtn" || (!opened.isEmpty() && opened.first().contains("\"\"")))
        QCOMPARE(m_openers->lastParent, dlg.get());
}

void TstCreateScreenDlg::acceptedLevelIsKept()
{
    WallInfo w = namedWall(5, "W", 2, 2);
    w.node_r_level = 2;
    QVERIFY(storeWall(w));
    auto dlg = open();
    field<QListWidget>(*dlg, "listWidget")->setCurrentRow(0);
    // The first click offers the stored level 2 and confirms 7, so the second offers 7. That one
    // is cancelled, and the third click still offers 7: a cancel keeps the last confirmed level.
    m_openers->acceptLevel = 7;
    click(*dlg, "m_syncBtn");
    m_openers->acceptLevel = -1;
    click(*dlg, "m_syncBtn");
    click(*dlg, "m_syncBtn");
    QCOMPARE(m_calls, (QStringList{"WallSyncDlg 5 2", "WallSyncDlg 5 7", "WallSyncDlg 5 7"}));
}

void TstCreateScreenDlg::forwardsNodeCommands()
{
    auto dlg = open();
    // QJsonObject keeps its keys sorted, so cmd comes before protocol in the datagram although it
    // is inserted second.
    QJsonObject command{{"protocol", 1}, {"cmd", "setprotocol"}};
    dlg->sendUdpJsonMessage(QStringLiteral("127.0.0.2"), command);
    QCOMPARE(m_env.nodes->commands(), QStringList{"127.0.0.2 setprotocol"});
    QCOMPARE(m_env.nodes->datagramsTo("127.0.0.2"), QList<QByteArray>{R"({"cmd":"setprotocol","protocol":1})"});
}

// QTEST_MAIN supplies main() with an application object and runs the private slots as tests. The
// moc output is included after the class because a Q_OBJECT class defined in a source file needs
// its generated code in the same file.
QTEST_MAIN(TstCreateScreenDlg)
#include "tst_createscreendlg.moc"
