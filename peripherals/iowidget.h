#pragma once

#include <QWidget>

class QButtonGroup;

namespace Ui {
class IOWidget;
}

// One IO pin of a device: its direction and, for an output, its level. Holds
// no device data; the hosting dialog fills it through the setters and reads it
// back when it applies. The setters emit nothing; only clicks do.
class IOWidget : public QWidget
{
    Q_OBJECT
public:
    explicit IOWidget(QWidget *parent = nullptr);
    ~IOWidget() override;

    void setTitle(const QString &title);
    QString title() const;

    // 1 when "输入" is ticked, otherwise 0.
    int getIODir() const;
    // 0 when "低" is ticked, otherwise 1 (also when nothing is ticked).
    int getIOVal() const;
    // 1 ticks "输入" and disables the levels; anything else ticks "输出".
    void setIODir(int dir);
    // Nonzero ticks "高", 0 ticks "低".
    void setIOVal(int value);

signals:
    void signalIODirSel(int dir);
    // The operator chose a level: 1 high, 0 low.
    void signalIOValSel(int level);

public slots:
    void onIODirectionSel(int id);

private:
    void setLevelsEnabled(bool enabled);

    Ui::IOWidget *ui;
    QButtonGroup *m_dirGroup;
    QButtonGroup *m_levelGroup;
};
