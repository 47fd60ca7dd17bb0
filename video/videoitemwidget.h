#pragma once

#include <QString>
#include <QWidget>

#include "video/videoaddress.h"

class QLabel;
class WinVideoWidget;

// A live video window of a page: one RTSP or RTMP stream filling the widget,
// with a 30-pixel caption bar over its top edge. The stream is shared through
// VideoClientManager with every other window of the same address. An address
// that is not accepted (VideoAddress) opens nothing; the caption then shows
// the address, as plain text, unless a title is set.
class VideoItemWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTitleHeight = 30;
    static constexpr int kStream = 1;

    explicit VideoItemWidget(QWidget *parent = nullptr);
    ~VideoItemWidget() override;

    // Stores the address and decides the stream; while no title is set the
    // caption shows the address.
    void setUrl(const QString &url);
    // A non-empty title replaces the caption; an empty one leaves it.
    void setTitle(const QString &title);
    // Subscribes the stream when previewing and the address was accepted.
    void startPreview();
    // Leaves the running stream and subscribes the new address's; the
    // caption is not changed.
    void changeUrl(const QString &url);

    QString url() const { return m_address.url; }
    QString streamId() const { return m_address.id; }
    QString host() const { return m_address.host; }
    QString title() const { return m_title; }
    QString caption() const;
    bool isSubscribed() const { return m_subscribed; }
    WinVideoWidget *videoWidget() const { return m_video; }
    QWidget *titleWidget() const { return m_titleWidget; }

public slots:
    void showNosignal(bool);
    void onShowVideo();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void subscribe();
    void unsubscribe();

    VideoAddress m_address;
    QString m_title;
    bool m_preview = true;
    bool m_subscribed = false;
    // The key subscribed, kept so that leaving it never depends on what the
    // address has become since.
    VideoAddress m_subscribedAddress;
    WinVideoWidget *m_video = nullptr;
    QWidget *m_titleWidget = nullptr;
    QLabel *m_titleLabel = nullptr;
};
