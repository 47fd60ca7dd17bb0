#pragma once

#include <QFrame>
#include <QString>

namespace Ui {
class GridSettingFrame;
}

// A form that names a rows x columns division for the grid slot `index` of
// its page; sends it only when the name is given and both counts are at
// least 1.
class GridSettingFrame : public QFrame
{
    Q_OBJECT
public:
    explicit GridSettingFrame(QWidget *parent = nullptr);
    ~GridSettingFrame() override;

    void setIndex(int index) { m_index = index; }
    int index() const { return m_index; }

signals:
    void signalSetGrid(int index, QString name, int row, int col);
    void signalExit();

public slots:
    void onSubmitBtnClicked();

private:
    Ui::GridSettingFrame *ui;
    int m_index = 0;
};
