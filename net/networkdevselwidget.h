#pragma once

#include <QWidget>

class QComboBox;

namespace Ui {
class NetWorkDevSelWidget;
}

// Lets the operator choose the local interface address through which the
// device channels work; the choice is kept in selectedNicIp and in
// GlobalData's local communication address for the rest of the run.
class NetWorkDevSelWidget : public QWidget
{
    Q_OBJECT
public:
    explicit NetWorkDevSelWidget(QWidget *parent = nullptr);
    ~NetWorkDevSelWidget() override;

    QComboBox *comboBox() const;

signals:
    void signalCurrentIndexChanged();
    void signalBtnClicked();

public slots:
    void onCurrentIndexChanged(int index);

private:
    Ui::NetWorkDevSelWidget *ui;
};
