/*
 * Runs the exchange of output timings between a dialog and one node at a time. selectNode empties
 * the fields, remembers the node and sends it a read request; onReturnData lets through only a
 * timing from that node, shows it and enables the set button; onSetButonClick reads the fields
 * back and sends them. m_node and m_hasTiming carry the state between these steps. attachForm has
 * to run before the others, because they work on the widgets it looks up.
 */
#include "wallnodes/usersyncdlg.h"

#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/replywaitcontroller.h"
#include "app/replywaitlabel.h"
#include "net/udpclient.h"
#include "wallnodes/nodecommandsender.h"
#include "wallnodes/outputtimingcodec.h"
#include "wallnodes/pixelfield.h"

namespace {

struct RowForm
{
    const char *edit;
    const char *caption;
    // Where the row's value lives in a timing; null for the frame rate and
    // the clock, which no command carries.
    int OutputTiming::*member;
    // The least value "设置" takes: a picture needs an active pixel and line.
    int minimum;
};

// The order must match enum Row, which indexes this table, m_fields and m_captions alike. The
// numbers in the object names do not follow it: lineEdit_5 is the fourth row.
const RowForm kRows[UserSyncDlg::kRowCount] = {
    {"lineEdit", "label", &OutputTiming::hact, 1},
    {"lineEdit_2", "label_2", &OutputTiming::vact, 1},
    {"lineEdit_3", "label_3", &OutputTiming::hfb, 0},
    {"lineEdit_5", "label_4", &OutputTiming::hbb, 0},
    {"lineEdit_6", "label_5", &OutputTiming::vfb, 0},
    {"lineEdit_8", "label_6", &OutputTiming::vbb, 0},
    {"lineEdit_9", "label_7", nullptr, 0},
    {"lineEdit_4", "label_8", &OutputTiming::hpw, 0},
    {"lineEdit_7", "label_9", &OutputTiming::vpw, 0},
    {"lineEdit_10", "label_10", nullptr, 0},
};

} // namespace

UserSyncDlg::UserSyncDlg(ClockOnSet clockOnSet, QWidget *parent)
    : QDialog(parent), m_clockOnSet(clockOnSet), m_client(new UDPClient(this)), m_wait(new ReplyWaitController(this))
{
    connect(m_client, &UDPClient::recvData, this, &UserSyncDlg::onReturnData);
}

UserSyncDlg::~UserSyncDlg()
{
    // The client is a child and outlives this destructor until the QObject base deletes it; cut
    // off here, it can no longer call a slot of a dialog that is partly gone.
    disconnect(m_client, &UDPClient::recvData, this, &UserSyncDlg::onReturnData);
}

void UserSyncDlg::attachForm()
{
    setWindowTitle(tr("设置输出"));
    for (int row = 0; row < kRowCount; ++row) {
        // Every name in kRows must exist in the form, as the pointers are used from here on
        // without a null test.
        m_fields[row] = findChild<QLineEdit *>(QLatin1String(kRows[row].edit));
        m_captions[row] = findChild<QLabel *>(QLatin1String(kRows[row].caption));
    }
    // The active size cannot be edited, yet readFields still takes it from these fields, so it
    // goes into the timing as the node reported it.
    for (Row row : {ActiveWidth, ActiveHeight, FrameRate, Clock})
        m_fields[row]->setReadOnly(true);
    auto *read = findChild<QPushButton *>(QStringLiteral("pushButton"));
    connect(read, &QPushButton::clicked, this, &UserSyncDlg::onRead);
    read->hide();
    m_setButton = findChild<QPushButton *>(QStringLiteral("pushButton_2"));
    connect(m_setButton, &QPushButton::clicked, this, &UserSyncDlg::onSetButonClick);
    findChild<ReplyWaitLabel *>(QStringLiteral("replyStatus"))->watch(m_wait);
    setHasTiming(false);
}

void UserSyncDlg::setFrameRate(int frameRate)
{
    // A clock already on show is not recomputed; the new rate counts from the next time showClock
    // runs.
    m_frameRate = frameRate;
    m_fields[FrameRate]->setText(QString::number(frameRate));
}

void UserSyncDlg::setHasTiming(bool has)
{
    m_hasTiming = has;
    m_setButton->setEnabled(has);
}

void UserSyncDlg::selectNode(const QString &ip)
{
    for (int row = 0; row < kRowCount; ++row) {
        // The frame rate belongs to the wall and not to the node, so it survives the change of
        // cell.
        if (row != FrameRate)
            m_fields[row]->clear();
    }
    // Comes before the request, so nothing can be set on the new node while its answer is pending.
    setHasTiming(false);
    m_node = ip;
    if (m_node.isEmpty()) {
        // An answer still awaited from the previous node no longer matters.
        m_wait->stop();
        return;
    }
    const QByteArray request = OutputTimingCodec::readRequest();
    sendToNode(m_node, request.constData(), request.size());
    m_wait->expect();
}

void UserSyncDlg::sendToNode(QString ip, const char *data, int length)
{
    const QByteArray host = ip.toLatin1();
    m_client->sendData(data, length, host.constData(), kNodeCommandPort);
}

void UserSyncDlg::onReturnData(QString ip, QByteArray ba)
{
    const OutputTimingReply reply = OutputTimingCodec::decodeReply(ba);
    if (reply.kind == OutputTimingReply::Kind::Dropped)
        return;
    qDebug().noquote() << QStringLiteral("onReturnData ") + QString::fromUtf8(reply.text);
    // Another node's report would put its timing into this node's fields.
    if (reply.kind != OutputTimingReply::Kind::Timing || m_node.isEmpty() || ip != m_node)
        return;
    // Each accepted report refills the fields, including text typed since the one before.
    showTiming(reply.timing);
    setHasTiming(true);
    m_wait->answered();
}

void UserSyncDlg::showTiming(const OutputTiming &timing)
{
    for (int row = 0; row < kRowCount; ++row) {
        if (kRows[row].member)
            m_fields[row]->setText(QString::number(timing.*kRows[row].member));
    }
    showClock(timing);
}

void UserSyncDlg::showClock(const OutputTiming &timing)
{
    const std::optional<qint64> clock = OutputTimingCodec::pixelClock(m_frameRate, timing);
    // No computable clock leaves the field empty.
    m_fields[Clock]->setText(clock ? QString::number(*clock) : QString());
}

bool UserSyncDlg::readFields(OutputTiming *timing) const
{
    for (int row = 0; row < kRowCount; ++row) {
        // Stops at the first bad row, with the rows before it already written to timing, so the
        // caller must drop timing on false.
        if (kRows[row].member
            && !readPixelField(m_fields[row], m_captions[row]->text(), kRows[row].minimum,
                               &(timing->*kRows[row].member)))
            return false;
    }
    return true;
}

void UserSyncDlg::onSetButonClick()
{
    // Without a report shown the fields are empty or another node's.
    if (m_node.isEmpty() || !m_hasTiming)
        return;
    OutputTiming timing;
    if (!readFields(&timing))
        return;
    // The clock follows the values just typed; with Keep it stays as the last report left it.
    if (m_clockOnSet == ClockOnSet::Recompute)
        showClock(timing);
    const QByteArray request = OutputTimingCodec::writeRequest(timing);
    sendToNode(m_node, request.constData(), request.size());
}

void UserSyncDlg::onRead()
{
    emit signalDataChange();
}
