#pragma once

#include <QDialog>
#include <QString>

#include "db/datassvsourcedevinfo.h"

class QLineEdit;
class StreamProber;

namespace Ui {
class AddRtspDlg;
}

// Adds a network stream (an RTSP or RTMP address) as a source record: name,
// main and sub address (rtsp:// or rtmp:// only), sizes, frame rate and audio. "一键获取" reads sizes
// and frame rate from the streams themselves, off the GUI thread, and says
// while it waits and when nothing came. "保存" checks every field (a bad one
// is refused with a message naming it; nothing is cut to fit), then writes
// the record (id: MD5 of the main address, IP: its host) and accepts.
class AddRtspDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxUrlTyped = 256;
    static constexpr int kMaxUrlStored = 127;
    static constexpr int kMaxSize = 8192;
    static constexpr int kMaxFps = 60;

    // The record is the caller's and outlives the dialog; it is preset here
    // (type 5, 1920 x 1080, H.264 without B-frames, one reference frame,
    // audio at 48 kHz) and shown.
    explicit AddRtspDlg(DataSSV_Source_DevInfo *record, QWidget *parent = nullptr);
    ~AddRtspDlg() override;

    StreamProber *prober() const { return m_prober; }

public slots:
    void onProbeClicked();
    void onSaveClicked();
    void slotProbed(const QString &url, bool ok, int width, int height, int fps);
    void onProbeFinished();

private:
    enum Step { Idle, ProbingMain, ProbingSub };

    // The checked main address and its host; false after the message.
    bool checkMain(QString *url, QString *host);
    bool checkSub(QString *url);
    // Refuses, with a message naming the field, a host that is neither an
    // address nor a name and a port outside 1..65535.
    bool checkHostPort(const QString &url, const QString &field);
    bool readNumber(QLineEdit *edit, const QString &field, int max, int *value);
    void inform(const QString &text);
    void showRecord();

    Ui::AddRtspDlg *ui;
    DataSSV_Source_DevInfo *m_record;
    StreamProber *m_prober;
    Step m_step = Idle;
    QString m_probingSub;
    bool m_probeFailed = false;
};
