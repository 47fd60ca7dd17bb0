#pragma once

#include <QList>
#include <QObject>
#include <QString>

class Notifier;
class QAbstractSocket;
class QNetworkInterface;

// Process-wide values that do not live in the database: paths, the local
// communication address, screen metrics, fonts and the operator notifier.
// Created on first use on the GUI thread, before any worker starts, and kept
// for the rest of the run; the accessor takes no lock.
class GlobalData : public QObject
{
    Q_OBJECT
public:
    static GlobalData *getInstance();

    static QString getFilePath(const QString &path) { return path; }
    // A file the program is installed with ("./Resources/assets/..."): the
    // one beside the executable, else the one in the working folder (which
    // is the same folder when the program runs from its run folder). The
    // working data ("./Resources/data") is never looked up this way.
    static QString programFile(const QString &relative);
    static QString getDbPath();
    static QString getDataPath();
    static QString getAssetsPath();
    QString getConfigFilePath() const;
    QString getMidCtrlFilePath() const;
    QString getProjectConfigPath() const;
    int getFontSize() const;

    // Any thread: the box opens later on the GUI thread; returns 0.
    int showInformation(const QString &title, const QString &text, int buttons);
    // GUI thread: shows the box at once and returns the button pressed.
    int showMessageBox(const QString &title, const QString &text, int buttons, int defaultButton);
    void notify(const QString &title, const QString &body, int corner, int displayMs);

    // The notifier that shows boxes and notifications. Not owned; null restores
    // the built-in one (which only logs).
    void setNotifier(Notifier *notifier);
    Notifier *notifier() const;

    // Binds to the local communication address only in multi-NIC mode.
    void bindSocket(QAbstractSocket *socket) const;
    // Binds to the local communication address and, for a UDP socket, sends
    // group datagrams out of that address's interface. False, leaving the
    // socket as it was, when no interface holds the address.
    bool bindMulticastSocket(QAbstractSocket *socket) const;
    static void getLocalIpList(QList<QString> &list);

    void initScreenInfo();
    void initStyleSheet();
    void initFonts();
    bool initDbPath();

    // Scale of a screen of w x h pixels against the 1920 x 1080 design size.
    static double scaleFor(int w, int h);

    QString m_batchAddStartIp;
    QString m_batchAddEndIp;
    QString m_appName;
    QString m_softVersion;
    QString m_existAppVersion;
    QString m_userDataDir;
    QString m_localCommIp;
    QString m_localCommIp2;
    int m_loadFinished = 0;
    int m_openWall = 1;
    int m_ipcNum = 0;
    int m_pageOpen = 0;
    int m_portrait = 0;
    int m_screenWidth = 1920;
    int m_screenHeight = 1080;
    double m_scale = 1.0;
    double m_defaultFontSize = 12.0;
    QList<int> m_fontIds;

signals:
    void signalInformation(const QString &title, const QString &text, int buttons);
    void signalOrientationChanged(int orientation);

public slots:
    void slotInformation(const QString &title, const QString &text, int buttons);
    void onOrientationChanged(Qt::ScreenOrientation orientation);

private:
    GlobalData();
    bool bindToLocalAddress(QAbstractSocket *socket, QNetworkInterface *boundInterface = nullptr) const;

    Notifier *m_defaultNotifier = nullptr;
    Notifier *m_notifier = nullptr;
};
