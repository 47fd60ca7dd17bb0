#pragma once

#include <QFrame>

#include "db/sourceinfo.h"

namespace Ui {
class KvmPreviewFrame;
}
class KvmPreviewWidget;

// The frame a page opens for a KVM button or a source preview: the source's
// live picture with KVM control over its computer. The page sets the source
// and the stream, starts the picture and closes the frame on signalHide;
// destroying it stops the picture.
class KvmPreviewFrame : public QFrame
{
    Q_OBJECT
public:
    explicit KvmPreviewFrame(QWidget *parent = nullptr);
    ~KvmPreviewFrame() override;

    void setSourceInfo(SourceInfo source);
    void setStreamType(int stream);
    void startPreview();
    KvmPreviewWidget *preview() const;

signals:
    void signalHide();

private:
    Ui::KvmPreviewFrame *ui;
};
