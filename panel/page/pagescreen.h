#pragma once

#include <QObject>
#include <QRect>

// The screen area pages fill: the primary screen's available geometry, or a
// geometry set in its place (tests; the offscreen platform has one fixed
// 800 x 600 screen). Relays every change to the pages.
class PageScreen : public QObject
{
    Q_OBJECT
public:
    static PageScreen *instance();

    QRect availableGeometry() const;
    // A fixed geometry in place of the screen's (an empty rectangle: the
    // screen's own again); a change is announced like a change of the screen.
    void setAvailableGeometry(const QRect &rect);

signals:
    void signalAvailableGeometryChanged(const QRect &rect);

private:
    PageScreen();
    void slotScreenGeometryChanged(const QRect &rect);

    QRect m_fixed;
};
