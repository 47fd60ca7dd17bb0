#pragma once

#include <QWidget>

namespace Ui {
class DialogBGWidget;
}

// An empty designer-form panel used as a dialog background.
class DialogBGWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DialogBGWidget(QWidget *parent = nullptr);
    ~DialogBGWidget() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::DialogBGWidget *ui;
};
