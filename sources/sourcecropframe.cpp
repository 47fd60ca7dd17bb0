#include "sources/sourcecropframe.h"

#include <QDebug>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/appicons.h"
#include "sources/sourcecropcontroller.h"
#include "sources/sourcecropform.h"
#include "ui_sourcecroppanel.h"

namespace {
// Almost clear: the page stays visible, yet the frame takes mouse presses.
const QColor kVeil(0, 127, 127, 1);
const QSize kPanelSize(605, 460);
} // namespace

SourceCropFrame::SourceCropFrame(QWidget *parent)
    : QFrame(parent), ui(new Ui::SourceCropPanel), m_controller(new SourceCropController(this))
{
    initAppIcons();
    ui->setupUi(this);
    // A child of the page it covers: a see-through window of its own shows
    // black wherever no compositor runs.
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocus();
    // Over a whole page the panel keeps its own size, centred.
    ui->PopWidget->setAttribute(Qt::WA_StyledBackground);
    ui->PopWidget->setFixedSize(kPanelSize);
    layout()->setAlignment(ui->PopWidget, Qt::AlignCenter);
    ui->ExBtn->setIcon(QIcon(QStringLiteral(":/Resources/img/icon/close.png")));
    SourceCropForm::setUp(ui);
    connect(ui->ApplyBtn, &QPushButton::clicked, this, &SourceCropFrame::onSubmitClicked, Qt::QueuedConnection);
    connect(ui->ResetBtn, &QPushButton::clicked, this, &SourceCropFrame::onResetClicked, Qt::QueuedConnection);
    connect(ui->ExBtn, &QPushButton::clicked, this, &SourceCropFrame::signalExit);
}

SourceCropFrame::~SourceCropFrame()
{
    delete ui;
}

void SourceCropFrame::queryInputSize()
{
    m_controller->queryInputSize();
}

void SourceCropFrame::onReturnData(const QString &ip, const QByteArray &ba)
{
    m_controller->onReturnData(ip, ba);
}

void SourceCropFrame::onSubmitClicked()
{
    SourceCropForm::submit(ui, m_controller);
}

void SourceCropFrame::onResetClicked()
{
    m_controller->reset();
}

void SourceCropFrame::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    qDebug("SourceCropFrame::paintEvent");
    QPainter painter(this);
    painter.fillRect(rect(), kVeil);
}

void SourceCropFrame::mousePressEvent(QMouseEvent *event)
{
    if (!ui->PopWidget->geometry().contains(event->pos()))
        emit signalExit();
    QFrame::mousePressEvent(event);
}
