/*
 * Passes the opener's page, wall, source and audio data on to the pop-up page that the form holds
 * as ui->widget. A press on the frame is checked against that page's geometry, and one that does
 * not keep the pop-up open is reported through signalExit. The frame does not hide itself; it
 * leaves that to whoever receives the signal.
 */
#include "panel/page/poppagewidgetframe.h"

#include <QMouseEvent>
#include <QPainter>

#include "panel/page/poppagerules.h"
#include "panel/page/poppagewidget.h"
#include "ui_poppagewidgetframe.h"

PopPageWidgetFrame::PopPageWidgetFrame(QWidget *parent) : QFrame(parent), ui(new Ui::PopPageWidgetFrame)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

PopPageWidgetFrame::~PopPageWidgetFrame()
{
    ui->widget->deleteLater();
    delete ui;
}

PopPageWidget *PopPageWidgetFrame::page() const
{
    return ui->widget;
}

void PopPageWidgetFrame::setPage(const QString &path, int width, int height)
{
    m_pagePath = path;
    // The place is worked out from the frame's size at this moment and resizeEvent does not work
    // it out again, so the frame needs its final size before this call.
    ui->widget->setGeometry(PopPageRules::placeInFrame(size(), QSize(width, height)));
    ui->widget->setPageFile(path, width, height);
}

void PopPageWidgetFrame::setWallInfo(int wallId, int wallType, const QString &nodeIp, int nodeType)
{
    ui->widget->setWallInfo(wallId, wallType, nodeIp, nodeType);
}

void PopPageWidgetFrame::setSourceInfo(const SourceInfo &source)
{
    ui->widget->setSourceInfo(source);
}

void PopPageWidgetFrame::setAudioState(const SQLiteDB::AudioStateInfo &state)
{
    ui->widget->setAudioState(state);
}

void PopPageWidgetFrame::mousePressEvent(QMouseEvent *event)
{
    // Presses on the pop-up page's own background come here too (the page
    // passes them on); they keep it open.
    if (!PopPageRules::keepsOpen(ui->widget->geometry(), event->pos()))
        emit signalExit();
}

void PopPageWidgetFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 127, 127, 1));
}

void PopPageWidgetFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
}
