/*
 * Lays a cover with a centred scene panel over its area and connects that panel to the outside.
 * Scenes to show are passed down to the panel, and its call and hide signals are passed up
 * unchanged. A press beside the panel emits the same hide signal; the frame does not hide itself,
 * so the receiver has to do it.
 */
#include "scenes/scenepreviewframe.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include "scenes/sceneslayout.h"

#include "ui_scenepreviewframe.h"

namespace {
// Nearly invisible, yet painted: presses beside the panel reach the frame.
const QColor kCoverColour(0, 127, 127, 1);
} // namespace

ScenePreviewFrame::ScenePreviewFrame(QWidget *parent) : QFrame(parent), ui(new Ui::ScenePreviewFrame)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(ui->PopWidget, &ScenesLayout::signalCallScene, this, &ScenePreviewFrame::callScene);
    connect(ui->PopWidget, &ScenesLayout::signalHide, this, &ScenePreviewFrame::signalHide);
}

ScenePreviewFrame::~ScenePreviewFrame()
{
    delete ui;
}

ScenesLayout *ScenePreviewFrame::panel() const
{
    return ui->PopWidget;
}

void ScenePreviewFrame::showScene(int wallType, int wallId, int sceneId)
{
    ui->PopWidget->showScene(wallType, wallId, sceneId);
}

void ScenePreviewFrame::mousePressEvent(QMouseEvent *event)
{
    // The panel's geometry and the event position are both in the frame's coordinates, so they can
    // be compared directly.
    const QRect panel = ui->PopWidget->geometry();
    qDebug() << "ScenePreviewFrame::mousePressEvent" << event->pos() << panel;
    if (!panel.contains(event->pos()))
        emit signalHide();
}

void ScenePreviewFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // A width of 1000 gives a panel of 900 with 50 left on each side.
    const int w9 = 9 * width() / 10;
    const int h9 = 9 * height() / 10;
    ui->PopWidget->setGeometry((width() - w9) / 2, (height() - h9) / 2, w9, h9);
    qDebug() << "ScenePreviewFrame::resizeEvent " << size();
}

void ScenePreviewFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kCoverColour);
    qDebug() << "ScenePreviewFrame::paintEvent ";
}
