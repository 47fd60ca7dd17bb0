#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

class SourceCropController;

namespace Ui {
class SourceCropPanel;
}

// The input crop of one encoder as a modal dialog, opened by the input page
// for the one ticked device. The opener gives it the source and the size it
// knows, then calls queryInputSize once.
class SourceCropDlg : public QDialog
{
    Q_OBJECT
public:
    explicit SourceCropDlg(QWidget *parent = nullptr);
    ~SourceCropDlg() override;

    // The source (only its IP is used) and the size the opener knows go to
    // the controller before the query.
    SourceCropController *controller() const { return m_controller; }
    void queryInputSize();

signals:
    // Never emitted by the dialog; the pop-up twin emits it.
    void signalExit();

public slots:
    void onReturnData(const QString &ip, const QByteArray &ba);
    void onSubmitClicked();
    void onResetClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::SourceCropPanel *ui;
    SourceCropController *m_controller;
};
