/*
 * Drives both directions of a data transfer from one page. Receiving is left to a DataServer whose
 * signals fill the left log; sending goes through four UploadServer workers, held in m_uploads
 * with their button and package type. A click on an upload button leads to uploadClicked, which
 * stops a busy worker or checks the input and starts one, and refreshUploadButtons then derives
 * captions and enabled states from the workers. Since the other buttons are disabled while one
 * worker is busy, the single progress bar and log serve all four.
 */
#include "sync/datamanager.h"

#include <QApplication>
#include <QEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTextEdit>

#include "db/administratorcheck.h"
#include "app/globaldata.h"
#include "app/iphelpers.h"
#include "app/notifier.h"
#include "db/uidata.h"
#include "sync/dataserver.h"
#include "sync/projectpackagecodec.h"
#include "sync/uploadserver.h"

#include "ui_datamanager.h"

namespace {
// The address edit takes digits and dots, as long as an address can be; the
// form is checked when an upload starts (isValidIp), so a mistyped address
// stays as typed and is refused with a message rather than changed key by
// key.
const char kIpCharacters[] = "^[0-9.]{0,15}$";
const int kFontPixels = 20;
const int kButtonMinWidth = 140;
const int kLocalIpMinWidth = 78;

// The form's minimum widths hold, but never cut a caption (longer ones in
// other languages, or the 20-pixel font).
void keepWhole(QWidget *w, int minWidth)
{
    // The hint depends on the current caption and font, so this has to run again after either
    // changes. With a minimum of 140, a caption needing 170 pixels gets 170 and one needing 90
    // gets 140.
    w->setMinimumWidth(qMax(minWidth, w->sizeHint().width()));
}
} // namespace

DataManager::DataManager(QWidget *parent) : QWidget(parent), ui(new Ui::DataManager)
{
    ui->setupUi(this);

    m_server = new DataServer(this);
    m_server->setPort(kTransferPort);
    connect(m_server, &DataServer::serverStartError, this, &DataManager::openServerReturn);
    connect(m_server, &DataServer::connected, this, &DataManager::onHasClientConnected);
    connect(m_server, &DataServer::writeDataError, this, &DataManager::onWriteDataError);
    connect(m_server, &DataServer::disconnected, this, &DataManager::onDisconnected);
    ui->labelLocalIp->setText(DataServer::getLocalIp());
    // Queued, so the slot and the question it may ask run from the event loop, after the button
    // has finished handling its click.
    connect(ui->pushButton, &QPushButton::clicked, this, &DataManager::openServerBtnClicked, Qt::QueuedConnection);
    ui->pushButton_4->hide();
    ui->textEdit->setReadOnly(true);
    ui->textEdit_3->setReadOnly(true);
    ui->lineEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(kIpCharacters)), ui->lineEdit));

    QFont font = QApplication::font();
    font.setPixelSize(kFontPixels);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->label, ui->labelLocalIp, ui->label_3, ui->textEdit,
                                                       ui->pushButton, ui->pushButton_4, ui->pushButton_2,
                                                       ui->pushButton_3, ui->pushButton_5, ui->pushButton_6})
        w->setFont(font);

    // The table must be filled before the connections below, which take the workers from it. The
    // index picks the row and button, while the third value is the package type handed to the
    // worker; the two are different numberings.
    m_uploads[kData] = {ui->pushButton_2, new UploadServer(this), ProjectPackageCodec::kTypeDatabase};
    m_uploads[kConfig] = {ui->pushButton_3, new UploadServer(this), ProjectPackageCodec::kTypeConfig};
    m_uploads[kPicture] = {ui->pushButton_5, new UploadServer(this), ProjectPackageCodec::kTypePictures};
    m_uploads[kAll] = {ui->pushButton_6, new UploadServer(this), ProjectPackageCodec::kTypeData};
    connect(ui->pushButton_2, &QPushButton::clicked, this, &DataManager::onUploadData);
    connect(ui->pushButton_3, &QPushButton::clicked, this, &DataManager::onUploadConfig);
    connect(ui->pushButton_5, &QPushButton::clicked, this, &DataManager::onUploadPicture, Qt::QueuedConnection);
    connect(ui->pushButton_6, &QPushButton::clicked, this, &DataManager::onUploadAllFileConfig, Qt::QueuedConnection);
    connect(m_uploads[kData].worker, &UploadServer::serverFinish, this, &DataManager::onDataFinish);
    connect(m_uploads[kConfig].worker, &UploadServer::serverFinish, this, &DataManager::onConfigFinish);
    connect(m_uploads[kPicture].worker, &UploadServer::serverFinish, this, &DataManager::onPictureFinish);
    connect(m_uploads[kAll].worker, &UploadServer::serverFinish, this, &DataManager::onAllFileFinish);
    connect(m_uploads[kData].worker, &UploadServer::occurrError, this, &DataManager::onDataMentionString);
    connect(m_uploads[kConfig].worker, &UploadServer::occurrError, this, &DataManager::onConfigMentionString);
    connect(m_uploads[kPicture].worker, &UploadServer::occurrError, this, &DataManager::onPicDataMentionString);
    connect(m_uploads[kAll].worker, &UploadServer::occurrError, this, &DataManager::onAllFileMentionString);
    for (const Upload &u : m_uploads)
        connect(u.worker, &UploadServer::signalProgress, this, &DataManager::onProgress);
    // The button for the whole data folder is hidden, but its worker and connections exist and are
    // treated like the others.
    ui->pushButton_6->hide();
    // Comes last, once the fonts are set, because the widths are measured from them.
    keepCaptionsWhole();
}

DataManager::~DataManager()
{
    // Stopping the server or a worker can emit signals whose slots write to the form, so all of
    // them are disconnected before anything is stopped.
    m_server->disconnect(this);
    for (const Upload &u : m_uploads)
        u.worker->disconnect(this);
    m_server->stopServer();
    for (const Upload &u : m_uploads)
        u.worker->stop();
    // Deleted here rather than left to the parent's child cleanup, which would run only after the
    // form object is gone. A deleted child leaves its parent's list, so it is not deleted twice.
    for (Upload &u : m_uploads) {
        delete u.worker;
        u.worker = nullptr;
    }
    delete m_server;
    delete ui;
}

UploadServer *DataManager::uploadWorker(int type) const
{
    // Looks up by package type, not by the index in m_uploads.
    for (const Upload &u : m_uploads) {
        if (u.type == type)
            return u.worker;
    }
    return nullptr;
}

void DataManager::toggleServer(DataServer *server, QPushButton *button, QTextEdit *log, const QString &listeningText)
{
    if (server->isListening()) {
        button->setText(tr("打开服务"));
        server->stopServer();
        log->clear();
        return;
    }
    // startServer reports failure by a signal, not a return value, so isListening is asked
    // afterwards. On failure the error slot has already written to the log, and the listening text
    // must not replace it.
    server->startServer();
    if (server->isListening()) {
        button->setText(tr("关闭服务"));
        log->setText(listeningText);
    }
}

// The administrator question is asked only for opening; closing a running service goes straight
// through.
void DataManager::openServerBtnClicked()
{
    // What the service receives replaces this installation's data.
    if (!m_server->isListening() && !AdministratorCheck::confirm(this, "the upload service"))
        return;
    toggleServer(m_server, ui->pushButton, ui->textEdit,
                 tr("listen to %1 success. waiting for uploading").arg(kTransferPort));
    // The open and close captions may differ in width.
    keepCaptionsWhole();
}

void DataManager::keepCaptionsWhole()
{
    keepWhole(ui->labelLocalIp, kLocalIpMinWidth);
    for (QPushButton *b : {ui->pushButton, ui->pushButton_4, ui->pushButton_2, ui->pushButton_3, ui->pushButton_5,
                           ui->pushButton_6})
        keepWhole(b, kButtonMinWidth);
}

void DataManager::openServerReturn(const QString &text)
{
    ui->textEdit->setText(text);
}

void DataManager::onHasClientConnected(const QString &clientIP)
{
    ui->textEdit->setText(tr("Come from %1's connect.").arg(clientIP));
}

void DataManager::onWriteDataError(const QString &text)
{
    ui->textEdit->append(text);
}

void DataManager::onDisconnected(bool success)
{
    ui->textEdit->append(success ? tr("Upload success !") : tr("Upload fail !"));
}

// One slot per button, each only adding its row index; the work is in uploadClicked.
void DataManager::onUploadData() { uploadClicked(kData); }
void DataManager::onUploadConfig() { uploadClicked(kConfig); }
void DataManager::onUploadPicture() { uploadClicked(kPicture); }
void DataManager::onUploadAllFileConfig() { uploadClicked(kAll); }
void DataManager::onDataFinish() { refreshUploadButtons(); }
void DataManager::onConfigFinish() { refreshUploadButtons(); }
void DataManager::onPictureFinish() { refreshUploadButtons(); }
void DataManager::onAllFileFinish() { refreshUploadButtons(); }
void DataManager::onDataMentionString(const QString &text) { appendUploadLine(text); }
void DataManager::onConfigMentionString(const QString &text) { appendUploadLine(text); }
void DataManager::onPicDataMentionString(const QString &text) { appendUploadLine(text); }
void DataManager::onAllFileMentionString(const QString &text) { appendUploadLine(text); }

void DataManager::appendUploadLine(const QString &text)
{
    ui->textEdit_3->append(text);
}

void DataManager::onProgress(qint64 sent, qint64 total)
{
    // The product is formed in 64 bits and only the quotient is narrowed. With a maximum of 100,
    // 50 of 200 bytes gives 25. A total of zero shows an empty bar instead of dividing by it.
    ui->progressBar->setValue(total > 0 ? int(sent * ui->progressBar->maximum() / total) : 0);
}

void DataManager::uploadClicked(int index)
{
    Upload &u = m_uploads[index];
    // The same button starts and stops, so this comes before any check: stopping must not depend
    // on what the address edit holds now.
    if (u.worker->isBusy()) {
        u.worker->stop();
        refreshUploadButtons();
        return;
    }
    const QString ip = ui->lineEdit->text();
    // The validator lets through unfinished addresses such as "192.168." because it limits only
    // the characters and the length.
    if (!isValidIp(ip)) {
        GlobalData::getInstance()->showInformation(tr("提示"), tr("输入IP不正确，请输入正确的IP地址"), Notifier::Ok);
        return;
    }
    // Only a configuration depends on the language, so the other uploads skip this question. A
    // refusal here or at the administrator check leaves the worker and the progress bar untouched.
    if (index == kConfig && !askLanguageQuestion())
        return;
    if (!AdministratorCheck::confirm(this, "sending the data"))
        return;
    const QString source = sourcePathFor(index);
    if (source.isEmpty()) {
        GlobalData::getInstance()->showInformation(tr("提示"), tr("文件不存在"), Notifier::Ok);
        return;
    }
    ui->progressBar->setValue(0);
    // The worker is told what to send before it is started. The refresh afterwards reads isBusy,
    // so it also shows the right captions if the start did not take.
    u.worker->setUploadInfo(source, u.type);
    u.worker->startUpload(ip, kTransferPort);
    refreshUploadButtons();
}

// An empty result makes uploadClicked report a missing file and send nothing.
QString DataManager::sourcePathFor(int index) const
{
    switch (index) {
    case kData: return GlobalData::getDbPath();
    case kConfig: return GlobalData::getInstance()->getProjectConfigPath();
    case kPicture: return GlobalData::getAssetsPath();
    case kAll: return GlobalData::getDataPath();
    default: return QString();
    }
}

// The receiver writes a configuration into the folder of its own language.
bool DataManager::askLanguageQuestion()
{
    QString text;
    // Index 1 is Traditional Chinese and 2 English; any other value is treated as Simplified
    // Chinese.
    switch (UIData::getInstance()->m_languageIndex) {
    case 1:
        text = tr("该配置在繁体中文下使用,请确保接收端语言也为繁体中文，否则将造成接收端配置的语言和软件语言不一致，是否继续?");
        break;
    case 2:
        text = tr("该配置在英文下使用,请确保接收端语言也为英文，否则将造成接收端配置的语言和软件语言不一致，是否继续?");
        break;
    default:
        text = tr("该配置在简体中文下使用,请确保接收端语言也为简体中文，否则将造成接收端配置的语言和软件语言不一致，是否继续?");
        break;
    }
    // Only an explicit Yes continues; any other result cancels the upload.
    return GlobalData::getInstance()->showMessageBox(tr("提示"), text, Notifier::Yes | Notifier::No, Notifier::No)
        == Notifier::Yes;
}

QString DataManager::uploadCaption(int index) const
{
    switch (index) {
    case kData: return tr("上传数据");
    case kConfig: return tr("上传配置");
    case kPicture: return tr("上传图片");
    default: return tr("上传所有");
    }
}

void DataManager::refreshUploadButtons()
{
    // -1 means that no worker is busy, and then all buttons are enabled. Otherwise only the busy
    // one stays enabled, with the stop caption, which is what holds the page to one upload at a
    // time.
    int busy = -1;
    for (int i = 0; i < kUploads; ++i) {
        if (m_uploads[i].worker->isBusy())
            busy = i;
    }
    for (int i = 0; i < kUploads; ++i) {
        m_uploads[i].button->setText(i == busy ? tr("停止上传") : uploadCaption(i));
        m_uploads[i].button->setEnabled(busy < 0 || i == busy);
    }
    keepCaptionsWhole();
}

void DataManager::changeEvent(QEvent *event)
{
    // A language change can arrive while the constructor runs. The row kAll is filled last, so its
    // worker being set means that all four rows can be used.
    if (event->type() == QEvent::LanguageChange && m_server && m_uploads[kAll].worker) {
        ui->retranslateUi(this);
        // retranslateUi restores the captions of the form, so those that depend on the server and
        // the workers are set again.
        ui->pushButton->setText(m_server->isListening() ? tr("关闭服务") : tr("打开服务"));
        refreshUploadButtons();
    }
    QWidget::changeEvent(event);
}
