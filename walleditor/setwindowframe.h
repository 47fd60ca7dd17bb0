#pragma once

#include <QFrame>

namespace Ui {
class SetWindowFrame;
}

// The pop-up in which the operator types a window's place and size on a
// splicing wall, to add a window there or to move the selected one. It
// covers the page that opens it, nearly invisible around its panel; a press
// beside the panel closes it. It only checks the numbers and reports them.
class SetWindowFrame : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kMinSide = 64;

    explicit SetWindowFrame(QWidget *parent = nullptr);
    ~SetWindowFrame() override;

    void setWindowId(int id);

    // The selected window's rectangle, as its wall reports it; shown when
    // the frame is switched to modifying.
    int m_winLeft = 0;
    int m_winTop = 0;
    int m_winWidth = 1920;
    int m_winHeight = 1080;

signals:
    // (type, left, top, width, height): type 0 adds a window, 1 changes the
    // selected one.
    void signalAddWindow(int type, int left, int top, int width, int height);
    void signalExit();

public slots:
    void onCurrentIndexChanged(int index);
    void onSubmitClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showRect(int left, int top, int width, int height);

    Ui::SetWindowFrame *ui;
    int m_winId = 0;
};
