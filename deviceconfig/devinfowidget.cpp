/*
 * Shows one device's settings as a two-column table of captions and values, and turns the
 * operator's edits into messages queued on the controller. showBaseInfo empties the table and
 * writes the first rows. showDevParams, which must follow it for the same device, appends the rest
 * and starts the controller on that device. While the rows are built, the table row where each
 * section starts goes into m_sectionRows, and edits and replies alike find their cells as that
 * base plus an offset. Replies travel from the controller through onReturnData to applyReply,
 * which fills the editors, mostly with their signals blocked so that a reply is not sent back as a
 * command.
 */
#include "deviceconfig/devinfowidget.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QStyle>
#include <QTableWidget>

#include "app/colorhelpers.h"
#include "app/globaldata.h"
#include "app/mycombobox.h"
#include "app/myslider.h"
#include "app/myspinbox.h"
#include "app/notifier.h"
#include "app/replywaitlabel.h"
#include "app/valuehelpers.h"
#include "deviceconfig/devinfocodec.h"
#include "deviceconfig/devinfocomboboxdata.h"
#include "deviceconfig/devinfocontroller.h"
#include "deviceconfig/devinforeply.h"
#include "video/streamserverinfo.h"

#include "ui_devinfowidget.h"

namespace {
namespace Dp = DeviceParamCodec;
namespace Di = DevInfoCodec;

// Where each row stands in its section (offsets from the section's row).
constexpr int kVencFollowOffset = 1;
// These offsets must match the order of the add calls in appendEncoderRows. The run from channel
// to bitrate must also stay unbroken, because onComboBoxChanged tests it as one range.
constexpr int kVencChannelOffset = 2;
constexpr int kVencCodecOffset = 3;
constexpr int kVencProfileOffset = 4;
constexpr int kVencRateControlOffset = 5;
constexpr int kVencResolutionOffset = 6;
constexpr int kVencFrameRateOffset = 7;
constexpr int kVencGopOffset = 8;
constexpr int kVencBitrateOffset = 9;
constexpr int kVencApplyOffset = 10;
constexpr int kVencDefaultOffset = 11;
// The HDMI section has no heading row: its base is the interface mode selector itself, so the
// colour space already stands at offset 1.
constexpr int kColorSpaceOffset = 1;
constexpr int kColorLimitOffset = 2;
constexpr int kBackColorOffset = 3;
constexpr int kOutputLevelOffset = 4;
// The four picture sliders take offsets 1 to 4, which puts the button that restores them at 5.
constexpr int kPictureDefaultOffset = 5;
constexpr int kWinLimitOffset = 2;
constexpr int kThresholdOffset = 2;
constexpr int kTimeOffset = 3;

constexpr int kDviIndex = 1;
constexpr int kDecoderType = 2;
// Like the DVI and automatic protocol indexes, this is a position in a selector's list, so
// reordering the list in the row builders means changing the constant too.
constexpr int kRgbIndex = 1;
constexpr int kAutoProtocolIndex = 2;
constexpr int kChannelCount = 3;
constexpr int kSliderLabelWidth = 30;
constexpr int kButtonWidth = 93;
constexpr int kButtonHeight = 28;
constexpr int kButtonLeftMargin = 10;

// bitrates compares with a strict "greater than", so a size equal to one of these limits belongs
// to the class below it.
constexpr qint64 k1080Pixels = 1920 * 1080;
constexpr qint64 k720Pixels = 1280 * 720;
constexpr qint64 k576Pixels = 720 * 576;

// A slider cell holds a container widget, so the slider and its number label are reached through
// these properties of the container.
const char kSliderProperty[] = "slider";
const char kLabelProperty[] = "label";
// Holds the raw number a device reported when no list entry stands for it. setIndexFromDevice
// writes it and indexToSend reads it back.
const char kDeviceValueProperty[] = "deviceValue";

QStringList list12()
{
    return {QStringLiteral("3840x2160P30"), QStringLiteral("2560x1440P30"), QStringLiteral("1600x1200P60"),
            QStringLiteral("1920x1080P60"), QStringLiteral("1920x1080P50"), QStringLiteral("1920x1080P30"),
            QStringLiteral("1920x1080P25"), QStringLiteral("1920x1080P24"), QStringLiteral("1440x900P60"),
            QStringLiteral("1280x720P60"),  QStringLiteral("1280x720P50"),  QStringLiteral("1280x800P60")};
}

QStringList list13()
{
    QStringList l = list12();
    // Index 1 puts the 60 Hz form directly before the 30 Hz form of the same size.
    l.insert(1, QStringLiteral("2560x1440P60"));
    return l;
}

QStringList list14()
{
    QStringList l = list13();
    // The prepended mode becomes index 0, the entry a new row shows until the device reports its
    // own.
    l.prepend(QStringLiteral("3840x2160P60"));
    return l;
}

QStringList list4()
{
    return {QStringLiteral("1920x1080P60"), QStringLiteral("1440x900P60"), QStringLiteral("1280x800P60"),
            QStringLiteral("1280x720P60")};
}

// "WxH" (or a text split at "x" into more parts: first times last); 0 for a
// text without "x".
qint64 pixelsOf(const QString &text)
{
    // toLongLong gives 0 for a part that is not a plain number, so "1920x1080P60" counts as 1920 *
    // 0 = 0. Only bare sizes such as "1280x720" (921600) give a usable count.
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() < 2)
        return 0;
    return parts.first().toLongLong() * parts.last().toLongLong();
}

} // namespace

DevInfoWidget::DevInfoWidget(QWidget *parent)
    : QWidget(parent), ui(new Ui::DevInfoWidget), m_controller(new DevInfoController(this))
{
    qRegisterMetaType<DevInfoComboBoxData>("DevInfoComboBoxData");
    ui->setupUi(this);
    resetSections();
    QTableWidget *t = ui->tableWidget;
    t->setColumnCount(2);
    t->setColumnWidth(0, kCaptionWidth);
    t->horizontalHeader()->setStretchLastSection(true);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    // Double-clicking opens an editor only on items that still have the ItemIsEditable flag.
    // Captions lose it in appendCaptionRow.
    t->setEditTriggers(QAbstractItemView::DoubleClicked);
    // A row cannot be made lower than the header's minimum section size, so the minimum is set to
    // the height addTextRow asks for.
    t->verticalHeader()->setMinimumSectionSize(kTextRowHeight);
    connectCellChanged(true);
    connect(t, &QTableWidget::itemDoubleClicked, this, &DevInfoWidget::onDoubleClicked);
    connect(m_controller, &DevInfoController::signalReply, this, &DevInfoWidget::onReturnData);
    // Until the device answers, the rows hold their initial values: the line
    // above them says so.
    m_replyStatus = new ReplyWaitLabel(this);
    m_replyStatus->setObjectName(QStringLiteral("replyStatus"));
    m_replyStatus->watch(m_controller->replyWait());
    ui->verticalLayout->insertWidget(0, m_replyStatus);
}

DevInfoWidget::~DevInfoWidget()
{
    // The controller is a child object and outlives this body, while ui is deleted here. Cutting
    // its signals first keeps a late reply from reaching handlers that use the table.
    disconnect(m_controller, nullptr, this, nullptr);
    delete ui;
}

QTableWidget *DevInfoWidget::table() const
{
    return ui->tableWidget;
}

void DevInfoWidget::connectCellChanged(bool on)
{
    // Qt would accept a second identical connection and then run onCellChanged twice for each
    // edit. The flag keeps it to one, and lets onReturnData put back the state it found.
    if (on == m_cellChangedConnected)
        return;
    if (on)
        connect(ui->tableWidget, &QTableWidget::cellChanged, this, &DevInfoWidget::onCellChanged);
    else
        disconnect(ui->tableWidget, &QTableWidget::cellChanged, this, &DevInfoWidget::onCellChanged);
    m_cellChangedConnected = on;
}

void DevInfoWidget::resetSections()
{
    // A negative base marks a section that was not built. rowOf turns it into -1, and the cell
    // lookups then return null.
    for (int &r : m_sectionRows)
        r = -1;
}

void DevInfoWidget::clearTable()
{
    QTableWidget *t = ui->tableWidget;
    t->clearSpans();
    // The table owns its items and cell widgets, so pointers taken from comboAt, spinAt or the
    // other lookups must not be kept across this call.
    t->clearContents();
    t->setRowCount(0);
    // appendCaptionRow only ever widens the caption column, so the width one device needed has to
    // be undone here for the next.
    t->setColumnWidth(0, kCaptionWidth);
}

// ---------------------------------------------------------------------------
// Rows

int DevInfoWidget::appendCaptionRow(const QString &caption, bool section)
{
    QTableWidget *t = ui->tableWidget;
    // A heading is spanned over both columns by addTextRow, so its length must not widen the
    // caption column.
    if (!section) {
        // The cell's own margins on both sides, as the style draws them.
        const int need = t->fontMetrics().horizontalAdvance(caption)
                         + 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 4);
        // The column grows to the longest caption so far and stops at kMaxCaptionWidth.
        if (need > t->columnWidth(0))
            t->setColumnWidth(0, qMin(need, int(kMaxCaptionWidth)));
    }
    // The count before the insert is the index of the new last row. Rows are only ever appended,
    // which keeps the stored section bases and the row numbers in the editors valid until the
    // table is cleared.
    const int row = t->rowCount();
    t->insertRow(row);
    auto *captionItem = new QTableWidgetItem(caption);
    captionItem->setFlags(captionItem->flags() & ~Qt::ItemIsEditable);
    t->setItem(row, 0, captionItem);
    return row;
}

// An empty value makes the row a section heading: bold, spanned over both columns and without an
// item in column 1, so valueItem gives null for it.
int DevInfoWidget::addTextRow(const QString &caption, const QString &value, bool editable)
{
    QTableWidget *t = ui->tableWidget;
    const int row = appendCaptionRow(caption, value.isEmpty());
    if (value.isEmpty()) {
        QTableWidgetItem *captionItem = t->item(row, 0);
        QFont bold = captionItem->font();
        bold.setWeight(75);
        captionItem->setFont(bold);
        t->setSpan(row, 0, 1, 2);
    } else {
        auto *valueItem = new QTableWidgetItem(value);
        if (!editable)
            valueItem->setFlags(valueItem->flags() & ~Qt::ItemIsEditable);
        t->setItem(row, 1, valueItem);
    }
    t->setRowHeight(row, kTextRowHeight);
    return row;
}

void DevInfoWidget::setEditorData(QWidget *editor, int row)
{
    // senderRow reads this back to learn which row a signal came from. It must be set on the
    // widget that emits the signal, which for sliders and buttons is the inner widget and not the
    // container in the cell.
    editor->setProperty(kEditorDataProperty, QVariant::fromValue(DevInfoComboBoxData{row, 1}));
}

// The widget stays enabled as far as Qt is concerned: it is not greyed out, replies can still
// change it, and a later setEnabled(true) does not open it to the operator.
void DevInfoWidget::makeReadOnly(QWidget *editor)
{
    // Shows its value, but neither mouse nor keyboard reaches it.
    editor->setAttribute(Qt::WA_TransparentForMouseEvents);
    editor->setFocusPolicy(Qt::NoFocus);
}

int DevInfoWidget::addComboRow(const QString &caption, const QStringList &items, int index, bool enabled)
{
    const int row = appendCaptionRow(caption);
    auto *combo = new MyComboBox;
    combo->addItems(items);
    // With an empty list, as for a model without known output modes, index 0 is already out of
    // range (0 < 0 is false) and the selector starts with nothing selected.
    combo->setCurrentIndex(index < items.size() ? index : -1);
    setEditorData(combo, row);
    if (!enabled)
        makeReadOnly(combo);
    // Connected after the index is set, so building the row sends nothing.
    connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, &DevInfoWidget::onComboBoxChanged);
    ui->tableWidget->setCellWidget(row, 1, combo);
    return row;
}

int DevInfoWidget::addSpinRow(const QString &caption, int value, int minimum, int maximum, int step, bool enabled)
{
    const int row = appendCaptionRow(caption);
    auto *spin = new MySpinBox;
    // The range has to come before the value, because setValue clamps to the current range and a
    // new QSpinBox only covers 0 to 99.
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step);
    spin->setValue(value);
    // A typed number is one change when editing ends, not one per keystroke;
    // the arrows still change the value step by step.
    spin->setKeyboardTracking(false);
    setEditorData(spin, row);
    spin->setEnabled(enabled);
    // Connected after setValue, so that building the row queues no command.
    connect(spin, qOverload<int>(&QSpinBox::valueChanged), this, &DevInfoWidget::onSpinBoxChanged);
    ui->tableWidget->setCellWidget(row, 1, spin);
    return row;
}

// The maximum comes before the minimum here, the other way round from addSpinRow: (100, 0, 50)
// means 0 to 100, starting at 50.
int DevInfoWidget::addSliderRow(const QString &caption, int maximum, int minimum, int value, bool enabled)
{
    const int row = appendCaptionRow(caption);
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *slider = new MySlider(box);
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(minimum, maximum);
    slider->setPageStep(1);
    slider->setValue(value);
    // Reads the value back from the slider instead of using the argument, so the label shows the
    // number after clamping.
    auto *label = new QLabel(QString::number(slider->value()), box);
    label->setFixedWidth(kSliderLabelWidth);
    layout->addWidget(slider);
    layout->addWidget(label);
    box->setProperty(kSliderProperty, QVariant::fromValue<QObject *>(slider));
    box->setProperty(kLabelProperty, QVariant::fromValue<QObject *>(label));
    setEditorData(slider, row);
    if (!enabled)
        makeReadOnly(slider);
    // Releasing the handle queues the picture levels once per drag, while valueChanged runs for
    // each step and only updates the number beside the slider.
    connect(slider, &QSlider::sliderReleased, this, qOverload<>(&DevInfoWidget::onSliderValChane));
    connect(slider, &QSlider::valueChanged, this, qOverload<int>(&DevInfoWidget::onSliderValChane));
    ui->tableWidget->setCellWidget(row, 1, box);
    return row;
}

void DevInfoWidget::setColorButton(QPushButton *button, const QString &color)
{
    // Black text is chosen for exactly "#ffffff" in lower case; other colours get white text.
    const QString textColor = color == QLatin1String("#ffffff") ? QStringLiteral("#000000")
                                                                : QStringLiteral("#ffffff");
    // The text is also where the current colour is kept: onColorBtnClicked reads it back as the
    // starting colour of the dialog.
    button->setText(color);
    button->setStyleSheet(QStringLiteral("QPushButton{color:") + textColor + QStringLiteral(";background-color:")
                          + color + QStringLiteral(";}"));
}

int DevInfoWidget::addColorRow(const QString &caption, const QString &color, bool enabled)
{
    const int row = appendCaptionRow(caption);
    auto *button = new QPushButton;
    setColorButton(button, color);
    setEditorData(button, row);
    if (!enabled)
        makeReadOnly(button);
    connect(button, &QPushButton::clicked, this, &DevInfoWidget::onColorBtnClicked);
    // The button itself is the cell widget, without a container, and colorButtonAt relies on that.
    // A button made by addButtonRow sits in a box and would not be found by that lookup.
    ui->tableWidget->setCellWidget(row, 1, button);
    return row;
}

int DevInfoWidget::addButtonRow(const QString &caption, const QString &text, bool enabled)
{
    const int row = appendCaptionRow(caption);
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setSpacing(0);
    layout->setContentsMargins(kButtonLeftMargin, 0, 0, 0);
    auto *button = new QPushButton(text, box);
    button->setFixedSize(kButtonWidth, kButtonHeight);
    layout->addWidget(button);
    // The stretching spacer takes the spare width and keeps the fixed-size button at the left
    // edge.
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    setEditorData(button, row);
    if (!enabled)
        makeReadOnly(button);
    connect(button, &QPushButton::clicked, this, &DevInfoWidget::onBtnClicked);
    ui->tableWidget->setCellWidget(row, 1, box);
    return row;
}

// ---------------------------------------------------------------------------
// Lists

bool DevInfoWidget::isHdmiOutputModel(int model)
{
    // A model listed here gets the stream server rows and the HDMI rows, and has its edits and
    // replies for the HDMI rows handled. The builders and the handlers must go on asking this one
    // function, or rows and commands drift apart.
    switch (model) {
    case 4:
    case 52:
    case 53:
    case 54:
    case 57:
    case 64:
        return true;
    default:
        return false;
    }
}

QStringList DevInfoWidget::outputResolutions(int model)
{
    // A model not listed gets an empty selector. A VoAttr reply can still add the mode the device
    // reports, through setTextAppending.
    switch (model) {
    case 49:
    case 56:
        return list4();
    case 51:
        return list12();
    case 4:
    case 53:
    case 54:
        return list13();
    case 57:
    case 64:
        return list14();
    default:
        return {};
    }
}

QStringList DevInfoWidget::loopOutResolutions(int model)
{
    // Not the same table as outputResolutions: 50 and 52 appear only here, and 56 only there.
    switch (model) {
    case 49:
        return list4();
    case 50:
    case 51:
        return list12();
    case 4:
    case 52:
    case 53:
    case 54:
        return list13();
    case 57:
    case 64:
        return list14();
    default:
        return {};
    }
}

QStringList DevInfoWidget::vencResolutions(int channel)
{
    // Only the main stream offers the entry without a size, and the same index means different
    // sizes per channel, so the list must be refilled when the channel changes. An unknown
    // channel, including -1, gives an empty list.
    switch (channel) {
    case 0:
        return {tr("跟随HDMI"),
                QStringLiteral("3840x2160"),
                QStringLiteral("2560x1440"),
                QStringLiteral("1920x1080"),
                QStringLiteral("1280x720"),
                QStringLiteral("720x576")};
    case 1:
        return {QStringLiteral("1920x1080"), QStringLiteral("1280x720"), QStringLiteral("720x576"),
                QStringLiteral("320x180"), QStringLiteral("256x144")};
    case 2:
        return {QStringLiteral("720x576"), QStringLiteral("320x180"), QStringLiteral("256x144")};
    default:
        return {};
    }
}

QStringList DevInfoWidget::bitrates(qint64 pixels, QString *classDefault)
{
    // classDefault must not be null, since each path writes it. The shorter lists are cut from the
    // front of this one, so its ascending order matters.
    const QStringList all{QStringLiteral("128 kbps"),  QStringLiteral("256 kbps"),  QStringLiteral("512 kbps"),
                          QStringLiteral("1000 kbps"), QStringLiteral("2000 kbps"), QStringLiteral("4000 kbps"),
                          QStringLiteral("6000 kbps"), QStringLiteral("8000 kbps"), QStringLiteral("10000 kbps"),
                          QStringLiteral("12000 kbps")};
    if (pixels > k1080Pixels) {
        *classDefault = all.at(7);
        return all;
    }
    // 1920x1080 is exactly 2073600 pixels, not above the first limit, so it lands here: eight
    // entries up to 8000 kbps, with 6000 as the default.
    if (pixels > k720Pixels) {
        *classDefault = all.at(6);
        return all.mid(0, 8);
    }
    // 1280x720 lands here for the same reason: five entries up to 2000 kbps, which is also the
    // default.
    if (pixels > k576Pixels) {
        *classDefault = all.at(4);
        return all.mid(0, 5);
    }
    *classDefault = all.at(2);
    // Sizes up to 720x576 get four entries up to 1000 kbps, with 512 as the default. A count of 0
    // ends here as well.
    return all.mid(0, 4);
}

// ---------------------------------------------------------------------------
// The three operations of the window

void DevInfoWidget::showBaseInfo(const QString &ip, const QString &model, const QString &name,
                                 const QString &software, const QString &extra, const QString &board)
{
    Q_UNUSED(extra)
    if (ip == m_curIp)
        return;
    // m_curIp is deliberately not set in this method: showDevParams makes the same comparison and
    // would return at once if it already held the new address.
    connectCellChanged(false);
    clearTable();
    // The rows the sections pointed at are gone; until showDevParams builds
    // the new ones, nothing may write into them.
    resetSections();
    addTextRow(tr("设备基础信息"), QString());
    // addTextRow would turn an empty value into a heading, so a missing model or name gets a
    // placeholder text.
    addTextRow(tr("设备型号:"), model.isEmpty() ? QStringLiteral("N/A") : model);
    addTextRow(tr("设备名称"), name.isEmpty() ? QStringLiteral("N/A") : name);
    addTextRow(tr("软件信息:"), software);
    addTextRow(tr("主板信息:"), board);
    connectCellChanged(true);
}

void DevInfoWidget::showDevParams(const QString &ip, const QString &mask, const QString &gateway,
                                  const QString &mac, int devType, int devModel, int online)
{
    // Showing the current device again keeps its rows and unsent edits. clearDevice empties
    // m_curIp, after which the same address is built anew.
    if (ip == m_curIp)
        return;
    resetSections();
    connectCellChanged(false);
    // Nothing queued for the device shown before is sent after this.
    m_controller->clearDevice();
    // At 0, sendVencAttr leaves width and height unset. checkVencResolution or a ResolutionFollow
    // reply can raise it to 1.
    m_customResolution = 0;
    m_curIp = ip;
    m_devType = devType;
    m_devModel = devModel;

    // This section's base is a value row and not a heading, which is why the Dhcp reply writes to
    // offset 0.
    m_sectionRows[DhcpSection] = addTextRow(QStringLiteral("DHCP"), tr("禁用"));
    addTextRow(tr("设备IP:"), ip);
    addTextRow(tr("子网掩码:"), mask);
    addTextRow(tr("网关:"), gateway);
    addTextRow(tr("MAC:"), mac);
    addTextRow(tr("设备状态:"), online ? tr("在线") : tr("离线"));
    QString typeText;
    // The model is tested before the type, so 54 and 64 read "KVM" whatever type they report.
    if (devModel == 54 || devModel == 64)
        typeText = QStringLiteral("KVM");
    else if (devType == 1)
        typeText = QStringLiteral("input");
    else if (devType == 2)
        typeText = QStringLiteral("output");
    else if (devType == 3)
        typeText = QStringLiteral("input,output");
    // Other types get no row here. The rows below then stand one higher, which does no harm
    // because each section records its real position when it is built.
    if (!typeText.isEmpty())
        addTextRow(tr("设备类型:"), typeText);

    appendParameterSections();
    // Started only after the rows exist, so that replies find their sections.
    m_controller->showDevice(ip, devType);
    connectCellChanged(true);
}

void DevInfoWidget::clearDevice()
{
    // Emptying the address lets the next showBaseInfo and showDevParams build rows even for the
    // device that was just shown.
    m_curIp.clear();
    m_controller->clearDevice();
    resetSections();
    clearTable();
}

// ---------------------------------------------------------------------------
// Sections

void DevInfoWidget::appendParameterSections()
{
    appendCommonRows();
    // appendDecoderRows ends with the peripheral rows itself, so only the encoder branch adds them
    // separately. The decoder and loop-out builders set the same output, HDMI and audio output
    // bases, so a device must get only one of the two; otherwise the later would overwrite the
    // earlier.
    if (m_devType == 2) {
        appendDecoderRows();
    } else if (m_devType == 1) {
        appendEncoderRows();
        appendLoopOutRows();
        appendPeripheralRows();
    } else {
        appendDecoderRows();
        appendEncoderRows();
    }
}

void DevInfoWidget::appendCommonRows()
{
    if (isHdmiOutputModel(m_devModel)) {
        const QString none = QStringLiteral("NULL");
        // The four rows below hold a placeholder until a StreamServer reply comes.
        // setStreamServerInfo writes them by position, so their order is fixed.
        m_sectionRows[StreamServerSection] = addTextRow(tr("设备其他信息"), QString());
        addTextRow(tr("流服务IP"), none);
        addTextRow(tr("最大转发数"), none);
        addTextRow(tr("流转发级别"), none);
        addTextRow(tr("流服务版本"), none);
    }
    m_sectionRows[OtherSection] = addTextRow(tr("其他"), QString());
    // The switch, the limit and the time must stay in this order at offsets 1 to 3, where
    // sendTemperature and applyProperty look for them.
    addComboRow(tr("温控保护"), {tr("禁用"), tr("启用")}, 0, true);
    addSpinRow(tr("最高温度"), 80, 0, 500, 1, true);
    addSpinRow(tr("温控时间"), 10, 0, 86400, 1, true);
}

void DevInfoWidget::appendHdmiRows(bool withOutputLevel)
{
    m_sectionRows[HdmiModeSection] = addComboRow(tr("接口模式:"), {tr("HDMI"), tr("DVI")}, 0, true);
    addComboRow(tr("颜色空间:"), {tr("YUV"), tr("RGB")}, 0, true);
    addComboRow(tr("颜色大小:"), {tr("0-255"), tr("16-235")}, 0, true);
    addColorRow(tr("输出背景色"), QStringLiteral("#0000ff"), true);
    // Without this row, offset 4 falls on the audio heading that follows in the loop-out layout.
    // comboAt finds no selector there and returns null, so a lookup of the output level has no
    // effect.
    if (withOutputLevel)
        addComboRow(tr("输出档位"), {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
                    3, true);
}

void DevInfoWidget::appendDecoderRows()
{
    const int m = m_devModel;
    m_sectionRows[OutputSection] = addTextRow(tr("输出属性"), QString());
    addComboRow(tr("分辨率:"), outputResolutions(m), 0, true);
    // These rows go between the resolution and the picture heading and have their own base, so the
    // offsets of the later sections do not depend on them.
    if (isHdmiOutputModel(m))
        appendHdmiRows(true);

    m_sectionRows[PictureSection] = addTextRow(tr("输出图像"), QString());
    // The order brightness, contrast, hue, saturation must match the fields of PicLevels, which
    // are read from and written to offsets 1 to 4.
    addSliderRow(tr("亮度:"), 100, 0, 50, true);
    addSliderRow(tr("对比度:"), 100, 0, 50, true);
    addSliderRow(tr("色度:"), 100, 0, 50, true);
    addSliderRow(tr("饱和度:"), 100, 0, 40, true);
    addButtonRow(tr("恢复默认值:"), tr("默认参数"), true);

    m_sectionRows[AudioOutSection] = addTextRow(tr("音频输出属性"), QString());
    const bool plainHdmi = m == 53 || m == 54 || m == 57 || m == 64;
    addComboRow(tr("音频输出选择:"), {tr("3.5mm"), plainHdmi ? tr("HDMI") : tr("HDMI&&3.5mm")}, 0, true);

    m_sectionRows[DecodeSection] = addTextRow(tr("解码设置"), QString());
    addComboRow(tr("默认视频流协议:"), {tr("udp组播"), tr("tcp"), tr("自动协议")}, 0, true);
    addSpinRow(tr("开窗数量"), 16, 1, 64, 1, true);

    // For other models the section base stays at -1, so rotation replies are dropped.
    if (m == 4 || m == 53 || m == 57 || m == 64) {
        m_sectionRows[RotateSection] = addTextRow(tr("旋转"), QString());
        addComboRow(tr("旋转角度:"),
                    {QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"), QStringLiteral("270")}, 0,
                    true);
    }
    appendPeripheralRows();
}

void DevInfoWidget::appendEncoderRows()
{
    // Despite its name, this is passed as the "enabled" argument: true lets the operator change
    // the row. Model 48 gets false and so sees these selectors read-only.
    const bool locked = m_devModel != 48;
    m_sectionRows[InputSection] = addTextRow(tr("输入属性"), QString());
    // checkVencResolution uses this cell as the upper limit for the encoding size, and a ViAttr
    // reply replaces the text. It has to stay a bare "WxH".
    addTextRow(tr("分辨率:"), QStringLiteral("1920x1080"));
    addTextRow(tr("帧率:"), QStringLiteral("60 hz"));

    m_sectionRows[VencSection] = addTextRow(tr("编码属性"), QString());
    // Read-only for all models. It only shows what a ResolutionFollow reply reports.
    addComboRow(tr("分辨率跟随HMDI:"), {tr("是"), tr("否")}, 0, false);
    addComboRow(tr("通道:"), {tr("主码流"), tr("子码流"), tr("预览码流")}, 0, true);
    addComboRow(tr("编码类型:"), {tr("H264"), tr("H265")}, 0, m_devModel != 4);
    addComboRow(tr("编码等级:"), {tr("baseline"), tr("main"), tr("high")}, 1, false);
    addComboRow(tr("码率控制:"), {tr("cbr"), tr("vbr"), tr("fixqp"), tr("avbr")}, 0, locked);
    addComboRow(tr("分辨率:"), vencResolutions(0), 2, locked);
    addComboRow(tr("帧率:"),
                {QStringLiteral("60"), QStringLiteral("30"), QStringLiteral("25"), QStringLiteral("20"),
                 QStringLiteral("15")},
                0, locked);
    addComboRow(tr("I帧间隔(GOP):"),
                {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"),
                 QStringLiteral("50"), QStringLiteral("60")},
                2, locked);
    QString unused;
    // One pixel more than 1920x1080 selects the highest class and so the full list of ten
    // bitrates. The class default is not needed here, but bitrates has to have somewhere to write
    // it.
    addComboRow(tr("码率:"), bitrates(k1080Pixels + 1, &unused), 0, locked);
    addButtonRow(tr("设置参数:"), tr("应用"), true);
    addButtonRow(tr("恢复默认值:"), tr("默认参数"), true);

    if (!isModel48or55()) {
        m_sectionRows[SendCtrlSection] = addTextRow(tr("发包控制"), QString());
        QStringList delays;
        // The entries must remain plain numbers: a change sends the number shown, and a reply is
        // matched against the text.
        for (int d : {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 150, 200, 250, 300, 350, 400, 450, 500})
            delays << QString::number(d);
        addComboRow(tr("发包间隔:"), delays, 0, locked);
    }

    m_sectionRows[AudioInSection] = addTextRow(tr("音频输入属性"), QString());
    // With HDMI as the only entry its index is 0, while in the two-entry list it is 1. The index
    // is what gets sent, so the position matters and not just the text.
    const bool hdmiOnly = m_devType == 1 ? m_devModel == 48 : isModel48or55();
    addComboRow(tr("音频输入选择:"), hdmiOnly ? QStringList{tr("HDMI")} : QStringList{tr("3.5mm"), tr("HDMI")}, 0,
                locked);
}

void DevInfoWidget::appendLoopOutRows()
{
    // The output and audio output sections stay absent here, so sendAudioSelect reports 0 as the
    // output for such an encoder.
    if (isModel48or55())
        return;
    const int m = m_devModel;
    m_sectionRows[OutputSection] = addTextRow(tr("视频环出属性"), QString());
    addComboRow(tr("分辨率:"), loopOutResolutions(m), 0, true);
    if (isHdmiOutputModel(m))
        appendHdmiRows(false);
    m_sectionRows[AudioOutSection] = addTextRow(tr("音频输出属性"), QString());
    const bool plainHdmi = m == 52 || m == 53 || m == 54 || m == 57 || m == 64;
    addComboRow(tr("音频输出选择:"), {tr("3.5mm"), plainHdmi ? tr("HDMI") : tr("HDMI&&3.5mm")}, 0, true);
}

void DevInfoWidget::appendPeripheralRows()
{
    // Model 4 shows these three read-only.
    const bool enabled = m_devModel != 4;
    m_sectionRows[PeripheralSection] = addTextRow(tr("外设"), QString());
    addComboRow(tr("红外跟随"), {tr("禁用"), tr("启用")}, 0, enabled);
    addComboRow(tr("RS232跟随"), {tr("禁用"), tr("启用")}, 0, enabled);
    addComboRow(tr("RS485跟随"), {tr("禁用"), tr("启用")}, 0, enabled);
}

// ---------------------------------------------------------------------------
// Cells

int DevInfoWidget::rowOf(Section section, int offset) const
{
    const int base = m_sectionRows[section];
    if (base < 0)
        return -1;
    // The offset is checked against the end of the table, not the end of the section. An offset
    // that is too large can reach the next section, so callers must know which rows the current
    // model has.
    const int row = base + offset;
    return row < ui->tableWidget->rowCount() ? row : -1;
}

bool DevInfoWidget::isRow(int row, Section section, int offset) const
{
    // Without the first test, row -1 would equal the -1 that rowOf gives for an absent section and
    // match it.
    return row >= 0 && row == rowOf(section, offset);
}

QTableWidgetItem *DevInfoWidget::valueItem(Section section, int offset) const
{
    const int row = rowOf(section, offset);
    // Rows with an editor have a cell widget and no item in column 1, so this is null for them
    // too.
    return row < 0 ? nullptr : ui->tableWidget->item(row, 1);
}

MyComboBox *DevInfoWidget::comboAt(Section section, int offset) const
{
    const int row = rowOf(section, offset);
    // The cast yields null when the cell holds another kind of editor or none, so callers need
    // only one check.
    return row < 0 ? nullptr : qobject_cast<MyComboBox *>(ui->tableWidget->cellWidget(row, 1));
}

MySpinBox *DevInfoWidget::spinAt(Section section, int offset) const
{
    const int row = rowOf(section, offset);
    return row < 0 ? nullptr : qobject_cast<MySpinBox *>(ui->tableWidget->cellWidget(row, 1));
}

MySlider *DevInfoWidget::sliderAt(Section section, int offset) const
{
    const int row = rowOf(section, offset);
    QWidget *box = row < 0 ? nullptr : ui->tableWidget->cellWidget(row, 1);
    return box ? qobject_cast<MySlider *>(box->property(kSliderProperty).value<QObject *>()) : nullptr;
}

QPushButton *DevInfoWidget::colorButtonAt(Section section, int offset) const
{
    const int row = rowOf(section, offset);
    return row < 0 ? nullptr : qobject_cast<QPushButton *>(ui->tableWidget->cellWidget(row, 1));
}

int DevInfoWidget::senderRow() const
{
    // sender() is set only while a slot runs because of a signal. A plain call, or a sender
    // without row data, ends in -1, which the slots take as "do nothing".
    const QObject *s = sender();
    if (!s)
        return -1;
    const QVariant v = s->property(kEditorDataProperty);
    if (!v.canConvert<DevInfoComboBoxData>())
        return -1;
    const DevInfoComboBoxData d = v.value<DevInfoComboBoxData>();
    return d.col == 1 ? d.row : -1;
}

void DevInfoWidget::setIndexFromDevice(QComboBox *combo, int index, quint32 deviceValue)
{
    if (!combo)
        return;
    // A value from the device must not run the change slots, which would send it straight back.
    const QSignalBlocker block(combo);
    if (index >= 0 && index < combo->count()) {
        combo->setCurrentIndex(index);
        combo->setProperty(kDeviceValueProperty, QVariant());
    } else {
        // Example: codec 4 maps to index 3 in a list of two, so nothing is selected and 4 is
        // stored. indexToSend then returns 4 until the operator picks an entry.
        combo->setCurrentIndex(-1);
        combo->setProperty(kDeviceValueProperty, QVariant(deviceValue));
    }
}

quint32 DevInfoWidget::indexToSend(const QComboBox *combo)
{
    // A row the current model does not have counts as 0, so messages can be built without checking
    // each selector.
    if (!combo)
        return 0;
    if (combo->currentIndex() >= 0)
        return quint32(combo->currentIndex());
    const QVariant v = combo->property(kDeviceValueProperty);
    return v.isValid() ? v.toUInt() : 0;
}

void DevInfoWidget::setTextAppending(QComboBox *combo, const QString &text)
{
    if (!combo)
        return;
    // Adding an item to an empty selector changes its index by itself, so the blocker has to cover
    // the insert as well as the selection.
    const QSignalBlocker block(combo);
    int index = combo->findText(text);
    if (index < 0) {
        // A value outside the preset list, for example a frame rate of 45, is added at the end and
        // stays until the list is refilled.
        combo->addItem(text);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

QString DevInfoWidget::inputResolutionText() const
{
    const QTableWidgetItem *item = valueItem(InputSection, 1);
    // The result is empty when there is no input section. Splitting it at "x" gives a single part,
    // which callers recognise as "no size".
    return item ? item->text() : QString();
}

// ---------------------------------------------------------------------------
// Commands

void DevInfoWidget::queue(const QByteArray &message)
{
    m_controller->addMessage(message);
}

void DevInfoWidget::sendAudioSelect()
{
    // The command carries input and output together, so changing one also sends the other as it
    // stands on screen.
    const quint32 input = isEncoderType() ? indexToSend(comboAt(AudioInSection, 1)) : 0;
    const quint32 output = indexToSend(comboAt(AudioOutSection, 1));
    queue(Dp::buildPairReq(Dp::kSetAudioSelectCode, input, output));
}

void DevInfoWidget::sendTemperature()
{
    const MySpinBox *threshold = spinAt(OtherSection, kThresholdOffset);
    const MySpinBox *time = spinAt(OtherSection, kTimeOffset);
    // The device gets all three values in one message, whichever of them was changed.
    queue(Di::buildTemperature(int(indexToSend(comboAt(OtherSection, 1))), threshold ? threshold->value() : 0,
                               time ? time->value() : 0));
}

void DevInfoWidget::sendVencAttr()
{
    Dp::VencAttr a;
    a.channel = indexToSend(comboAt(VencSection, kVencChannelOffset));
    a.codec = indexToSend(comboAt(VencSection, kVencCodecOffset));
    a.profile = indexToSend(comboAt(VencSection, kVencProfileOffset));
    a.rateControl = indexToSend(comboAt(VencSection, kVencRateControlOffset));
    if (const MyComboBox *res = comboAt(VencSection, kVencResolutionOffset)) {
        const QStringList size = res->currentText().split(QLatin1Char('x'));
        // An entry without a size does not split into two parts, and then width and height keep
        // the defaults of VencAttr.
        if (size.size() == 2 && m_customResolution == 1) {
            a.width = size.at(0).toUInt();
            a.height = size.at(1).toUInt();
        }
    }
    if (const MyComboBox *c = comboAt(VencSection, kVencFrameRateOffset))
        a.frameRate = c->currentText().toUInt();
    if (const MyComboBox *c = comboAt(VencSection, kVencGopOffset))
        a.gop = c->currentText().toUInt();
    if (const MyComboBox *c = comboAt(VencSection, kVencBitrateOffset)) {
        const QString text = c->currentText();
        // The text is cut at the first "k": "8000 kbps" becomes "8000 " and, trimmed, 8000.
        a.bitrate = text.left(text.indexOf(QLatin1Char('k'))).trimmed().toUInt();
    }
    queue(Dp::buildVencAttrReq(a));
}

void DevInfoWidget::onComboBoxChanged(int index)
{
    const int row = senderRow();
    if (row < 0)
        return;
    // Handled before the device type is tested, so the temperature selector works for types the
    // check below turns away.
    if (isRow(row, OtherSection, 1)) {
        sendTemperature();
        return;
    }
    const int venc = m_sectionRows[VencSection];
    // A change in these rows is not sent at once. onCellChanged reacts to the channel and the
    // resolution, and the other choices wait for the apply button.
    if (venc >= 0 && row >= venc + kVencChannelOffset && row <= venc + kVencBitrateOffset) {
        onCellChanged(row, 1);
        return;
    }
    // A device of another type is laid out as a codec, but its selectors
    // other than the temperature protection send nothing.
    if (!isKnownType())
        return;
    if (isRow(row, SendCtrlSection, 1)) {
        if (isEncoderType()) {
            const MyComboBox *c = comboAt(SendCtrlSection, 1);
            // Sends the number shown in the entry, not its position in the list.
            queue(Di::buildSendDelay(c ? c->currentText().toInt() : 0));
        }
    } else if (isRow(row, AudioInSection, 1)) {
        if (isEncoderType())
            sendAudioSelect();
    } else if (isRow(row, AudioOutSection, 1)) {
        sendAudioSelect();
    } else if (isRow(row, OutputSection, 1)) {
        const MyComboBox *c = comboAt(OutputSection, 1);
        int w = 0, h = 0, rate = 0;
        // An entry that cannot be parsed, or no selection at all, queues nothing.
        if (c && parseResolution(c->currentText(), &w, &h, &rate))
            queue(Dp::buildVoAttrReq({quint32(w), quint32(h), quint32(rate)}));
    } else if (isHdmiOutputModel(m_devModel) && isRow(row, HdmiModeSection, 0)) {
        onHdmiModeChanged(index);
    } else if (isHdmiOutputModel(m_devModel) && isRow(row, HdmiModeSection, kColorSpaceOffset)) {
        onColorSpaceChanged(index);
    } else if (isHdmiOutputModel(m_devModel) && isRow(row, HdmiModeSection, kColorLimitOffset)) {
        queue(Di::buildHdmiOutMode(Di::kColorLimitKey, index));
    } else if (isHdmiOutputModel(m_devModel) && isRow(row, HdmiModeSection, kOutputLevelOffset)) {
        // Built and filled for decoders and codecs alike, but only decoders
        // are known to take the command: a codec's choice is shown, not sent.
        if (m_devType == kDecoderType)
            queue(Di::buildSyncStep(Di::syncStepValue(index)));
    } else if (isRow(row, DecodeSection, 1)) {
        // The first two entries are sent as their index; the automatic one has a value of its own
        // in the protocol.
        if (isDecoderType())
            queue(Dp::buildDevAddrValReq(Dp::kSetProtocolCode,
                                         index == kAutoProtocolIndex ? Dp::kProtocolAuto : quint32(index)));
    } else if (isRow(row, RotateSection, 1)) {
        if (isDecoderType())
            queue(Di::buildRotationIndex(index));
    } else if (isRow(row, PeripheralSection, 1)) {
        queue(Di::buildFollow(Di::kIrFollowKey, index, false));
    } else if (isRow(row, PeripheralSection, 2)) {
        queue(Di::buildFollow(Di::kRs232FollowKey, index, true));
    } else if (isRow(row, PeripheralSection, 3)) {
        queue(Di::buildFollow(Di::kRs485FollowKey, index, true));
    }
}

void DevInfoWidget::onHdmiModeChanged(int index)
{
    queue(Di::buildHdmiOutMode(Di::kHdmiOutModeKey, index));
    MyComboBox *space = comboAt(HdmiModeSection, kColorSpaceOffset);
    MyComboBox *limit = comboAt(HdmiModeSection, kColorLimitOffset);
    MyComboBox *audio = comboAt(AudioOutSection, 1);
    // The selectors are changed with signals blocked, so the colour choices queue no commands of
    // their own beside the mode command.
    if (index == kDviIndex) {
        // DVI carries RGB at full range and no sound.
        if (space) {
            const QSignalBlocker block(space);
            space->setCurrentIndex(kRgbIndex);
            space->setEnabled(false);
        }
        if (limit) {
            const QSignalBlocker block(limit);
            limit->setCurrentIndex(0);
            limit->setEnabled(false);
        }
        if (audio) {
            {
                const QSignalBlocker block(audio);
                audio->setCurrentIndex(0);
                audio->setProperty(kDeviceValueProperty, QVariant());
                audio->setEnabled(false);
            }
            // The audio selector was changed silently, so the new output 0 has to be sent here.
            // The input goes along unchanged because the command always holds both.
            const quint32 input = isEncoderType() ? indexToSend(comboAt(AudioInSection, 1)) : 0;
            queue(Dp::buildPairReq(Dp::kSetAudioSelectCode, input, 0));
        }
    } else if (index == 0) {
        // This only makes the selectors usable again. The values forced by DVI stay selected.
        for (QComboBox *c : {static_cast<QComboBox *>(space), static_cast<QComboBox *>(limit),
                             static_cast<QComboBox *>(audio)}) {
            if (c)
                c->setEnabled(true);
        }
    }
}

void DevInfoWidget::onColorSpaceChanged(int index)
{
    queue(Di::buildHdmiOutMode(Di::kColorSpaceKey, index));
    MyComboBox *limit = comboAt(HdmiModeSection, kColorLimitOffset);
    if (!limit)
        return;
    // RGB goes with the 0-255 range, so the range is set and greyed out without queuing a separate
    // command for it.
    if (index == kRgbIndex) {
        const QSignalBlocker block(limit);
        limit->setCurrentIndex(0);
        limit->setEnabled(false);
    } else if (index == 0) {
        limit->setEnabled(true);
    }
}

void DevInfoWidget::onCellChanged(int row, int col)
{
    // Called for the table's own signal and directly by onComboBoxChanged. Column 0 holds only
    // captions.
    if (col != 1 || row < 0)
        return;
    if (isRow(row, VencSection, kVencChannelOffset)) {
        const MyComboBox *channel = comboAt(VencSection, kVencChannelOffset);
        if (!channel)
            return;
        const int index = channel->currentIndex();
        if (isEncoderType())
            queue(Dp::buildPairReq(Dp::kGetVencAttrCode, quint32(qMax(index, 0)), 0));
        fillVencResolutions(index);
    } else if (isRow(row, VencSection, kVencResolutionOffset)) {
        checkVencResolution();
    }
}

void DevInfoWidget::fillVencResolutions(int channel)
{
    MyComboBox *res = comboAt(VencSection, kVencResolutionOffset);
    if (!res)
        return;
    // Clearing and refilling would otherwise run checkVencResolution with half-built contents and
    // could show its message.
    const QSignalBlocker block(res);
    res->clear();
    res->addItems(vencResolutions(channel));
    res->setCurrentIndex(res->count() > 0 ? 0 : -1);
}

void DevInfoWidget::checkVencResolution()
{
    MyComboBox *res = comboAt(VencSection, kVencResolutionOffset);
    if (!res)
        return;
    const QString input = inputResolutionText();
    const QStringList inputSize = input.split(QLatin1Char('x'));
    // Without a known input size there is no limit to check against, so no size is sent and only
    // the bitrates are renewed.
    if (inputSize.size() != 2) {
        m_customResolution = 0;
        rebuildBitrates(false, true);
        return;
    }
    m_customResolution = 1;
    const qint64 inputPixels = inputSize.at(0).toLongLong() * inputSize.at(1).toLongLong();
    // Compares areas, not sides: with an input of 1280x720 (921600), choosing 1920x1080 (2073600)
    // is refused. The entry without a size counts as 0 and passes.
    if (pixelsOf(res->currentText()) > inputPixels) {
        GlobalData::getInstance()->showInformation(tr("提示"), tr("编码分辨率必须小于等于输入分辨率！"),
                                                   Notifier::Ok);
        // Selecting the input's own size runs this check again, which passes.
        res->setCurrentText(input);
        // Takes the size from the input row, whatever entry the selector ended on.
        rebuildBitrates(true, true);
    } else {
        rebuildBitrates(false, true);
    }
}

void DevInfoWidget::rebuildBitrates(bool inputOnly, bool selectDefault)
{
    MyComboBox *bitrate = comboAt(VencSection, kVencBitrateOffset);
    if (!bitrate)
        return;
    QString text;
    if (!inputOnly) {
        const MyComboBox *res = comboAt(VencSection, kVencResolutionOffset);
        text = res ? res->currentText() : QString();
    }
    // An entry without a size falls back to the input resolution. If that is unknown too, the
    // method returns and leaves the old list in place.
    if (text.split(QLatin1Char('x')).size() != 2)
        text = inputResolutionText();
    const QStringList size = text.split(QLatin1Char('x'));
    if (size.size() != 2)
        return;
    QString classDefault;
    const QStringList entries = bitrates(size.at(0).toLongLong() * size.at(1).toLongLong(), &classDefault);
    const QSignalBlocker block(bitrate);
    // Must be read before clear(), which empties the selection.
    const QString previous = bitrate->currentText();
    bitrate->clear();
    bitrate->addItems(entries);
    if (selectDefault) {
        bitrate->setCurrentText(classDefault);
    } else if (!previous.isEmpty()) {
        int index = bitrate->findText(previous);
        if (index < 0) {
            // The device's bitrate is kept even if its class does not offer it: 10000 kbps at
            // 1280x720 becomes a sixth entry after the usual five. Dropping it would make the
            // apply button send a different rate.
            bitrate->addItem(previous);
            index = bitrate->count() - 1;
        }
        bitrate->setCurrentIndex(index);
    }
}

void DevInfoWidget::onSpinBoxChanged(int value)
{
    const int row = senderRow();
    if (row < 0)
        return;
    // The limit and the time travel in the same message as the switch, so both lead to
    // sendTemperature.
    if (isRow(row, OtherSection, kThresholdOffset) || isRow(row, OtherSection, kTimeOffset))
        sendTemperature();
    else if (isRow(row, DecodeSection, kWinLimitOffset))
        queue(Di::buildWinLimit(value));
}

void DevInfoWidget::onSliderValChane()
{
    const int row = senderRow();
    if (row < 0)
        return;
    // One message holds all four levels, so releasing any slider also sends the other three as
    // shown. A slider that is not there counts as 0.
    auto level = [this](int offset) {
        const MySlider *s = sliderAt(PictureSection, offset);
        return s ? quint32(s->value()) : 0u;
    };
    const Dp::PicLevels l{level(1), level(2), level(3), level(4)};
    qDebug().noquote() << QString::asprintf("set u32Luma:%u,u32Contrast:%u,u32Hue:%u,u32Saturation:%u \n",
                                            l.luma, l.contrast, l.hue, l.saturation);
    queue(Dp::buildPicLevelReq(l));
}

void DevInfoWidget::onSliderValChane(int value)
{
    const QWidget *slider = qobject_cast<const QWidget *>(sender());
    // The slider's parent is the container from addSliderRow, which holds the pointer to the
    // label. No row number is needed.
    const QWidget *box = slider ? slider->parentWidget() : nullptr;
    if (!box)
        return;
    if (auto *label = qobject_cast<QLabel *>(box->property(kLabelProperty).value<QObject *>()))
        label->setText(QString::number(value));
}

void DevInfoWidget::onBtnClicked()
{
    const int row = senderRow();
    if (row < 0)
        return;
    if (isRow(row, PictureSection, kPictureDefaultOffset)) {
        // The reply to the query resets the sliders.
        queue(Dp::buildDevAddrValReq(Dp::kResetPicLevelCode, 0));
        queue(Dp::buildDevAddrValReq(Dp::kGetPicLevelCode, 0));
    } else if (isRow(row, VencSection, kVencApplyOffset)) {
        sendVencAttr();
    } else if (isRow(row, VencSection, kVencDefaultOffset)) {
        qDebug() << "venc set default\n";
        const quint32 channel = indexToSend(comboAt(VencSection, kVencChannelOffset));
        // The reset must be queued before the query, so that the reply brings the restored values
        // into the rows.
        queue(Dp::buildPairReq(Dp::kResetVencAttrCode, channel, 0));
        queue(Dp::buildPairReq(Dp::kGetVencAttrCode, channel, 0));
    }
}

void DevInfoWidget::onColorBtnClicked()
{
    const auto *button = qobject_cast<const QPushButton *>(sender());
    if (!button)
        return;
    const QColor chosen =
        GlobalData::getInstance()->notifier()->getColor(this, QColor(button->text()), tr("设置颜色"));
    // An invalid colour means none was picked, and then neither the button nor the device changes.
    if (chosen.isValid())
        onColorSelected(chosen);
}

void DevInfoWidget::onColorSelected(QColor clr)
{
    if (m_sectionRows[HdmiModeSection] < 0 || !isHdmiOutputModel(m_devModel))
        return;
    const int rgb = colorToInt(clr, 0);
    // The button shows the new colour at once, without waiting for a reply.
    setBackColor(rgb);
    queue(Di::buildBackColor(rgb));
}

void DevInfoWidget::onDoubleClicked(QTableWidgetItem *item)
{
    Q_UNUSED(item)
}

void DevInfoWidget::onSetResult(bool ok)
{
    GlobalData::getInstance()->showInformation(tr("提示"), ok ? tr("设置成功") : tr("设置失败"), Notifier::Ok);
}

// ---------------------------------------------------------------------------
// Replies

void DevInfoWidget::onReturnData(QByteArray ba)
{
    const DevInfoReply reply = Di::decodeReply(ba);
    if (!reply.text.isEmpty())
        qDebug().noquote() << QStringLiteral("onReturnData ") + QString::fromUtf8(reply.text);
    else if (reply.code != 0)
        qDebug().noquote() << QString::asprintf("recv msgType: %#x ", reply.code);
    // Editors and cells change below; the table's own change signal must not
    // take them for the operator's.
    const bool wasConnected = m_cellChangedConnected;
    connectCellChanged(false);
    applyReply(reply);
    connectCellChanged(wasConnected);
}

void DevInfoWidget::applyReply(const DevInfoReply &r)
{
    using K = DevInfoReply::Kind;
    // Both are needed: a model can have HDMI rows in principle while the rows are not built at the
    // moment.
    const bool hdmi = isHdmiOutputModel(m_devModel) && m_sectionRows[HdmiModeSection] >= 0;
    switch (r.kind) {
    case K::None:
        break;
    case K::ViAttr:
        if (m_sectionRows[VencSection] < 0)
            break;
        // With its change handling on: coming from another channel, the
        // main stream's list is filled and its attributes asked for.
        if (MyComboBox *channel = comboAt(VencSection, kVencChannelOffset))
            channel->setCurrentIndex(0);
        // The input rows are written before the encoder values because rebuildBitrates falls back
        // to the input size when the resolution entry has none.
        if (QTableWidgetItem *size = valueItem(InputSection, 1))
            size->setText(QString::asprintf("%dx%d", int(r.viAttr.inputWidth), int(r.viAttr.inputHeight)));
        if (QTableWidgetItem *rate = valueItem(InputSection, 2))
            rate->setText(QString::asprintf("%d hz", int(r.viAttr.inputFrameRate)));
        applyVencAttr(r.viAttr.encoder);
        // applyVencAttr may have added the device's bitrate to the old list. This renews the list
        // for the new size and keeps that bitrate selected.
        rebuildBitrates(false, false);
        break;
    case K::VoAttr:
        // The text has the same form as the preset modes, such as "1920x1080P60", so a known mode
        // selects its entry and does not create a second one.
        if (m_sectionRows[OutputSection] >= 0 && !isModel48or55())
            setTextAppending(comboAt(OutputSection, 1),
                             QString::asprintf("%dx%dP%d", int(r.voAttr.width), int(r.voAttr.height),
                                               int(r.voAttr.frameRate)));
        break;
    case K::AudioSelect:
        applyAudioSelect(r.audio);
        break;
    case K::PicLevels:
        if (m_sectionRows[PictureSection] >= 0 && (m_devType == 2 || m_devType == 3)) {
            const quint32 values[] = {r.levels.luma, r.levels.contrast, r.levels.hue, r.levels.saturation};
            for (int i = 0; i < 4; ++i) {
                // Signals stay on, because valueChanged refreshes the number label and queues
                // nothing. The limit is applied while the value is still unsigned, so 4000000000
                // becomes 100 and not a negative int.
                if (MySlider *s = sliderAt(PictureSection, i + 1))
                    s->setValue(int(qMin<quint32>(values[i], quint32(s->maximum()))));
            }
        }
        break;
    case K::Protocol:
        // Bit 2 of the type covers both 2 (output) and 3 (input and output).
        if (m_sectionRows[DecodeSection] >= 0 && (m_devType & 2))
            setIndexFromDevice(comboAt(DecodeSection, 1),
                               r.protocol == Dp::kProtocolAuto ? kAutoProtocolIndex
                                                               : int(qMin<quint32>(r.protocol, 0x7FFFFFFF)),
                               r.protocol);
        break;
    case K::VencAttr:
        if (m_sectionRows[VencSection] < 0)
            break;
        // Must come before applyVencAttr: a channel change runs onCellChanged, which refills the
        // resolution list and would discard the reported size. It also queues a query, but the
        // reply to that finds the channel already selected, so no signal follows and the exchange
        // ends. A channel of 3 or more leaves the selector alone.
        if (r.venc.channel < kChannelCount) {
            if (MyComboBox *channel = comboAt(VencSection, kVencChannelOffset))
                channel->setCurrentIndex(int(r.venc.channel));
        }
        applyVencAttr(r.venc);
        rebuildBitrates(false, false);
        break;
    case K::Dhcp:
        if (QTableWidgetItem *dhcp = valueItem(DhcpSection, 0))
            dhcp->setText(r.flag ? tr("启用") : tr("禁用"));
        break;
    case K::ResolutionFollow:
        if (m_sectionRows[VencSection] < 0)
            break;
        // A set flag means "not following": it selects the second entry and makes sendVencAttr
        // include a width and height.
        setIndexFromDevice(comboAt(VencSection, kVencFollowOffset), r.flag ? 1 : 0, r.flag ? 1 : 0);
        m_customResolution = r.flag ? 1 : 0;
        break;
    case K::HdmiOutMode:
        if (hdmi)
            setHdmiOutMode(r.hdmiOutMode, r.colorSpace, r.colorLimit);
        break;
    case K::BackColor:
        if (hdmi)
            setBackColor(r.value);
        break;
    case K::Property:
        applyProperty(r);
        break;
    case K::SendDelay:
        if (m_sectionRows[SendCtrlSection] >= 0 && !isModel48or55() && (m_devType & 1)) {
            if (MyComboBox *c = comboAt(SendCtrlSection, 1)) {
                const int index = c->findText(QString::number(r.value));
                // A delay that is not in the list, such as 35, leaves the current choice as it is.
                if (index >= 0) {
                    const QSignalBlocker block(c);
                    c->setCurrentIndex(index);
                }
            }
        }
        break;
    case K::Rotation:
        if (m_sectionRows[RotateSection] >= 0 && (m_devType == 2 || m_devType == 3)) {
            if (MyComboBox *c = comboAt(RotateSection, 1))
                setIndexFromDevice(c, r.value >= 0 && r.value < c->count() ? r.value : 0, 0);
        }
        break;
    case K::WinLimit:
        if (MySpinBox *s = spinAt(DecodeSection, kWinLimitOffset)) {
            // The spin box clamps the value to its range of 1 to 64; the blocker keeps it from
            // going back to the device as a new limit.
            const QSignalBlocker block(s);
            s->setValue(r.value);
        }
        break;
    case K::StreamServer:
        setStreamServerInfo(r.streamServer);
        break;
    }
}

void DevInfoWidget::applyAudioSelect(const Dp::AudioSelect &a)
{
    qDebug().noquote() << QStringLiteral("audioTpye:in_out %1,%2").arg(a.input).arg(a.output);
    // A number too large for int is clamped to one beyond any list, so setIndexFromDevice selects
    // nothing and keeps the raw value for the next audio command.
    auto toIndex = [](quint32 v) { return int(qMin<quint32>(v, 0x7FFFFFFF)); };
    const bool setInput = m_devType != 2;
    const bool setOutput = m_devType != 1 || !isModel48or55();
    if (setInput)
        setIndexFromDevice(comboAt(AudioInSection, 1), toIndex(a.input), a.input);
    if (setOutput)
        setIndexFromDevice(comboAt(AudioOutSection, 1), toIndex(a.output), a.output);
}

void DevInfoWidget::applyProperty(const DevInfoReply &r)
{
    // One property reply may hold only some of these values, so each part is applied only if it is
    // present.
    if (r.temperature.present && m_sectionRows[OtherSection] >= 0) {
        setIndexFromDevice(comboAt(OtherSection, 1), r.temperature.enable != 0 ? 1 : 0, 0);
        if (MySpinBox *s = spinAt(OtherSection, kThresholdOffset)) {
            // Unblocked, the new limit would trigger sendTemperature while the time box still held
            // the old value, and overwrite the device's setting.
            const QSignalBlocker block(s);
            s->setValue(r.temperature.threshold);
        }
        if (MySpinBox *s = spinAt(OtherSection, kTimeOffset)) {
            const QSignalBlocker block(s);
            s->setValue(r.temperature.time);
        }
    }
    if (r.hasSyncStep && isHdmiOutputModel(m_devModel) && m_sectionRows[HdmiModeSection] >= 0) {
        const int index = Di::syncStepIndex(r.syncStep);
        // A negative index means that the step has no matching entry, and the current level stays
        // selected.
        if (index >= 0)
            setIndexFromDevice(comboAt(HdmiModeSection, kOutputLevelOffset), index, 0);
    }
    if (m_sectionRows[PeripheralSection] >= 0) {
        // The array follows the order of the peripheral rows, so element i belongs to offset i +
        // 1.
        const DevInfoReply::Toggle follows[] = {r.irFollow, r.rs232Follow, r.rs485Follow};
        for (int i = 0; i < 3; ++i) {
            if (follows[i].present)
                setIndexFromDevice(comboAt(PeripheralSection, i + 1), follows[i].enable != 0 ? 1 : 0, 0);
        }
    }
}

void DevInfoWidget::applyVencAttr(const Dp::VencAttr &a)
{
    if (m_sectionRows[VencSection] < 0)
        return;
    int codec = 0;
    // The device's codes have a gap: 0, 1, 3 and 4 become positions 0 to 3. Code 2 and unknown
    // codes are shown as the first entry.
    switch (a.codec) {
    case 0:
        codec = 0;
        break;
    case 1:
        codec = 1;
        break;
    case 3:
        codec = 2;
        break;
    case 4:
        codec = 3;
        break;
    default:
        codec = 0;
        break;
    }
    // "编码类型:" holds H264 and H265 only: the other two codecs show no
    // entry, and "应用" hands the device's own value back.
    setIndexFromDevice(comboAt(VencSection, kVencCodecOffset), codec, a.codec);
    // Anything other than 0 and 2 is shown as the middle entry, so an unknown profile is later
    // sent as 1 and not as the device's own number.
    const int profile = a.profile == 0 ? 0 : a.profile == 2 ? 2 : 1;
    setIndexFromDevice(comboAt(VencSection, kVencProfileOffset), profile, quint32(profile));
    // Values outside 1 to 3 become 0, the first entry.
    const int rateControl = a.rateControl >= 1 && a.rateControl <= 3 ? int(a.rateControl) : 0;
    setIndexFromDevice(comboAt(VencSection, kVencRateControlOffset), rateControl, quint32(rateControl));
    setTextAppending(comboAt(VencSection, kVencResolutionOffset),
                     QString::asprintf("%dx%d", int(a.width), int(a.height)));
    setTextAppending(comboAt(VencSection, kVencFrameRateOffset), QString::number(int(a.frameRate)));
    setTextAppending(comboAt(VencSection, kVencGopOffset), QString::number(int(a.gop)));
    // The text must match the entries of bitrates exactly, space included, or the same rate would
    // appear twice. sendVencAttr also relies on the "k".
    setTextAppending(comboAt(VencSection, kVencBitrateOffset),
                     QString::number(int(a.bitrate)) + QStringLiteral(" kbps"));
}

void DevInfoWidget::setHdmiOutMode(int mode, int colorSpace, int colorLimit)
{
    auto apply = [](MyComboBox *c, int value) {
        if (!c)
            return -1;
        // An unknown value falls back to the first entry. The index actually used is returned, or
        // -1 without a selector, because the locks below depend on it.
        const int index = value >= 0 && value < c->count() ? value : 0;
        setIndexFromDevice(c, index, 0);
        return index;
    };
    MyComboBox *modeBox = comboAt(HdmiModeSection, 0);
    MyComboBox *space = comboAt(HdmiModeSection, kColorSpaceOffset);
    MyComboBox *limit = comboAt(HdmiModeSection, kColorLimitOffset);
    const int m = apply(modeBox, mode);
    const int s = apply(space, colorSpace);
    apply(limit, colorLimit);
    if (MyComboBox *audio = comboAt(AudioOutSection, 1))
        audio->setEnabled(m != kDviIndex);
    if (space && m == kDviIndex)
        space->setEnabled(false);
    if (limit) {
        // Applied after the reported range, so RGB wins over it, in line with onColorSpaceChanged.
        if (s == kRgbIndex)
            setIndexFromDevice(limit, 0, 0);
        if (m == kDviIndex || s == kRgbIndex)
            limit->setEnabled(false);
    }
}

void DevInfoWidget::setBackColor(int rgb)
{
    // Only changes the display and sends nothing, so replies and the operator's own choice can
    // share it.
    if (QPushButton *b = colorButtonAt(HdmiModeSection, kBackColorOffset))
        setColorButton(b, rgbToColorString(rgb));
}

void DevInfoWidget::setStreamServerInfo(const StreamServerInfo &info)
{
    if (m_sectionRows[StreamServerSection] < 0)
        return;
    // In the order of the four rows from appendCommonRows; the loop writes element i to offset i +
    // 1.
    const QString texts[] = {QString::fromUtf8(info.serverIp), QString::number(info.maxStreams),
                             QString::number(info.level), QString::fromUtf8(info.version)};
    for (int i = 0; i < 4; ++i) {
        if (QTableWidgetItem *item = valueItem(StreamServerSection, i + 1))
            item->setText(texts[i]);
    }
}
