#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;
class Screen;

// Draws the canvas beneath its windows: the background picture, the grid,
// the margins, the node seams, and each node's address with its online or
// offline mark (hidden where a window lies over it). Owned by the canvas.
// GUI thread.
class ScreenPainter
{
public:
    explicit ScreenPainter(Screen &screen);

    // After the application's pictures are registered.
    void loadIcons();

    void paint(QPainter &painter) const;
    // Whether a shown window lies over the rectangle.
    bool isUnderWindow(const QRect &r) const;

private:
    const Screen &m_screen;
    QPixmap m_onlineIcon;
    QPixmap m_offlineIcon;
    QString m_gridColor = QStringLiteral("#c4c4c4");
    int m_fontSize;
    int m_fontBold = 0;
};
