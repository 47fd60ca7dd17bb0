#pragma once

#include <QFrame>
#include <QString>

class WallOverlayDlg;

// What the overlay editors a control page opens over itself share: a
// frameless frame the size of the page, nearly transparent, with the wall's
// overlay dialog centred in it. setData hands the wall on to the dialog;
// closing the dialog or a press beside it asks to close (signalExit), and
// the page decides whether to hide the frame.
class WallOverlayFrame : public QFrame
{
    Q_OBJECT
public:
    ~WallOverlayFrame() override;

    void setData(int wallType, int wallId, QString ip);
    WallOverlayDlg *dialog() const { return m_dialog; }

signals:
    void signalExit();

protected:
    // Takes the dialog (made with this frame as parent) into the frame.
    WallOverlayFrame(const QString &objectName, WallOverlayDlg *dialog, QWidget *parent);

    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void centreDialog();

    WallOverlayDlg *m_dialog;
};
