/*
 * Fills the mode box, reloads the four number boxes when the mode changes, and on a click of the
 * apply button reads them back, checks them and emits signalAddWindow. The m_win fields must be
 * set before the switch to modifying, because they are read only at that moment. Nothing here
 * hides or deletes the frame: leaving is only announced by signalExit, and closing is up to the
 * receiver.
 */
#include "walleditor/setwindowframe.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>

#include "app/appicons.h"
#include "app/globaldata.h"
#include "app/notifier.h"

#include "ui_setwindowframe.h"

namespace {
// Both an index in the mode box and the type sent with signalAddWindow, so the order of the
// addItem calls has to match these values.
constexpr int kAddWindow = 0;
constexpr int kModifyWindow = 1;
} // namespace

SetWindowFrame::SetWindowFrame(QWidget *parent) : QFrame(parent), ui(new Ui::SetWindowFrame)
{
    initAppIcons();
    ui->setupUi(this);
    // A child of the page it covers: a see-through window of its own shows
    // black wherever no compositor runs.
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    setFocus();

    // The panel is opaque over whatever page it covers.
    ui->PopWidget->setAutoFillBackground(true);

    // The entries are added before currentIndexChanged is connected, so filling the box does not
    // run the slot.
    ui->comboBox->addItem(tr("添加窗口"));
    ui->comboBox->addItem(tr("修改窗口"));
    ui->spinBox->setEnabled(false);
    ui->spinBox->hide();
    ui->label_7->hide();
    showRect(0, 0, 1920, 1080);

    connect(ui->comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SetWindowFrame::onCurrentIndexChanged);
    // Queued: the checks may open a message box, after the click is done.
    connect(ui->ApplyBtn, &QPushButton::clicked, this, &SetWindowFrame::onSubmitClicked, Qt::QueuedConnection);
    connect(ui->ExBtn, &QPushButton::clicked, this, &SetWindowFrame::signalExit);
}

SetWindowFrame::~SetWindowFrame()
{
    disconnect(ui->ApplyBtn, nullptr, this, nullptr);
    disconnect(ui->ExBtn, nullptr, this, nullptr);
    // Frees only the struct of pointers; the widgets themselves are children of the frame and go
    // with it.
    delete ui;
}

void SetWindowFrame::setWindowId(int id)
{
    m_winId = id;
    ui->spinBox->setValue(id);
}

void SetWindowFrame::showRect(int left, int top, int width, int height)
{
    ui->spinBox_2->setValue(left);
    ui->spinBox_3->setValue(top);
    ui->spinBox_4->setValue(width);
    ui->spinBox_5->setValue(height);
}

// Numbers typed before a switch are lost, as both branches overwrite all four boxes.
void SetWindowFrame::onCurrentIndexChanged(int index)
{
    const bool modify = index == kModifyWindow;
    ui->label_7->setVisible(modify);
    ui->spinBox->setVisible(modify);
    if (modify)
        showRect(m_winLeft, m_winTop, m_winWidth, m_winHeight);
    else
        showRect(0, 0, 1920, 1080);
}

void SetWindowFrame::onSubmitClicked()
{
    // An index other than modifying counts as adding, also -1 for no selection.
    const int type = ui->comboBox->currentIndex() == kModifyWindow ? kModifyWindow : kAddWindow;
    const int left = ui->spinBox_2->value();
    const int top = ui->spinBox_3->value();
    const int width = ui->spinBox_4->value();
    const int height = ui->spinBox_5->value();
    // Evenness is tested before size: a width of 63 gets the even-number message, 62 the too-small
    // one, and 64 passes.
    if (left % 2 || top % 2 || width % 2 || height % 2) {
        GlobalData::getInstance()->showInformation(tr("提示"), tr("所有位置参数必须是偶数"), Notifier::Ok);
        return;
    }
    if (width < kMinSide || height < kMinSide) {
        GlobalData::getInstance()->showInformation(tr("提示"), tr("窗口太小"), Notifier::Ok);
        return;
    }
    emit signalAddWindow(type, left, top, width, height);
}

void SetWindowFrame::mousePressEvent(QMouseEvent *event)
{
    // The panel's edges count as inside it.
    const QRect panel = ui->PopWidget->geometry();
    const QPoint p = event->pos();
    if (p.x() < panel.left() || p.x() > panel.right() || p.y() < panel.top() || p.y() > panel.bottom())
        emit signalExit();
}

void SetWindowFrame::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    // Nearly invisible, yet the margin still takes presses.
    painter.fillRect(rect(), QColor(0, 127, 127, 1));
}

void SetWindowFrame::keyPressEvent(QKeyEvent *event)
{
    QWidget::keyPressEvent(event);
}
