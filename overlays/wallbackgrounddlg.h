#pragma once

#include "overlays/backgroundpicturefile.h"
#include "overlays/wallbackgroundcontroller.h"
#include "overlays/walloverlaydlg.h"

class QLabel;
class QPushButton;

// The background picture settings of a wall ("底图设置"), or of the output of
// a matrix that a control page has current: the stored picture shown small,
// "选择图片" to store another, "清除底图" to remove it. Each change is told
// to the canvases, after it is stored, by the two signals.
class WallBackgroundDlg : public WallOverlayDlg
{
    Q_OBJECT
public:
    explicit WallBackgroundDlg(QWidget *parent = nullptr);
    ~WallBackgroundDlg() override;

    QLabel *preview() const { return m_preview; }
    QLabel *status() const { return m_status; }

    // What the operator is told of a chosen file that was not taken.
    static QString readProblem(BackgroundPictureFile::Read read, const QString &file, const QSize &size);

signals:
    void signalSetBackground(int wall_type, int wall_id, QString ip, QString, QString);
    void signalClearBackground(int wall_type, int wall_id, QString ip);

public slots:
    // Asks for a picture file and stores it.
    void onChoose();
    void onClear();

protected:
    void wallChanged() override;

private:
    void showStored();
    void tell(const QString &text);
    QString problem(WallBackgroundController::Result result, const QString &file, const QSize &size) const;

    WallBackgroundController m_store;
    QLabel *m_preview;
    QLabel *m_status;
    QPushButton *m_choose;
    QPushButton *m_clear;
};
