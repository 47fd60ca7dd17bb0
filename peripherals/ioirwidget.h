#pragma once

#include <QWidget>

class QButtonGroup;

namespace Ui {
class IOIRWidget;
}

// A device pin pair that works as IO or as IR: the input side shows what the
// device reports, the output side takes the operator's choice of type and
// level. In the type setters 3 stands for IO, any other value for IR. The
// setters emit nothing; only clicks do.
class IOIRWidget : public QWidget
{
    Q_OBJECT
public:
    explicit IOIRWidget(QWidget *parent = nullptr);
    ~IOIRWidget() override;

    // 0 when "IO-IN" is ticked, otherwise 1.
    int getIOInType() const;
    // 0 when "IO-OUT" is ticked, otherwise 1.
    int getIOOutType() const;
    // 0 when the output "低" is ticked, otherwise 1.
    int getIOOutVal() const;

    void setIOInType(int mode);
    void setIOInVal(int value);
    // IO enables the output levels, IR disables them.
    void setIOOutType(int mode);
    void setIOOutVal(int value);

signals:
    void signalIOInTypeSel(int type);
    void signalIOOutTypeSel(int type);
    // 0 for "高", 1 for "低": the button id, the opposite sense to getIOOutVal.
    void signalIOOutValSel(int id);

public slots:
    void onIOInTypeSel(int id);
    void onIOOutTypeSel(int id);
    void onIOOutDirectionSel(int id);

private:
    void setOutLevelsEnabled(bool enabled);

    Ui::IOIRWidget *ui;
    QButtonGroup *m_inTypeGroup;
    QButtonGroup *m_inLevelGroup;
    QButtonGroup *m_outTypeGroup;
    QButtonGroup *m_outLevelGroup;
};
