#pragma once

#include <QPointer>
#include <QRect>
#include <QVector>
#include <QWidget>

namespace Ui {
class ScenePreviewVirScreen;
}

// The miniature of a wall in the scene preview: the wall's screen grid, and
// the window holders placed on it, kept at their wall rectangles' scale
// whenever the miniature is resized.
class ScenePreviewVirScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ScenePreviewVirScreen(QWidget *parent = nullptr);
    ~ScenePreviewVirScreen() override;

    void setGrid(int rows, int cols);
    void setWallSize(int width, int height);
    // `rect` in wall coordinates.
    void addWindow(QWidget *widget, const QRect &rect);

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    QSize wallSize() const { return QSize(m_wallWidth, m_wallHeight); }
    int windowCount() const { return m_windows.size(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct WindowRecord
    {
        QRect rect;
        // Holders are deleted when the preview hides; their records stay.
        QPointer<QWidget> widget;
    };

    int m_rows = 0;
    int m_cols = 0;
    int m_wallWidth = 0;
    int m_wallHeight = 0;
    QVector<WindowRecord> m_windows;
    Ui::ScenePreviewVirScreen *ui;
};
