/*
 * Edits one caller-owned stream record through a form that can be filled in by hand or from a
 * probe of the streams. The constructor presets part of the record and shows it; probing changes
 * only the form, and saving copies the form back once each check has passed. A probe runs as a
 * small state machine in m_step: the click starts the main address, the prober's finished signal
 * starts the sub address if there is one, and the next finish returns to Idle. Results are matched
 * to fields by m_step, so they have to arrive before the finish that ends their step.
 */
#include "video/addrtspdlg.h"

#include <cstring>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/globaldata.h"
#include "app/hexhelpers.h"
#include "app/notifier.h"
#include "app/urlhelpers.h"
#include "video/streamprober.h"
#include "ui_addrtspdlg.h"

namespace {

constexpr int kMaxNameBytes = 63;

// N is deduced from the array, so the size cannot disagree with the field. Zeroing first and
// copying at most N - 1 bytes keeps a terminator and leaves nothing of a longer old value. Longer
// input is cut silently, which is why onSaveClicked checks lengths beforehand.
template <std::size_t N> void setField(char (&field)[N], const QByteArray &bytes)
{
    std::memset(field, 0, N);
    std::memcpy(field, bytes.constData(), std::min<std::size_t>(std::size_t(bytes.size()), N - 1));
}

template <std::size_t N> QString fieldText(const char (&field)[N])
{
    // The length search stops at N, so a field filled to its last byte without a terminator is not
    // read past its end.
    return QString::fromUtf8(field, int(qstrnlen(field, N)));
}

// The host of an rtsp:// or rtmp:// address, or empty when it has none or
// it does not fit the record.
QString hostOf(const QString &url)
{
    const QByteArray bytes = url.toUtf8();
    char user[128] = {};
    char password[128] = {};
    char host[20] = {};
    int port = 0;
    int rtmp = 0;
    // The parser also fills in user, password, port and rtmp, but only the host is used here;
    // callers take an empty result as a refused address.
    if (parseRtspUrl(bytes.constData(), user, sizeof user, password, sizeof password, host, sizeof host, &port,
                     &rtmp)
        != kUrlParsed)
        return QString();
    return QString::fromLatin1(host);
}

} // namespace

AddRtspDlg::AddRtspDlg(DataSSV_Source_DevInfo *record, QWidget *parent)
    : QDialog(parent), ui(new Ui::AddRtspDlg), m_record(record), m_prober(new StreamProber(this))
{
    ui->setupUi(this);
    // These presets go straight into the caller's record and remain there if the dialog is
    // cancelled. The name, both addresses, the frame rate and the sub sizes keep what the caller
    // passed in.
    m_record->type = 5;
    m_record->width = 1920;
    m_record->height = 1080;
    m_record->encode_type = 0;
    m_record->b_bframe = 0;
    m_record->ref_frame = 1;
    m_record->b_audio = 1;
    m_record->audio_type = 0;
    m_record->audio_width = 1;
    m_record->audio_sample_rate = 48000;
    m_record->audio_frame_cnt = 480;
    // Runs after the presets so that the form starts with them, and before the connections.
    showRecord();
    connect(ui->probeButton, &QPushButton::clicked, this, &AddRtspDlg::onProbeClicked);
    connect(ui->saveButton, &QPushButton::clicked, this, &AddRtspDlg::onSaveClicked);
    connect(ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_prober, &StreamProber::signalProbed, this, &AddRtspDlg::slotProbed);
    connect(m_prober, &QThread::finished, this, &AddRtspDlg::onProbeFinished);
}

AddRtspDlg::~AddRtspDlg()
{
    // The prober goes before ui because its signals lead to slots that write to the form. Deleting
    // it here also takes it off the dialog's child list, so QObject does not delete it again.
    delete m_prober;
    delete ui;
}

void AddRtspDlg::showRecord()
{
    ui->nameEdit->setText(fieldText(m_record->name));
    ui->mainUrlEdit->setText(fieldText(m_record->media_url));
    ui->subUrlEdit->setText(fieldText(m_record->sub_media_url));
    ui->widthEdit->setText(QString::number(m_record->width));
    ui->heightEdit->setText(QString::number(m_record->height));
    ui->fpsEdit->setText(QString::number(m_record->fps));
    ui->subWidthEdit->setText(QString::number(m_record->sub_width));
    ui->subHeightEdit->setText(QString::number(m_record->sub_height));
    ui->audioCheck->setChecked(m_record->b_audio != 0);
}

void AddRtspDlg::inform(const QString &text)
{
    GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
}

bool AddRtspDlg::checkMain(QString *url, QString *host)
{
    *url = ui->mainUrlEdit->text().trimmed();
    if (url->isEmpty()) {
        inform(tr("主码流不能为空!"));
        return false;
    }
    // This limit counts UTF-16 units as typed, the next one UTF-8 bytes as stored: 50 Chinese
    // characters pass here but take 150 bytes and fail there.
    if (url->size() > kMaxUrlTyped) {
        inform(tr("主码流的长度超过256!"));
        return false;
    }
    // The record holds 127 bytes; a longer address would be cut into
    // another one.
    if (url->toUtf8().size() > kMaxUrlStored) {
        inform(tr("主码流的长度超过127!"));
        return false;
    }
    *host = hostOf(*url);
    if (host->isEmpty()) {
        inform(tr("主码流地址不正确,须为rtsp://或rtmp://加主机地址"));
        return false;
    }
    return checkHostPort(*url, tr("主码流"));
}

bool AddRtspDlg::checkHostPort(const QString &url, const QString &field)
{
    switch (checkStreamHost(url)) {
    case StreamHostCheck::Ok:
        return true;
    case StreamHostCheck::BadPort:
        inform(tr("%1地址的端口必须是1到65535之间的整数").arg(field));
        return false;
    // Any result other than Ok and BadPort is reported as a bad host.
    default:
        inform(tr("%1地址的主机既不是有效的IP地址也不是有效的主机名").arg(field));
        return false;
    }
}

bool AddRtspDlg::checkSub(QString *url)
{
    *url = ui->subUrlEdit->text().trimmed();
    if (url->toUtf8().size() > kMaxUrlStored) {
        inform(tr("子码流的长度超过127!"));
        return false;
    }
    // The sub stream is optional: an empty address passes, is stored as an empty field and is not
    // probed.
    if (url->isEmpty())
        return true;
    if (hostOf(*url).isEmpty()) {
        inform(tr("子码流地址不正确,须为rtsp://或rtmp://加主机地址"));
        return false;
    }
    return checkHostPort(*url, tr("子码流"));
}

bool AddRtspDlg::readNumber(QLineEdit *edit, const QString &field, int max, int *value)
{
    const QString text = edit->text().trimmed();
    bool ok = true;
    // Empty stands for 0: the caller puts its defaults in.
    const int v = text.isEmpty() ? 0 : text.toInt(&ok);
    // toInt clears ok for text such as "12a" and for numbers too large for an int. *value is
    // written only on success, so the caller's variable keeps its old content after a refusal.
    if (!ok || v < 0 || v > max) {
        inform(tr("%1必须是0到%2之间的整数").arg(field).arg(max));
        edit->setFocus();
        return false;
    }
    *value = v;
    return true;
}

void AddRtspDlg::onProbeClicked()
{
    QString url;
    QString host;
    QString sub;
    // m_step is tested first, so a click during a running probe does nothing and brings up no
    // message.
    if (m_step != Idle || !checkMain(&url, &host) || !checkSub(&sub))
        return;
    // The sub address is kept as it was at the click; edits made while the main stream is probed
    // do not affect the second step.
    m_probingSub = sub;
    m_probeFailed = false;
    // If the probe does not start, m_step stays Idle and the button stays enabled.
    if (!m_prober->probe(url))
        return;
    m_step = ProbingMain;
    ui->probeButton->setEnabled(false);
    ui->statusLabel->setText(tr("正在从码流获取分辨率和帧率..."));
}

void AddRtspDlg::slotProbed(const QString &url, bool ok, int width, int height, int fps)
{
    // A failure sticks for the whole run: if the main stream fails and the sub stream answers, the
    // sub sizes are filled in but the final status still reports failure.
    Q_UNUSED(url)
    m_probeFailed = m_probeFailed || !ok;
    if (!ok)
        return;
    if (m_step == ProbingMain) {
        // Sizes are capped at 8192, the largest value readNumber accepts for these fields on
        // saving.
        ui->widthEdit->setText(QString::number(std::min(width, int(kMaxSize))));
        ui->heightEdit->setText(QString::number(std::min(height, int(kMaxSize))));
        ui->fpsEdit->setText(QString::number(fps));
    } else if (m_step == ProbingSub) {
        ui->subWidthEdit->setText(QString::number(std::min(width, int(kMaxSize))));
        ui->subHeightEdit->setText(QString::number(std::min(height, int(kMaxSize))));
    }
}

void AddRtspDlg::onProbeFinished()
{
    // The sub stream is tried even when the main one failed, with the button still disabled. When
    // that second probe ends, m_step is ProbingSub, so the test fails and the run closes below. It
    // also closes there if the second probe does not start.
    if (m_step == ProbingMain && !m_probingSub.isEmpty() && m_prober->probe(m_probingSub)) {
        m_step = ProbingSub;
        return;
    }
    m_step = Idle;
    ui->probeButton->setEnabled(true);
    ui->statusLabel->setText(m_probeFailed ? tr("未能从码流获取信息,显示的不是码流的值")
                                           : tr("已从码流获取分辨率和帧率"));
}

void AddRtspDlg::onSaveClicked()
{
    const QByteArray name = ui->nameEdit->text().trimmed().toUtf8();
    // The limit is in UTF-8 bytes: 21 Chinese characters of three bytes each make 63 and pass, 22
    // make 66 and are refused. An empty name passes.
    if (name.size() > kMaxNameBytes) {
        inform(tr("名称不能超过63个字节"));
        return;
    }
    QString main;
    QString host;
    QString sub;
    if (!checkMain(&main, &host) || !checkSub(&sub))
        return;
    int width = 0;
    int height = 0;
    int fps = 0;
    int subWidth = 0;
    int subHeight = 0;
    // The chain stops at the first bad field, so the user gets one message at a time. Nothing has
    // been written to the record yet, so a refused save leaves it as it was.
    if (!readNumber(ui->widthEdit, tr("主码流宽度"), kMaxSize, &width)
        || !readNumber(ui->heightEdit, tr("主码流高度"), kMaxSize, &height)
        || !readNumber(ui->fpsEdit, tr("帧率"), kMaxFps, &fps)
        || !readNumber(ui->subWidthEdit, tr("子码流宽度"), kMaxSize, &subWidth)
        || !readNumber(ui->subHeightEdit, tr("子码流高度"), kMaxSize, &subHeight))
        return;
    setField(m_record->name, name);
    setField(m_record->media_url, main.toUtf8());
    setField(m_record->sub_media_url, sub.toUtf8());
    setField(m_record->ip, host.toLatin1());
    // The id depends on the trimmed main address alone: the same address gives the same id again,
    // and editing it gives a new one.
    setField(m_record->id, md5Hex(main).toLatin1());
    // The casts lose nothing, since readNumber has limited sizes to 8192 and the frame rate to 60.
    m_record->width = uint16_t(width);
    m_record->height = uint16_t(height);
    m_record->fps = uint8_t(fps);
    m_record->sub_width = uint16_t(subWidth);
    m_record->sub_height = uint16_t(subHeight);
    m_record->b_audio = ui->audioCheck->isChecked() ? 1 : 0;
    accept();
}
