/*
 * Adds, updates and deletes splicing walls and opens the dialogs that work on a chosen wall.
 * m_walls holds the stored walls; the list items carry a wall's ID and node type, and the wall
 * itself is looked up by that ID when needed. The form serves both as input for a new wall and as
 * display of a stored one. Two flags steer its slots: m_filling silences those that would
 * recompute fields while showWallInfo writes them, and m_editLocked keeps the structure fields
 * disabled while a stored wall is shown. Adding runs from readNewWall through saveWall to the
 * binding or layout dialog.
 */
#include "wallnodes/createscreendlg.h"

#include <climits>
#include <cstring>
#include <iterator>

#include <QDebug>
#include <QIcon>
#include <QIntValidator>
#include <QListWidgetItem>
#include <QStandardItemModel>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "db/uidata.h"
#include "app/valuehelpers.h"
#include "sync/wallplanservice.h"
#include "wallnodes/nodecommandsender.h"
#include "wallnodes/walldialogopeners.h"
#include "wallnodes/wallnodesicons.h"

#include "ui_createscreendlg.h"

using SQLiteDB::WallInfo;

namespace {

const char *const kWallIcon = ":/Resources/img/icon/wallicon.png";

// The decoder models a wall can be made of, by model code.
const struct
{
    const char *name;
    int code;
} kNodeTypes[] = {{"K4703N", 51}, {"W4703N", 53}, {"WT4730N", 57}, {"KT4703C", 56}, {"PW4730K", 4}};
constexpr int kDefaultNodeType = 1; // "W4703N"

// The text is also a search key: showWallInfo builds the same width, height and rate pattern from
// a stored wall and looks for an exact match. A preset written in another form would not be found
// again.
const char *const kPresets[] = {"1920x1080P60", "3840x2160P30", "3840x2160P60", "2560x1600P60",
                                "1920x1200P60", "1280x720P60",  "1024x768P60"};

// The splicing-wall kind of the overlay dialogs and of scene polling.
constexpr int kSplicingWall = 1;

// Decided by model code: W4703N (53) passes, while K4703N (51) and KT4703C (56) are turned away by
// openOverlay with a message.
bool hasOverlays(int nodeType)
{
    return nodeType == 4 || nodeType == 53 || nodeType == 57;
}

// The combo box is filled in the order of kNodeTypes, so an index here is also a combo index: code
// 57 gives 2. A code outside the table shows as the first entry.
int nodeTypeIndex(int code)
{
    for (int i = 0; i < int(std::size(kNodeTypes)); ++i) {
        if (kNodeTypes[i].code == code)
            return i;
    }
    return 0;
}

} // namespace

CreateScreenDlg::CreateScreenDlg(QWidget *parent)
    : QDialog(parent), ui(new Ui::CreateScreenDlg), m_openers(new WallDialogOpeners)
{
    initWallNodesIcons();
    ui->setupUi(this);
    setSizeGripEnabled(false);

    QListWidget *list = ui->listWidget;
    list->setIconSize(QSize(80, 80));
    list->setViewMode(QListView::IconMode);
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setSpacing(10);
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // setMovement(Static) turns dragging off in a QListView, so it is enabled again afterwards.
    // DragOnly then lets an item be dragged out while the list accepts no drops.
    list->setDragEnabled(true);
    list->setDragDropMode(QAbstractItemView::DragOnly);
    list->setDefaultDropAction(Qt::MoveAction);
    ui->m_cancelBtn->hide();

    connect(ui->m_bindNodeBtn, &QPushButton::clicked, this, &CreateScreenDlg::onBind);
    connect(ui->m_bindAudioNodeBtn, &QPushButton::clicked, this, &CreateScreenDlg::onBindAudioNode);
    connect(ui->m_changePos, &QPushButton::clicked, this, &CreateScreenDlg::onChangePos);
    connect(ui->m_picklock, &QPushButton::clicked, this, &CreateScreenDlg::onChangePickLock);
    connect(ui->m_deleteBtn, &QPushButton::clicked, this, &CreateScreenDlg::onDelete);
    connect(ui->m_changeName, &QPushButton::clicked, this, &CreateScreenDlg::onChangeName);
    connect(ui->m_syncBtn, &QPushButton::clicked, this, &CreateScreenDlg::onSetSync);
    connect(ui->m_subtitleBtn, &QPushButton::clicked, this, &CreateScreenDlg::onSetSubtitle);
    connect(ui->m_tableLogoBtn, &QPushButton::clicked, this, &CreateScreenDlg::onSetTableLogo);
    connect(ui->m_bkimage, &QPushButton::clicked, this, &CreateScreenDlg::onSetBkImage);
    connect(ui->m_addBtn, &QPushButton::clicked, this, &CreateScreenDlg::onAdd);
    connect(ui->m_cancelBtn, &QPushButton::clicked, this, &CreateScreenDlg::onCancel);
    connect(list, &QListWidget::itemClicked, this, &CreateScreenDlg::onItemClicked);

    // The walls must be loaded before the ID is set at the end of the constructor, because
    // onIDValChange looks that ID up among them.
    m_walls.load();
    for (const WallInfo &wall : m_walls.walls())
        addWallItem(wall);

    // The index of an entry is stored as screen_type and compared with Lcd, Led and Irregular, so
    // the order here must follow those values.
    ui->typeCommBox->addItems({QStringLiteral("LCD"), QStringLiteral("LED"), tr("异形屏")});
    for (const auto &type : kNodeTypes)
        ui->nodeMode->addItem(QString::fromLatin1(type.name), type.code);
    ui->nodeMode->setCurrentIndex(kDefaultNodeType);
    ui->splitMode->addItem(tr("同样分辨率"), 0);
    ui->splitMode->addItem(tr("不同分辨率"), 1);
    ui->strTimingSel->addItems({tr("标准时序"), tr("非标时序")});
    for (const char *preset : kPresets)
        ui->strResolution->addItem(QString::fromLatin1(preset));
    // The custom entry has to stay last: isCustomResolution and applyScreenType find it by its
    // position, not by its text.
    ui->strResolution->addItem(tr("自定义分辨率"));
    // Taken before applyScreenType first strips the flags for an LCD wall; the saved value is what
    // makes the entry selectable again for the other types.
    if (auto *model = qobject_cast<QStandardItemModel *>(ui->strResolution->model()))
        m_customItemFlags = int(model->item(ui->strResolution->count() - 1)->flags());
    ui->audioMode->addItem(tr("同步开启音视频"), 0);
    ui->audioMode->addItem(tr("只开视频"), 1);
    ui->comboBox->addItem(tr("udp组播"), 0);
    ui->comboBox->addItem(QStringLiteral("tcp"), 1);
    ui->comboBox->setCurrentIndex(0);
    for (QComboBox *box : {ui->freeOpenComboBox, ui->overlayComboBox}) {
        box->addItem(tr("禁用"), 0);
        box->addItem(tr("启用"), 1);
    }
    onSplitModeChange(ui->splitMode->currentIndex());

    connect(ui->audioMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CreateScreenDlg::onAudioModeChange);
    connect(ui->splitMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CreateScreenDlg::onSplitModeChange);
    connect(ui->typeCommBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CreateScreenDlg::onScreenTypeChange);

    // The row, column and unit size slots are connected further down, so these starting values do
    // not set off a recalculation.
    applyScreenType(WallManagementController::Lcd);
    setUnitResolution(1920, 1080, 60);
    setCustomResolutionEnabled(false);

    connect(ui->IDSpin, QOverload<int>::of(&QSpinBox::valueChanged), this, &CreateScreenDlg::onIDValChange);
    connect(ui->rowSpin, QOverload<int>::of(&QSpinBox::valueChanged), this, &CreateScreenDlg::onRowValChange);
    connect(ui->colSpin, QOverload<int>::of(&QSpinBox::valueChanged), this, &CreateScreenDlg::onColValChange);
    connect(ui->strResolution, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CreateScreenDlg::onSelectSolutionChanged);
    connect(ui->strUnitWidth, &QLineEdit::textChanged, this, &CreateScreenDlg::onUintWidthChanged);
    connect(ui->strUnitHeight, &QLineEdit::textChanged, this, &CreateScreenDlg::onUintHeightChanged);

    // Rows and columns first: a stored wall with ID 1 then shows its own.
    ui->rowSpin->setValue(2);
    // A spin box that already holds the value emits no valueChanged, so the slot is called
    // directly as well. The same goes for the column and ID below.
    onRowValChange(ui->rowSpin->value());
    ui->colSpin->setValue(2);
    onColValChange(ui->colSpin->value());
    ui->IDSpin->setValue(1);
    onIDValChange(ui->IDSpin->value());

    // The validator limits typing only. Text set by code, such as a derived total or a stored
    // size, is shown even when it lies outside the range.
    auto *sizes = new QIntValidator(240, 1280000000, this);
    for (QLineEdit *edit : {ui->strUnitWidth, ui->strUnitHeight, ui->strLEDWidth, ui->strLEDHeight})
        edit->setValidator(sizes);
}

CreateScreenDlg::~CreateScreenDlg()
{
    delete ui;
}

// A null argument keeps the present openers, so the slots can use m_openers without testing it.
void CreateScreenDlg::setDialogOpeners(std::unique_ptr<WallDialogOpeners> openers)
{
    if (openers)
        m_openers = std::move(openers);
}

// --- Messages -------------------------------------------------------------

void CreateScreenDlg::tell(const QString &text) const
{
    GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
}

bool CreateScreenDlg::ask(const QString &text) const
{
    return GlobalData::getInstance()->showMessageBox(tr("提示"), text, Notifier::Yes | Notifier::No, Notifier::No)
           == Notifier::Yes;
}

// --- The list -------------------------------------------------------------

void CreateScreenDlg::addWallItem(const WallInfo &wall)
{
    const QString name = QString::fromUtf8(wall.name);
    auto *item = new QListWidgetItem(QIcon(QString::fromLatin1(kWallIcon)), name);
    item->setTextAlignment(Qt::AlignCenter);
    item->setBackground(QColor(0, 0, 0, 0));
    // The name is kept beside the item's text so that renameItems can compare it; the ID leads
    // back to the wall, and the node type lets openOverlay decide without a lookup.
    item->setData(kNameRole, name);
    item->setData(kIdRole, wall.id);
    item->setData(kNodeTypeRole, wall.node_type);
    ui->listWidget->addItem(item);
}

// Brings the item in line with the name now in m_walls, which makes it right after a partly failed
// update too. An unknown ID or an unchanged name leaves the list alone.
void CreateScreenDlg::renameItems(int wallId)
{
    const WallInfo *wall = m_walls.find(wallId);
    if (!wall)
        return;
    const QString name = QString::fromUtf8(wall->name);
    for (int i = 0; i < ui->listWidget->count(); ++i) {
        QListWidgetItem *item = ui->listWidget->item(i);
        if (item->data(kIdRole).toInt() == wallId && item->data(kNameRole).toString() != name) {
            item->setText(name);
            item->setData(kNameRole, name);
            return;
        }
    }
}

void CreateScreenDlg::onItemClicked(QListWidgetItem *item)
{
    if (!item)
        return;
    // The item supplies just the ID, so the form shows the wall as m_walls has it now, not as it
    // was when the item was made.
    if (const WallInfo *wall = m_walls.find(item->data(kIdRole).toInt()))
        showWallInfo(*wall);
}

// Gives the caller a copy, which stays usable while a dialog is open and the list of walls
// changes. Without a selected item or a matching wall it returns false and leaves *wall as it was.
bool CreateScreenDlg::currentWall(WallInfo *wall) const
{
    const QListWidgetItem *item = ui->listWidget->currentItem();
    if (!item)
        return false;
    const WallInfo *found = m_walls.find(item->data(kIdRole).toInt());
    if (!found)
        return false;
    *wall = *found;
    return true;
}

// --- Field rules ----------------------------------------------------------

bool CreateScreenDlg::isCustomResolution() const
{
    // The count test matters for an empty box: its current index is -1, which would equal count -
    // 1 and pass for the custom entry.
    return ui->strResolution->count() > 0 && ui->strResolution->currentIndex() == ui->strResolution->count() - 1;
}

// A custom rate has two outcomes: 30 stays 30, and other text, such as 25 or an empty field,
// becomes 60. The values set first are the starting point handed to parseResolution for a preset.
void CreateScreenDlg::unitResolution(int *width, int *height, int *fps) const
{
    *width = 1920;
    *height = 1080;
    *fps = 60;
    if (isCustomResolution()) {
        *width = ui->strUnitWidth->text().toInt();
        *height = ui->strUnitHeight->text().toInt();
        *fps = ui->strUnitFPS->text().toInt() == 30 ? 30 : 60;
    } else {
        parseResolution(ui->strResolution->currentText(), width, height, fps);
    }
}

// With 2 columns of 1280000000 the total is 2560000000, above the int limit of 2147483647, which
// is why the unit comes in as qint64 and the count is widened before multiplying.
void CreateScreenDlg::setDerivedTotal(QLineEdit *total, int count, qint64 unit)
{
    // Typed unit sizes reach 1280000000: the product needs 64 bits.
    total->setText(QString::number(qint64(count) * unit));
}

void CreateScreenDlg::applyScreenType(int type)
{
    static const char *const kResolutionCaptions[] = {QT_TR_NOOP("LCD分辨率"), QT_TR_NOOP("发送卡分辨率"),
                                                       QT_TR_NOOP("分辨率")};
    // The type indexes the caption table below, so an index of -1 from an empty choice, or one
    // past Irregular, is turned into Lcd first.
    if (type < 0 || type > WallManagementController::Irregular)
        type = WallManagementController::Lcd;
    const bool lcd = type == WallManagementController::Lcd;
    ui->labelTimingSel->setEnabled(false);
    ui->labelResolution->setText(tr(kResolutionCaptions[type]));
    // An LCD wall starts with equal resolutions and may choose otherwise; the other types are held
    // at different resolutions, so their totals are typed. The lock overrides both.
    ui->splitMode->setCurrentIndex(lcd ? 0 : 1);
    ui->splitMode->setEnabled(lcd && !m_editLocked);
    ui->strTimingSel->setCurrentIndex(lcd ? 0 : 1);
    ui->strTimingSel->setEnabled(!lcd && !m_editLocked);
    if (auto *model = qobject_cast<QStandardItemModel *>(ui->strResolution->model())) {
        // For LCD the custom entry loses its enabled and selectable flags and stays visible in the
        // list; the other types get the saved flags back.
        QStandardItem *custom = model->item(ui->strResolution->count() - 1);
        custom->setFlags(lcd ? custom->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable)
                             : Qt::ItemFlags(m_customItemFlags));
    }
    // An LCD wall takes a preset: a custom size chosen for another type
    // would otherwise stay selected, unselectable and unchecked.
    if (lcd && isCustomResolution())
        ui->strResolution->setCurrentIndex(0);
    // An irregular wall has no grid, so it counts as one row and one column; readNewWall forces
    // the same values when it is added.
    if (type == WallManagementController::Irregular) {
        ui->rowSpin->setValue(1);
        ui->colSpin->setValue(1);
    }
    // Also when the index did not change: unlocking enabled the totals.
    onSplitModeChange(ui->splitMode->currentIndex());
}

void CreateScreenDlg::onScreenTypeChange(int type)
{
    if (m_filling)
        return;
    applyScreenType(type);
}

void CreateScreenDlg::onSplitModeChange(int index)
{
    // A combo box reports -1 when it has no current entry; there is no mode to apply then.
    if (index < 0)
        return;
    // Same resolution: the totals follow the units and are not typed.
    const bool typed = index != 0;
    ui->labelLEDWidth->setEnabled(typed);
    ui->labelLEDHeight->setEnabled(typed);
    ui->strLEDWidth->setEnabled(typed && !m_editLocked);
    ui->strLEDHeight->setEnabled(typed && !m_editLocked);
}

void CreateScreenDlg::onAudioModeChange(int index)
{
    Q_UNUSED(index)
}

void CreateScreenDlg::setUnitResolution(int width, int height, int fps)
{
    ui->strUnitWidth->setText(QString::number(width));
    ui->strUnitHeight->setText(QString::number(height));
    ui->strUnitFPS->setText(QString::number(fps));
}

// The caller says what the resolution choice allows, and the lock still has the last word on the
// fields. So showWallInfo can pass true for a custom size without opening the fields of a locked
// wall.
void CreateScreenDlg::setCustomResolutionEnabled(bool enabled)
{
    ui->labelUnitWidth->setEnabled(enabled);
    ui->labelUnitHeight->setEnabled(enabled);
    ui->labelFPS->setEnabled(enabled);
    for (QLineEdit *edit : {ui->strUnitWidth, ui->strUnitHeight, ui->strUnitFPS})
        edit->setEnabled(enabled && !m_editLocked);
}

void CreateScreenDlg::onSelectSolutionChanged(int index)
{
    Q_UNUSED(index)
    if (m_filling || ui->strResolution->count() == 0)
        return;
    // Writing the result back into the unit fields keeps them in step with a preset, and gives a
    // switch to the custom entry the last size as its starting point. With 2 rows and 2 columns,
    // 3840x2160P30 makes the totals 7680 and 4320.
    int width = 0;
    int height = 0;
    int fps = 0;
    unitResolution(&width, &height, &fps);
    setUnitResolution(width, height, fps);
    setCustomResolutionEnabled(isCustomResolution());
    if (ui->splitMode->currentIndex() == 0) {
        setDerivedTotal(ui->strLEDWidth, ui->colSpin->value(), width);
        setDerivedTotal(ui->strLEDHeight, ui->rowSpin->value(), height);
    }
}

void CreateScreenDlg::onRowValChange(int val)
{
    if (m_filling)
        return;
    qWarning().noquote() << "onRowValChange " << val;
    // With different resolutions the total height was typed by the user, and a changed row count
    // must not overwrite it.
    if (ui->splitMode->currentData().toInt() != 0)
        return;
    int width = 0;
    int height = 0;
    int fps = 0;
    unitResolution(&width, &height, &fps);
    // Three rows of 1080 give 3240. For a custom size the typed text is read directly as a 64-bit
    // number.
    setDerivedTotal(ui->strLEDHeight, val, isCustomResolution() ? ui->strUnitHeight->text().toLongLong() : height);
}

void CreateScreenDlg::onColValChange(int val)
{
    if (m_filling)
        return;
    qWarning().noquote() << "onColValChange " << val;
    if (ui->splitMode->currentData().toInt() != 0)
        return;
    int width = 0;
    int height = 0;
    int fps = 0;
    unitResolution(&width, &height, &fps);
    // The counterpart of onRowValChange: columns affect the total width and leave the height
    // alone, so 3 columns of 1920 give 5760.
    setDerivedTotal(ui->strLEDWidth, val, isCustomResolution() ? ui->strUnitWidth->text().toLongLong() : width);
}

void CreateScreenDlg::onUintHeightChanged(QString text)
{
    if (m_filling)
        return;
    qWarning().noquote() << "onUintHeightChanged " << text;
    // A preset also changes this text through setUnitResolution, but then onSelectSolutionChanged
    // works out the totals itself. An emptied field counts as 0 and makes the total 0.
    if (isCustomResolution() && ui->splitMode->currentIndex() == 0)
        setDerivedTotal(ui->strLEDHeight, ui->rowSpin->value(), text.toLongLong());
}

void CreateScreenDlg::onUintWidthChanged(QString text)
{
    if (m_filling)
        return;
    if (isCustomResolution() && ui->splitMode->currentIndex() == 0)
        setDerivedTotal(ui->strLEDWidth, ui->colSpin->value(), text.toLongLong());
}

void CreateScreenDlg::onCancel() {}

// --- Filling and locking --------------------------------------------------

void CreateScreenDlg::onIDValChange(int val)
{
    if (m_filling)
        return;
    // The ID decides what the form is for: a stored ID shows that wall and locks its structure, a
    // free one unlocks the fields for a new wall and leaves their contents.
    if (const WallInfo *wall = m_walls.find(val))
        showWallInfo(*wall);
    else
        setEditLocked(false);
}

void CreateScreenDlg::showWallInfo(const WallInfo &stored)
{
    // The list may change while the form is filled; work on a copy.
    const WallInfo wall = stored;
    // Without this flag, setting the rows or the resolution would recompute the totals over the
    // stored ones, and setting the ID would call this method again. It must be cleared on the way
    // out, or those slots stay silent from then on.
    m_filling = true;
    ui->nameLineEdit->setText(QString::fromUtf8(wall.name));
    ui->IDSpin->setValue(wall.id);
    ui->rowSpin->setValue(wall.rows);
    ui->colSpin->setValue(wall.cols);
    // Stored modes are mapped to an existing entry: 1 chooses the second, and other values fall
    // back to the first.
    ui->splitMode->setCurrentIndex(wall.layout_split_mode == 1 ? 1 : 0);
    ui->typeCommBox->setCurrentIndex(
        wall.screen_type >= 0 && wall.screen_type <= WallManagementController::Irregular ? wall.screen_type : 0);
    ui->audioMode->setCurrentIndex(wall.audio_mode == 1 ? 1 : 0);
    ui->comboBox->setCurrentIndex(wall.protocol == 1 ? 1 : 0);
    ui->nodeMode->setCurrentIndex(nodeTypeIndex(wall.node_type));

    setUnitResolution(wall.unitw, wall.unith, wall.hz);
    // A wall of 1920 by 1080 at 60 gives "1920x1080P60" and finds its preset. The same size at 30
    // matches none of them and is shown as a custom resolution, with its numbers in the unit
    // fields.
    const QString text = QStringLiteral("%1x%2P%3").arg(wall.unitw).arg(wall.unith).arg(wall.hz);
    const int preset = ui->strResolution->findText(text, Qt::MatchExactly);
    const int custom = ui->strResolution->count() - 1;
    if (preset >= 0 && preset != custom) {
        ui->strResolution->setCurrentIndex(preset);
        setCustomResolutionEnabled(false);
    } else {
        ui->strResolution->setCurrentIndex(custom);
        setCustomResolutionEnabled(true);
    }

    ui->strLEDWidth->setText(QString::number(wall.ledw));
    ui->strLEDHeight->setText(QString::number(wall.ledh));
    ui->strTimingSel->setCurrentIndex(wall.timing == 0 ? 0 : 1);
    ui->rowSpin->setValue(wall.rows);
    ui->colSpin->setValue(wall.cols);
    ui->freeOpenComboBox->setCurrentIndex(wall.free_open_mode == 1 ? 1 : 0);
    ui->overlayComboBox->setCurrentIndex(wall.overlay_mode == 1 ? 1 : 0);
    ui->egdeLeftSpin->setValue(wall.edge_left);
    ui->egdeTopSpin->setValue(wall.edge_top);
    ui->egdeRightSpin->setValue(wall.edge_right);
    ui->egdeBottomSpin->setValue(wall.edge_bottom);
    // The order too: an update stores what the form shows.
    ui->spinBoxSort->setValue(wall.sort);

    // Locking comes while m_filling is still set, after the fields have their values, so the form
    // is complete before user changes count again.
    setEditLocked(true);
    m_filling = false;
}

// Covers the fields that define a wall's structure. Name, protocol, order, modes and margins are
// left out of the list because onChangeName can update them on a stored wall.
void CreateScreenDlg::setEditLocked(bool locked)
{
    if (locked == m_editLocked)
        return;
    // Set before the helpers run, because applyScreenType and setCustomResolutionEnabled read it
    // to decide what may be enabled.
    m_editLocked = locked;
    const QList<QWidget *> structure{ui->typeCommBox,   ui->nodeMode,     ui->splitMode,   ui->rowSpin,
                                     ui->colSpin,       ui->strTimingSel, ui->strResolution, ui->strUnitWidth,
                                     ui->strUnitHeight, ui->strUnitFPS,   ui->strLEDWidth, ui->strLEDHeight};
    for (QWidget *w : structure)
        w->setEnabled(!locked);
    // The loop has just enabled the whole structure, which is too much for most choices:
    // applyScreenType and setCustomResolutionEnabled disable again what the type and resolution
    // rule out. m_filling is cleared meanwhile so that the slots they trigger do their work, and
    // then gets its former value back.
    if (!locked) {
        const bool filling = m_filling;
        m_filling = false;
        applyScreenType(ui->typeCommBox->currentIndex());
        setCustomResolutionEnabled(isCustomResolution());
        m_filling = filling;
    }
}

// --- Adding ---------------------------------------------------------------

bool CreateScreenDlg::readTypedSize(const QLineEdit *edit, const QLabel *caption, int *value) const
{
    // Read as 64 bits so that a large number is compared with the limit before it is narrowed to
    // int. Empty or unreadable text counts as 0 and passes this upper limit; on failure *value is
    // not changed.
    const qint64 v = edit->text().toLongLong();
    if (v > WallManagementController::kMaxSize) {
        tell(tr("%1不能大于%2!").arg(caption->text()).arg(WallManagementController::kMaxSize));
        return false;
    }
    *value = int(v);
    return true;
}

int CreateScreenDlg::checkWallInfo(const WallInfo &wall) const
{
    return m_walls.checkWall(wall);
}

// Builds the wall from the form and checks it. A false return comes after the user has been told
// the reason, so callers add no message; *wall may be partly filled by then.
bool CreateScreenDlg::readNewWall(WallInfo *wall)
{
    // Clears fields the form does not supply, and must come before the first assignment. It also
    // provides the zero bytes after the name, since the memcpy below copies no terminator.
    std::memset(wall, 0, sizeof *wall);
    wall->id = ui->IDSpin->value();
    const QByteArray name = ui->nameLineEdit->text().toUtf8();
    wall->node_type = ui->nodeMode->currentData().toInt();
    wall->protocol = ui->comboBox->currentData().toInt();
    wall->audio_mode = ui->audioMode->currentData().toInt();
    wall->layout_split_mode = ui->splitMode->currentData().toInt();
    wall->free_open_mode = ui->freeOpenComboBox->currentData().toInt();
    wall->overlay_mode = ui->overlayComboBox->currentData().toInt();
    wall->screen_type = ui->typeCommBox->currentIndex();
    wall->sort = ui->spinBoxSort->value();
    wall->edge_left = WallManagementController::evenMargin(ui->egdeLeftSpin->value());
    wall->edge_top = WallManagementController::evenMargin(ui->egdeTopSpin->value());
    wall->edge_right = WallManagementController::evenMargin(ui->egdeRightSpin->value());
    wall->edge_bottom = WallManagementController::evenMargin(ui->egdeBottomSpin->value());
    wall->grid_standard = 1;
    wall->grid_row = 1;
    wall->grid_col = 1;

    if (wall->id > WallManagementController::kMaxWallId) {
        tell(tr("ID不能大于65279!"));
        return false;
    }
    if (name.isEmpty()) {
        tell(tr("名称不能为空"));
        return false;
    }
    // The limit counts UTF-8 bytes, not characters: a name of three Chinese characters usually
    // takes nine.
    if (name.size() > WallManagementController::kMaxNameBytes) {
        tell(tr("屏组名称不能超过%1个字节!").arg(WallManagementController::kMaxNameBytes));
        return false;
    }
    std::memcpy(wall->name, name.constData(), size_t(name.size()));

    if (isCustomResolution()) {
        if (!readTypedSize(ui->strUnitWidth, ui->labelUnitWidth, &wall->unitw)
            || !readTypedSize(ui->strUnitHeight, ui->labelUnitHeight, &wall->unith))
            return false;
        wall->hz = ui->strUnitFPS->text().toInt() == 30 ? 30 : 60;
    } else {
        unitResolution(&wall->unitw, &wall->unith, &wall->hz);
    }
    // Typed totals go through the size limit with a message. Totals derived from the units, for
    // example 3840 for 2 columns of 1920, are taken from the fields and only clamped to the int
    // range.
    if (ui->splitMode->currentIndex() != 0) {
        if (!readTypedSize(ui->strLEDWidth, ui->labelLEDWidth, &wall->ledw)
            || !readTypedSize(ui->strLEDHeight, ui->labelLEDHeight, &wall->ledh))
            return false;
    } else {
        // Derived from at most 99 units of a bounded size.
        wall->ledw = int(qBound<qint64>(0, ui->strLEDWidth->text().toLongLong(), INT_MAX));
        wall->ledh = int(qBound<qint64>(0, ui->strLEDHeight->text().toLongLong(), INT_MAX));
    }
    wall->rows = ui->rowSpin->value();
    wall->cols = ui->colSpin->value();

    int check = WallManagementController::CheckOk;
    switch (wall->screen_type) {
    case WallManagementController::Lcd:
        // An LCD wall has standard timing, whatever the box shows. It returns from this switch
        // with findClash as its check and does not reach the size checks that follow for the other
        // types.
        wall->timing = 0;
        if (wall->rows == 0 || wall->cols == 0) {
            tell(tr("行列不能为0！"));
            return false;
        }
        switch (m_walls.findClash(*wall)) {
        case WallManagementController::IdTaken:
            tell(tr("ID和已建立的屏组冲突!"));
            return false;
        case WallManagementController::NameTaken:
            tell(tr("名称和已建立的屏组冲突!"));
            return false;
        default:
            return true;
        }
    case WallManagementController::Led:
        wall->timing = ui->strTimingSel->currentIndex();
        // Runs before the check, so that checkWallInfo judges the values the wall will be stored
        // with.
        WallManagementController::fitUnitsToTotals(wall);
        check = checkWallInfo(*wall);
        break;
    default:
        wall->timing = ui->strTimingSel->currentIndex();
        // The spin boxes may have been changed since the type was chosen, so the single cell of an
        // irregular wall is enforced here again.
        wall->rows = 1;
        wall->cols = 1;
        check = checkWallInfo(*wall);
        break;
    }
    switch (check) {
    case WallManagementController::BadSize:
        tell(tr("LED宽高或者单元屏宽高设置错误，必须是2的整数倍！"));
        return false;
    case WallManagementController::NoRowsOrCols:
        tell(tr("行列不能为0！"));
        return false;
    case WallManagementController::IdTaken:
        tell(tr("屏组ID和已建立的屏组冲突!"));
        return false;
    case WallManagementController::NameTaken:
        // No question: there is nothing to choose, the wall is not added.
        tell(tr("名称和已建立的屏组冲突!"));
        return false;
    default:
        return true;
    }
}

bool CreateScreenDlg::saveWall(WallInfo *wall)
{
    return m_walls.addWall(wall, UIData::getInstance()->m_currentUserId, tr("场所"));
}

void CreateScreenDlg::onAdd()
{
    WallInfo wall;
    if (!readNewWall(&wall))
        return;
    // Nothing in the list or form has changed yet, so a failed save leaves the user's input in
    // place for another try.
    if (!saveWall(&wall)) {
        tell(tr("屏组保存失败!"));
        return;
    }
    addWallItem(wall);
    // Selecting a row by code does not emit itemClicked, so the form is filled here. For the other
    // types it stays as typed and unlocked.
    if (wall.screen_type == WallManagementController::Lcd)
        showWallInfo(wall);
    // The new item was appended last. It must be current before the dialog opens, because onBind
    // and onChangePos take their wall from the current item.
    ui->listWidget->setCurrentRow(ui->listWidget->count() - 1);
    m_dataChanged = true;
    // An LCD wall goes straight to binding nodes to its grid, while the other types first need
    // their layout set.
    if (wall.screen_type == WallManagementController::Lcd)
        onBind();
    else
        onChangePos();
}

// --- Update and delete ----------------------------------------------------

void CreateScreenDlg::onChangeName()
{
    // The wall to update is the one in the ID field, not the one selected in the list; the two can
    // differ after an ID was typed.
    const int id = ui->IDSpin->value();
    const QByteArray name = ui->nameLineEdit->text().toUtf8();
    if (name.isEmpty()) {
        tell(tr("名称不能为空"));
        return;
    }
    if (name.size() > WallManagementController::kMaxNameBytes) {
        tell(tr("屏组名称不能超过%1个字节!").arg(WallManagementController::kMaxNameBytes));
        return;
    }
    // Holds just what may change on a stored wall; rows, columns, sizes and types are not passed
    // on.
    WallManagementController::Edits edits;
    edits.name = name;
    edits.protocol = ui->comboBox->currentData().toInt();
    edits.sort = ui->spinBoxSort->value();
    edits.audioMode = ui->audioMode->currentIndex();
    edits.freeOpenMode = ui->freeOpenComboBox->currentIndex();
    edits.overlayMode = ui->overlayComboBox->currentIndex();
    edits.edgeLeft = ui->egdeLeftSpin->value();
    edits.edgeTop = ui->egdeTopSpin->value();
    edits.edgeRight = ui->egdeRightSpin->value();
    edits.edgeBottom = ui->egdeBottomSpin->value();
    if (!ask(tr("此操作将会更新屏组信息,是否继续?")))
        return;
    const WallManagementController::Update result = m_walls.updateWall(id, edits);
    // Called whatever the result, since a failed update may already have stored the new name.
    renameItems(id);
    switch (result) {
    case WallManagementController::Update::Updated:
        m_dataChanged = true;
        tell(tr("更新成功"));
        break;
    case WallManagementController::Update::Failed:
        // What was stored before the failure stays stored.
        m_dataChanged = true;
        tell(tr("更新失败"));
        break;
    // With no such wall, or nothing to change, there is no message and the data does not count as
    // changed.
    case WallManagementController::Update::NoWall:
    case WallManagementController::Update::Unchanged:
        break;
    }
}

bool CreateScreenDlg::deleteWall(int wallId)
{
    // A refused delete leaves the wall as it was, its polling plan too.
    if (!m_walls.removeWall(wallId))
        return false;
    WallPlanService::instance()->endWallPlan(kSplicingWall, wallId);
    return true;
}

void CreateScreenDlg::onDelete()
{
    QListWidgetItem *item = ui->listWidget->currentItem();
    if (!item)
        return;
    if (!ask(tr("确定要删除吗?")))
        return;
    // Read before the item is deleted, as the ID is needed once more at the end.
    const int id = item->data(kIdRole).toInt();
    if (!deleteWall(id)) {
        tell(tr("删除失败"));
        return;
    }
    // takeItem hands the item over to the caller, so it has to be deleted here. This waits until
    // the wall is gone from storage; after a failed delete the item stays.
    delete ui->listWidget->takeItem(ui->listWidget->row(item));
    m_dataChanged = true;
    // If the form still shows the deleted wall, its ID is free again, so the fields are unlocked
    // and the values can serve for a new wall.
    if (ui->IDSpin->value() == id)
        setEditLocked(false);
}

// --- Per-wall dialogs -----------------------------------------------------

void CreateScreenDlg::onDataChange()
{
    m_dataChanged = true;
}

void CreateScreenDlg::onBind()
{
    WallInfo wall;
    if (!currentWall(&wall))
        return;
    // The callback holds this dialog's pointer, so it must not be called after the dialog is
    // destroyed.
    const auto changed = [this] { onDataChange(); };
    if (wall.screen_type == WallManagementController::Irregular)
        m_openers->openBindIrregularNodes(wall, changed);
    else
        m_openers->openBindNodes(wall, changed);
}

void CreateScreenDlg::onChangePos()
{
    WallInfo wall;
    if (!currentWall(&wall))
        return;
    const auto changed = [this] { onDataChange(); };
    // An irregular wall is laid out as free rectangles and the other types as a grid, hence two
    // dialogs; both report changes through the same callback.
    if (wall.screen_type == WallManagementController::Irregular)
        m_openers->openIrregularWallLayout(wall, changed);
    else
        m_openers->openWallLayout(wall, changed);
}

void CreateScreenDlg::onChangePickLock()
{
    WallInfo wall;
    if (!currentWall(&wall))
        return;
    // Walls added here as LCD are stored with timing 0 and so stop at this message; the output
    // timing dialogs are for walls with another timing value.
    if (wall.timing == 0) {
        tell(tr("标准时序无法设置时钟,请改成非标时序"));
        return;
    }
    const auto changed = [this] { onDataChange(); };
    if (wall.screen_type == WallManagementController::Irregular)
        m_openers->openIrregularOutputTiming(wall, changed);
    else
        m_openers->openOutputTiming(wall, changed);
}

void CreateScreenDlg::onBindAudioNode()
{
    const QListWidgetItem *item = ui->listWidget->currentItem();
    if (!item)
        return;
    // The audio dialog needs just the ID, so it is taken from the item without looking the wall
    // up.
    m_openers->openAudioNodes(item->data(kIdRole).toInt(), [this] { onDataChange(); });
}

void CreateScreenDlg::onSetSync()
{
    WallInfo wall;
    if (!currentWall(&wall))
        return;
    // Starts at the stored level, which the dialog also receives as the current one. The level is
    // remembered only if the dialog returns true, so the next opening starts from it.
    int level = wall.node_r_level;
    if (m_openers->openStreamDelay(this, wall.id, wall.node_r_level, &level))
        m_walls.rememberStreamDelayLevel(wall.id, level);
}

void CreateScreenDlg::openOverlay(Overlay overlay)
{
    const QListWidgetItem *item = ui->listWidget->currentItem();
    if (!item)
        return;
    const int wallId = item->data(kIdRole).toInt();
    // The node type is tested before a dialog opens: a wall of type 51 gets the message for the
    // requested overlay and the method ends, while one of type 53 goes on to the second switch.
    if (!hasOverlays(item->data(kNodeTypeRole).toInt())) {
        switch (overlay) {
        case Overlay::Subtitles:
            tell(tr("该节点类型不支持字幕"));
            break;
        case Overlay::Banners:
            tell(tr("该节点类型不支持条幅"));
            break;
        case Overlay::Background:
            tell(tr("该节点类型不支持底图"));
            break;
        }
        return;
    }
    switch (overlay) {
    case Overlay::Subtitles:
        m_openers->openSubtitles(this, kSplicingWall, wallId, QString());
        break;
    case Overlay::Banners:
        m_openers->openBanners(this, kSplicingWall, wallId, QString());
        break;
    case Overlay::Background:
        m_openers->openBackground(this, kSplicingWall, wallId, QString());
        break;
    }
}

void CreateScreenDlg::onSetSubtitle()
{
    openOverlay(Overlay::Subtitles);
}

void CreateScreenDlg::onSetTableLogo()
{
    openOverlay(Overlay::Banners);
}

void CreateScreenDlg::onSetBkImage()
{
    openOverlay(Overlay::Background);
}

// The leading :: in the body selects the free function. Without it the name would mean this
// member, which would call itself without end.
void CreateScreenDlg::sendUdpJsonMessage(QString ip, QJsonObject &obj)
{
    ::sendUdpJsonMessage(ip, obj);
}
