#pragma once

#include <QListWidget>

// The list that holds the scene thumbnails of a scene list. Resizing it does
// not lay its items out again: the scene list sizes them itself.
class MySceneListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit MySceneListWidget(QWidget *parent = nullptr);
    ~MySceneListWidget() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
