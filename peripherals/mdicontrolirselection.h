#pragma once

#include <QDialog>
#include <QVector>

namespace Ui {
class MdiControlIRSelection;
}

// The choice of one infrared output of a central-control box before a code is
// fired: each port p is listed as "IR_" p + 1 and carries p.
class MdiControlIRSelection : public QDialog
{
    Q_OBJECT
public:
    explicit MdiControlIRSelection(QWidget *parent = nullptr);
    ~MdiControlIRSelection() override;

    // Lists the ports in order; the first is the current one.
    void setPortList(const QVector<int> &ports);
    // The current entry's port; -1 when the list is empty.
    int currentPort() const;

public slots:
    void onApplay();

private:
    Ui::MdiControlIRSelection *ui;
};
