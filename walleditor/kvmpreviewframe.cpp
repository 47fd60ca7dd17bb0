/*
 * Wraps the preview widget of a designer form, passing calls down to it and its hide signal up,
 * and controls how that widget is taken apart.
 */
#include "walleditor/kvmpreviewframe.h"

#include "ui_kvmpreviewframe.h"
#include "walleditor/kvmpreviewwidget.h"

KvmPreviewFrame::KvmPreviewFrame(QWidget *parent) : QFrame(parent), ui(new Ui::KvmPreviewFrame)
{
    ui->setupUi(this);
    connect(ui->widget, &KvmPreviewWidget::signalHide, this, &KvmPreviewFrame::signalHide);
}

KvmPreviewFrame::~KvmPreviewFrame()
{
    KvmPreviewWidget *preview = ui->widget;
    // Stopped here because the widget's own destructor runs only later, when the event loop
    // handles the deferred delete.
    preview->stopPreview();
    // Deleted later, so a close that started in the preview's own bar
    // returns into a living widget.
    preview->setParent(nullptr);
    // Still a child, the preview would be deleted at once by the base class destructor.
    preview->deleteLater();
    delete ui;
}

KvmPreviewWidget *KvmPreviewFrame::preview() const
{
    return ui->widget;
}

void KvmPreviewFrame::setSourceInfo(SourceInfo source)
{
    ui->widget->setSourceInfo(source);
}

void KvmPreviewFrame::setStreamType(int stream)
{
    ui->widget->setStreamType(stream);
}

void KvmPreviewFrame::startPreview()
{
    ui->widget->startPreview();
}
