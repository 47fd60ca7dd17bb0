/*
 * Controls the video file or presentation in the wall's selected window and passes its stream
 * state to the page's elements. User actions fetch the window's source through the shared
 * PageState, let VideoFileRules turn it into a step, and send that step to a node through the
 * page. Play, pause and seeking also announce the change to the wall. In the other direction,
 * stream info arrives in takeStreamInfo and goes out as page signals.
 */
#include "panel/page/pagevideofiles.h"

#include <QDebug>
#include <QJsonObject>

#include "app/filepageturnbutton.h"
#include "app/globaldata.h"
#include "app/mystatusbutton.h"
#include "app/notifier.h"
#include "app/untrustedjson.h"
#include "net/udpclient.h"
#include "panel/elements/videofilerules.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "video/pushstreammanager.h"
#include "walleditor/kvminputpacket.h"
#include "panel/page/pagestate.h"
#include "panel/page/pagewidget.h"

PageVideoFiles::PageVideoFiles(PageWidget &page, PageState &state) : m_page(page), m_state(state)
{
}

void PageVideoFiles::connectSources()
{
    PushStreamManager *streams = PushStreamManager::getInstance();
    QObject::connect(streams, &PushStreamManager::signalGetStreamInfo, &m_page, &PageWidget::onGetStreamInfo);
    QObject::connect(streams, &PushStreamManager::signalClearStreamInfo, &m_page, &PageWidget::onClearStreamInfo);
    QObject::connect(SyncTcpJsonDataProcManager::getInstance(), &SyncTcpJsonDataProcManager::signalVideoStatusProcess,
                     &m_page, &PageWidget::slotVideoStatusProcess);
    // The page's UDP client must exist by now, or this connection fails.
    QObject::connect(m_page.udpClient(), &UDPClient::recvData, &m_page, &PageWidget::onReturnData);
}

void PageVideoFiles::showTip(const QString &text)
{
    GlobalData::getInstance()->showInformation(PageWidget::tr("提示"), text, Notifier::Ok);
}

void PageVideoFiles::announceVideoStatus()
{
    QJsonObject command = VideoFileRules::announcement();
    SyncTcpJsonDataProcManager::getInstance()->sendWallCmd(command, -1, -1, QString());
}

void PageVideoFiles::pageTurnClicked(QObject *sender)
{
    auto *button = qobject_cast<FilePageTurnButton *>(sender);
    // A sender of another type gives direction 0, and the request still goes on to the page.
    const int direction = button ? button->m_turnDirection : 0;
    SourceInfo source;
    if (!m_state.selectedWindowSource(m_page.currentWallView(), &source)) {
        showTip(PageWidget::tr("大屏不存在"));
        return;
    }
    m_page.filePageTurn(source, direction, 0);
}

void PageVideoFiles::applyFeatureToCurrentSource(int next)
{
    SourceInfo source;
    if (!m_state.selectedWindowSource(m_page.currentWallView(), &source)) {
        showTip(PageWidget::tr("大屏不存在"));
        return;
    }
    m_page.filePageTurn(source, next, 0);
}

void PageVideoFiles::filePageTurn(const SourceInfo &source, int direction, int origin)
{
    const VideoFileRules::Step step = VideoFileRules::pageTurn(source, direction, origin);
    switch (step.kind) {
    case VideoFileRules::Step::ArrowKey: {
        const QString local = GlobalData::getInstance()->m_localCommIp;
        // A key stroke is two packets, press then release; after the press alone the node would
        // take the key as held down.
        for (bool pressed : {true, false}) {
            const QByteArray packet = KvmInputPacket::keyboard(step.host, local, step.keyCode, pressed);
            m_page.sendDataToNode(step.host, KvmMsg::kPort, packet.constData(), packet.size());
        }
        return;
    }
    case VideoFileRules::Step::Json:
        m_page.sendJsonToNode(step.host, step.port, step.command);
        return;
    case VideoFileRules::Step::Nothing:
        // Without a message there is nothing to tell the user, so the step ends silently.
        if (step.message)
            showTip(PageWidget::tr(step.message));
        return;
    }
}

void PageVideoFiles::changeStatus(QObject *sender, int status)
{
    // The button turned before this runs; when nothing is sent it goes back,
    // so it never shows a state the file is not in.
    auto *button = qobject_cast<MyStatusButton *>(sender);
    // Sets the opposite of the requested state: for status 1 the button goes back to 0, for 0 back
    // to 1. A sender that is not such a button is left alone.
    auto restore = [button, status] {
        if (button)
            button->setStatus(status ? 0 : 1);
    };
    SourceInfo source;
    if (!m_state.selectedWindowSource(m_page.currentWallView(), &source)) {
        restore();
        showTip(PageWidget::tr("大屏不存在"));
        return;
    }
    const VideoFileRules::Step step = VideoFileRules::playPause(source, status);
    // Playing and pausing go out just as JSON; any other step counts as not sent, so the button
    // turns back, with a tip if the rules gave one.
    if (step.kind != VideoFileRules::Step::Json) {
        restore();
        if (step.message)
            showTip(PageWidget::tr(step.message));
        return;
    }
    m_page.sendJsonToNode(step.host, step.port, step.command);
    emit m_page.signalGetVideoStatus(status ? 1 : 0);
    announceVideoStatus();
}

void PageVideoFiles::seek(int value)
{
    SourceInfo source;
    // Ends silently, unlike the page turns and the play button, which show a tip when there is no
    // wall.
    if (!m_state.selectedWindowSource(m_page.currentWallView(), &source))
        return;
    const VideoFileRules::Step step = VideoFileRules::seek(source, value);
    if (step.kind != VideoFileRules::Step::Json)
        return;
    m_page.sendJsonToNode(step.host, step.port, step.command);
    announceVideoStatus();
}

void PageVideoFiles::requestInfo()
{
    SourceInfo source;
    if (!m_state.selectedWindowSource(m_page.currentWallView(), &source))
        return;
    const QString url = VideoFileRules::pushedUrl(source);
    if (!url.isEmpty())
        PushStreamManager::getInstance()->requestStreamInfo(url);
}

void PageVideoFiles::takeStreamInfo(const QString &url, int status, int total, int current)
{
    // A total of at least 1 and the stcpm prefix are both needed: total 0, or a url of another
    // kind, clears the display instead of leaving the last file's values on it.
    if (total >= 1 && url.startsWith(QLatin1String("stcpm"))) {
        emit m_page.signalGetVideoSwitchData(status);
        emit m_page.signalGetVideoData(url, status, total, current);
        return;
    }
    clearStreamInfo();
}

void PageVideoFiles::clearStreamInfo()
{
    emit m_page.signalGetVideoSwitchData(0);
    emit m_page.signalGetVideoData(QString(), 0, 0, 0);
}

void PageVideoFiles::takeReturnData(const QByteArray &data)
{
    // The reply is just logged. Data that does not parse to a JSON object is dropped, and the cut
    // at 512 bytes keeps a large datagram from flooding the log.
    if (parseUntrustedJson(data).isObject())
        qDebug().noquote() << "PageWidget::onReturnData " << QString::fromUtf8(data.left(512));
}
