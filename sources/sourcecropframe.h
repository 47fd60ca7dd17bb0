#pragma once

#include <QByteArray>
#include <QFrame>
#include <QString>

class SourceCropController;

namespace Ui {
class SourceCropPanel;
}

// The input crop as a frameless, see-through pop-up a control page lays over
// its whole area; a press outside the panel or its close button asks the page
// to take it away (signalExit).
class SourceCropFrame : public QFrame
{
    Q_OBJECT
public:
    explicit SourceCropFrame(QWidget *parent = nullptr);
    ~SourceCropFrame() override;

    // The source (only its IP is used) and the size the opener knows go to
    // the controller before the query.
    SourceCropController *controller() const { return m_controller; }
    void queryInputSize();

signals:
    void signalExit();

public slots:
    void onReturnData(const QString &ip, const QByteArray &ba);
    void onSubmitClicked();
    void onResetClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    Ui::SourceCropPanel *ui;
    SourceCropController *m_controller;
};
