#pragma once

#include <QWidget>

class DataServer;
class QPushButton;
class QTextEdit;
class UploadServer;

namespace Ui {
class DataManager;
}

// The data management page: its left half opens the local receiving server
// (TCP 8861) so that another installation can upload to this one, its right
// half uploads the local database, configuration, pictures or whole data
// folder to another installation, one upload at a time.
class DataManager : public QWidget
{
    Q_OBJECT
public:
    static constexpr quint16 kTransferPort = 8861;

    explicit DataManager(QWidget *parent = nullptr);
    ~DataManager() override;

    DataServer *dataServer() const { return m_server; }
    // The worker of a package type (0, 2, 3, 4); null for others.
    UploadServer *uploadWorker(int type) const;

    // The open-service button of a receiving half: closes a listening
    // server and clears its log, or opens it and shows `listeningText`
    // (a failure keeps the caption and the error text the log shows).
    static void toggleServer(DataServer *server, QPushButton *button, QTextEdit *log, const QString &listeningText);

public slots:
    void openServerBtnClicked();
    void openServerReturn(const QString &text);
    void onHasClientConnected(const QString &clientIP);
    void onWriteDataError(const QString &text);
    void onDisconnected(bool success);

    void onUploadData();
    void onUploadConfig();
    void onUploadPicture();
    void onUploadAllFileConfig();
    void onDataFinish();
    void onConfigFinish();
    void onPictureFinish();
    void onAllFileFinish();
    void onDataMentionString(const QString &text);
    void onConfigMentionString(const QString &text);
    void onPicDataMentionString(const QString &text);
    void onAllFileMentionString(const QString &text);

protected:
    void changeEvent(QEvent *event) override;

private:
    enum { kData, kConfig, kPicture, kAll, kUploads };

    struct Upload
    {
        QPushButton *button = nullptr;
        UploadServer *worker = nullptr;
        int type = 0;
    };

    // Starts the upload of one button, or stops it while it runs.
    void uploadClicked(int index);
    // Captions and enabled state from what the workers do.
    void refreshUploadButtons();
    void keepCaptionsWhole();
    QString uploadCaption(int index) const;
    QString sourcePathFor(int index) const;
    bool askLanguageQuestion();
    void appendUploadLine(const QString &text);
    void onProgress(qint64 sent, qint64 total);

    Ui::DataManager *ui;
    DataServer *m_server = nullptr;
    Upload m_uploads[kUploads];
};
