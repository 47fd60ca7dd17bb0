/*
 * Runs a TCP listener in its own thread that turns every client away.
 */
#include "video/sourcemanager.h"

#include <QDebug>
#include <QTcpServer>
#include <QTcpSocket>

SourceManager *SourceManager::getInstance()
{
    static SourceManager *instance = new SourceManager;
    return instance;
}

SourceManager::SourceManager() = default;

SourceManager::~SourceManager()
{
    quit();
    wait();
}

void SourceManager::run()
{
    // Created inside run() so that it belongs to this thread, whose exec() loop delivers its
    // signals.
    QTcpServer server;
    if (!server.listen(QHostAddress::AnyIPv4, kPort)) {
        qWarning() << "source API server: listen on" << kPort << "failed:" << server.errorString();
        return;
    }
    connect(&server, &QTcpServer::newConnection, &server, [&server]() {
        // Several clients may be waiting by the time the signal is handled.
        while (QTcpSocket *client = server.nextPendingConnection()) {
            qInfo() << "source API server: not available in this build, closing" << client->peerAddress().toString();
            client->abort();
            client->deleteLater();
        }
    });
    exec();
}
