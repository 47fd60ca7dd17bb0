#pragma once

#include <functional>

#include <QTimer>
#include <QWidget>

class QLabel;
class QToolButton;

// A tab bar's corner that shows whether the machine is on a network (an
// interface that is up and running with an IPv4 address other than the
// loopback one), checked on a timer, with an upload and a download button.
class TabWidgetCorner : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 3000;

    explicit TabWidgetCorner(QWidget *parent = nullptr);
    ~TabWidgetCorner() override;

    // Replaces the look at the interfaces (tests); takes effect at the next tick.
    void setOnlineProbe(std::function<bool()> probe) { m_probe = std::move(probe); }
    static bool machineOnline();

    bool isOnline() const { return m_online; }
    // The picture shown now (":/Resources/img/connected.png" or
    // ":/Resources/img/disconnected.png"); empty before the first tick.
    QString picture() const { return m_picture; }
    QLabel *statusLabel() const { return m_status; }
    QTimer *timer() { return &m_timer; }

signals:
    void onUploadBtnClicked();
    void onDownloadBtnClicked();

public slots:
    void onTimeout();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QLabel *m_status = nullptr;
    QToolButton *m_upload = nullptr;
    QToolButton *m_download = nullptr;
    QTimer m_timer;
    std::function<bool()> m_probe;
    bool m_online = false;
    bool m_shown = false;
    QString m_picture;
};
