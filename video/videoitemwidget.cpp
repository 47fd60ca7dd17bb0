/*
 * Joins a video widget, a caption bar over it and one shared stream. An address is first decided
 * by VideoAddress; only an accepted one is subscribed with the manager, with the video widget as
 * the receiver. The address used is remembered, and leaving goes by that copy, so the two calls
 * stay paired even if the address is changed between them.
 */
#include "video/videoitemwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QSpacerItem>

#include "video/videoclientmanager.h"
#include "video/winvideowidget.h"

VideoItemWidget::VideoItemWidget(QWidget *parent) : QWidget(parent)
{
    m_video = new WinVideoWidget(this);
    // Matters only to raw pictures given to setYuvData; pictures of a stream bring their own size.
    m_video->setFrameSize(256, 144);
    m_video->setGeometry(0, 0, 160, 90);
    connect(m_video, &WinVideoWidget::nosignal, this, &VideoItemWidget::showNosignal);

    // Created after the video widget, so it is stacked above this sibling and stays visible over
    // the picture.
    m_titleWidget = new QWidget(this);
    m_titleWidget->setObjectName(QStringLiteral("titleWidget"));
    m_titleWidget->setFixedHeight(kTitleHeight);
    // Readable over any picture, and over the black of no picture.
    m_titleWidget->setAttribute(Qt::WA_StyledBackground);
    m_titleWidget->setStyleSheet(QStringLiteral("#titleWidget { background-color: rgba(0, 0, 0, 140); }"
                                                "#wintitle { color: #ffffff; }"));
    auto *layout = new QHBoxLayout(m_titleWidget);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_titleLabel = new QLabel(m_titleWidget);
    m_titleLabel->setObjectName(QStringLiteral("wintitle"));
    // Addresses and titles come from page files and outside controllers.
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    // This spacer and the one after the label expand equally and keep the caption centred.
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(m_titleLabel);
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_titleWidget->setGeometry(0, 0, width(), kTitleHeight);
}

VideoItemWidget::~VideoItemWidget()
{
    // The video widget is deleted later, by the base class destructor, and must not call a slot of
    // this class by then.
    disconnect(m_video, &WinVideoWidget::nosignal, this, &VideoItemWidget::showNosignal);
    unsubscribe();
}

void VideoItemWidget::setUrl(const QString &url)
{
    // A running subscription is not touched: the new address counts from the next subscribe().
    m_address = VideoAddress::decide(url);
    if (m_title.isEmpty())
        m_titleLabel->setText(url);
}

void VideoItemWidget::setTitle(const QString &title)
{
    // An empty title is stored too: the caption stays for now, but the next setUrl shows the
    // address again.
    m_title = title;
    if (!title.isEmpty())
        m_titleLabel->setText(title);
}

QString VideoItemWidget::caption() const
{
    return m_titleLabel->text();
}

void VideoItemWidget::startPreview()
{
    subscribe();
    // Also reached when the stream was subscribed before, so a repeated call clears the picture
    // and restarts the no-signal time-out.
    if (m_subscribed)
        m_video->resetSignalState();
}

void VideoItemWidget::changeUrl(const QString &url)
{
    // Leaving comes first because subscribe() does nothing while m_subscribed is set. If the new
    // address is refused, the window ends up without a stream.
    unsubscribe();
    m_address = VideoAddress::decide(url);
    subscribe();
}

void VideoItemWidget::subscribe()
{
    if (!m_preview || !m_address.accepted() || m_subscribed)
        return;
    VideoClientManager::getInstance()->subscribe(m_video, m_address.host, m_address.id, VideoAddress::kSourceType,
                                                 m_address.url, kStream, 0);
    m_subscribedAddress = m_address;
    m_subscribed = true;
}

void VideoItemWidget::unsubscribe()
{
    // Returning here also keeps a window that never subscribed from creating the manager in its
    // destructor.
    if (!m_subscribed)
        return;
    VideoClientManager::getInstance()->unsubscribe(m_video, m_subscribedAddress.host, m_subscribedAddress.id,
                                                   VideoAddress::kSourceType, kStream, 0);
    m_subscribed = false;
    m_subscribedAddress = VideoAddress();
}

void VideoItemWidget::showNosignal(bool)
{
}

void VideoItemWidget::onShowVideo()
{
    m_video->show();
}

void VideoItemWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_video->setGeometry(rect());
    m_titleWidget->setGeometry(0, 0, width(), kTitleHeight);
}
