#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

#include "wallnodes/outputtimingmessage.h"

class QLabel;
class QLineEdit;
class QPushButton;
class ReplyWaitController;
class UDPClient;

// What the two output timing dialogs share: a click on a cell asks the
// cell's node for its timing ("getvouersync") over the dialog's own UDP
// client, the node's report fills the fields, and "设置" writes the porches
// and sync widths back ("setvouersync"). Only the report of the node asked
// last is shown, and "设置" stays refused until one was shown, so a field
// never goes out as anything the operator did not see or type.
class UserSyncDlg : public QDialog
{
    Q_OBJECT
public:
    // The form's rows, top to bottom.
    enum Row { ActiveWidth, ActiveHeight, LineFront, LineBack, FieldFront, FieldBack, FrameRate, LineSync,
               FieldSync, Clock, kRowCount };

    ~UserSyncDlg() override;

    // The wall's frame rate, shown in its row and used for the clock.
    void setFrameRate(int frameRate);
    int frameRate() const { return m_frameRate; }
    // The node of the cell clicked last; empty when that cell had none.
    QString currentNode() const { return m_node; }
    // Whether a report of the current node is shown (and "设置" may send).
    bool hasTiming() const { return m_hasTiming; }

    QLineEdit *field(Row row) const { return m_fields[row]; }

    // One datagram to port 6004 of the node through the dialog's client.
    void sendToNode(QString ip, const char *data, int length);

signals:
    void signalDataChange();

public slots:
    void onSetButonClick();
    void onRead();
    void onReturnData(QString ip, QByteArray ba);

protected:
    // Whether "设置" shows the clock of the values it sends first.
    enum class ClockOnSet { Recompute, Keep };

    UserSyncDlg(ClockOnSet clockOnSet, QWidget *parent);

    // Takes the form's rows, buttons and reply line by their object names;
    // call once after building the form.
    void attachForm();
    // A cell was clicked: every field but the frame rate is emptied and the
    // cell's node, if any, is asked.
    void selectNode(const QString &ip);

private:
    void showTiming(const OutputTiming &timing);
    void showClock(const OutputTiming &timing);
    // The rows as the operator left them; false after telling which field is
    // wrong.
    bool readFields(OutputTiming *timing) const;
    void setHasTiming(bool has);

    ClockOnSet m_clockOnSet;
    QLineEdit *m_fields[kRowCount] = {};
    QLabel *m_captions[kRowCount] = {};
    QPushButton *m_setButton = nullptr;
    QString m_node;
    int m_frameRate = 0;
    bool m_hasTiming = false;
    UDPClient *m_client;
    ReplyWaitController *m_wait;
};
