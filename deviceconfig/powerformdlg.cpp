/*
 * Edits one timed task as a form: setData spreads a PowerInfo over the widgets, and onSave gathers
 * them back into the same record once checkInput accepts them. m_info carries the record between
 * the two, so a field without a widget keeps the value it came with, apart from action, which each
 * save sets to 0. PowerTaskCodec converts the text fields both ways. The month boxes are hidden,
 * yet their ticks still travel from the loaded record to the saved one.
 */
#include "deviceconfig/powerformdlg.h"

#include <limits>

#include <QCheckBox>
#include <QVector>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "db/recordfield.h"
#include "deviceconfig/powertaskcodec.h"
#include "deviceconfig/textlimits.h"

#include "ui_powerformdlg.h"

namespace {
// Equals the index of the weekly entry in comboBox_2, since indexes and stored modes are used
// interchangeably here.
const int kModeWeekly = 0;
const int kFirstMonth = 1;
const int kLastMonth = 12;
const int kFirstWeekday = 1;
const int kLastWeekday = 7;

// Position i in the result stands for number i + 1, the numbering that numberListText writes.
QVector<bool> tickedFlags(const QList<QCheckBox *> &boxes)
{
    QVector<bool> flags;
    for (const QCheckBox *box : boxes)
        flags << box->isChecked();
    return flags;
}

// Only sets ticks and clears none, so it expects a fresh form. Each number must lie within 1 and
// the number of boxes, because at() does no range handling; parseNumberList filters to that range.
// Number 3 ticks the box at index 2.
void tickNumbers(const QList<QCheckBox *> &boxes, const QList<int> &numbers)
{
    for (int n : numbers)
        boxes.at(n - 1)->setChecked(true);
}
} // namespace

PowerFormDlg::PowerFormDlg(QWidget *parent) : QDialog(parent), ui(new Ui::PowerFormDlg)
{
    ui->setupUi(this);
    // An edited task keeps its own id, whatever it is.
    ui->spinBox->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // Entries must stay in the order of their stored values: setData and onSave use the index
    // itself as mode and status, not the item data.
    ui->comboBox_2->addItem(tr("周"), 0);
    ui->comboBox_2->addItem(tr("月"), 1);
    ui->comboBox->addItem(tr("禁用"), 0);
    ui->comboBox->addItem(tr("启用"), 1);
    // Monthly tasks are not offered: the checker fires every task on its
    // weekdays in every month.
    ui->label_9->hide();
    ui->comboBox_2->hide();
    ui->label_10->hide();
    for (QCheckBox *box : monthBoxes())
        box->hide();
    // Connected after the entries are added, as the first addItem already moves the current index
    // from -1 to 0 and would call the slot during construction.
    connect(ui->comboBox_2, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PowerFormDlg::onCurrentIndexChanged);
    connect(ui->pushButton_4, &QPushButton::clicked, this, &PowerFormDlg::onSave);
}

PowerFormDlg::~PowerFormDlg()
{
    delete ui;
}

// The order is the stored numbering: the first box is 1, which isDue compares with Qt's dayOfWeek,
// where 1 is Monday and 7 is Sunday.
QList<QCheckBox *> PowerFormDlg::weekBoxes() const
{
    return {ui->checkBox, ui->checkBox_2, ui->checkBox_3, ui->checkBox_4, ui->checkBox_5, ui->checkBox_6,
            ui->checkBox_7};
}

QList<QCheckBox *> PowerFormDlg::monthBoxes() const
{
    return {ui->checkBox_8,  ui->checkBox_9,  ui->checkBox_10, ui->checkBox_11, ui->checkBox_12, ui->checkBox_13,
            ui->checkBox_14, ui->checkBox_15, ui->checkBox_16, ui->checkBox_17, ui->checkBox_18, ui->checkBox_19};
}

void PowerFormDlg::setEditMode(bool edit)
{
    if (edit) {
        ui->spinBox->setReadOnly(true);
        // Which boxes are enabled is left to setData, which knows the mode of the task.
        return;
    }
    ui->label_4->hide();
    ui->spinBox->hide();
    onCurrentIndexChanged(kModeWeekly);
}

void PowerFormDlg::setData(const SQLiteDB::PowerInfo &info)
{
    m_info = info;
    ui->spinBox->setValue(info.id);
    ui->spinBox_2->setValue(info.sort);
    ui->lineEdit_2->setText(QString::fromUtf8(info.name));
    // A status or mode outside the entries leaves the box without a selection, index -1, which
    // onSave checks for.
    ui->comboBox->setCurrentIndex(info.status);
    ui->comboBox_2->setCurrentIndex(info.mode);
    int hour = 0;
    int minute = 0;
    PowerTaskCodec::parseTimeText(QString::fromUtf8(info.time), &hour, &minute);
    ui->spinBox_3->setValue(hour);
    ui->spinBox_4->setValue(minute);
    ui->textEdit_2->setPlainText(info.ip);
    tickNumbers(monthBoxes(), PowerTaskCodec::parseNumberList(QString::fromUtf8(info.mouth), kFirstMonth, kLastMonth));
    tickNumbers(weekBoxes(), PowerTaskCodec::parseNumberList(QString::fromUtf8(info.week), kFirstWeekday, kLastWeekday));
    // Called directly because the combo box emits nothing when the stored mode is already the
    // selected one.
    onCurrentIndexChanged(info.mode);
}

// Any index but 0, including -1, counts as not weekly. Disabling a box leaves its tick in place,
// so it is still read on saving.
void PowerFormDlg::onCurrentIndexChanged(int index)
{
    const bool weekly = index == kModeWeekly;
    for (QCheckBox *box : weekBoxes())
        box->setEnabled(weekly);
    for (QCheckBox *box : monthBoxes())
        box->setEnabled(!weekly);
}

bool PowerFormDlg::checkInput()
{
    // Returns false so that each check can report and refuse in one statement; the first failing
    // check ends the run, giving one message per attempt.
    const auto tell = [](const QString &text) {
        GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
        return false;
    };
    if (ui->lineEdit_2->text().trimmed().isEmpty())
        return tell(tr("名称不能为空"));
    bool anyWeekday = false;
    for (const QCheckBox *box : weekBoxes())
        anyWeekday = anyWeekday || box->isChecked();
    // A task without a weekday would never fire.
    if (!anyWeekday)
        return tell(tr("请至少选择一个星期"));
    // An empty device list passes, since firstNonAddress finds nothing to object to.
    const QString wrong = PowerTaskCodec::firstNonAddress(PowerTaskCodec::cleanIpList(ui->textEdit_2->toPlainText()));
    if (!wrong.isEmpty())
        return tell(tr("IP列表中的“%1”不是IPv4地址").arg(wrong));
    return true;
}

void PowerFormDlg::onSave()
{
    // Nothing is taken into the record, and the form stays open, until
    // every field is usable.
    if (!checkInput())
        return;
    // The spin box holds the id from setData even while hidden; PowerTaskController::addTask later
    // replaces it for a new task.
    m_info.id = ui->spinBox->value();
    m_info.sort = ui->spinBox_2->value();
    SQLiteDB::setField(m_info.name, utf8Prefix(ui->lineEdit_2->text(), PowerTaskCodec::kNameMaxBytes));
    // A stored value that the boxes do not offer (shown as no selection)
    // stays as it was rather than becoming -1.
    if (ui->comboBox->currentIndex() >= 0)
        m_info.status = ui->comboBox->currentIndex();
    if (ui->comboBox_2->currentIndex() >= 0)
        m_info.mode = ui->comboBox_2->currentIndex();
    // Hour 8 and minute 5 become "8:5", the spelling that isDue compares character by character.
    SQLiteDB::setField(m_info.time,
                       PowerTaskCodec::timeText(ui->spinBox_3->value(), ui->spinBox_4->value()).toLatin1());
    // Cleaned the same way as in checkInput, so the stored text is the one that was checked.
    m_info.ip = PowerTaskCodec::cleanIpList(ui->textEdit_2->toPlainText());
    // All twelve months make 26 characters and all seven weekdays 13, well within both limits.
    SQLiteDB::setField(m_info.mouth, utf8Prefix(PowerTaskCodec::numberListText(tickedFlags(monthBoxes())),
                                                PowerTaskCodec::kMonthsMaxBytes));
    SQLiteDB::setField(m_info.week, utf8Prefix(PowerTaskCodec::numberListText(tickedFlags(weekBoxes())),
                                               PowerTaskCodec::kWeekMaxBytes));
    m_info.action = 0;
    accept();
}
