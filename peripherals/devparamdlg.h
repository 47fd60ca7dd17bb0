#pragma once

#include <QDialog>
#include <QString>

class DevParamWidget;
class IRLeanWidget;

namespace Ui {
class DevParamDlg;
}

// The peripheral settings of one device (models 48 and 49): the settings
// panel on the left, the infrared learning panel on the right when opened.
class DevParamDlg : public QDialog
{
    Q_OBJECT
public:
    // How much wider the dialog gets while the learning panel shows.
    static constexpr int kLearnPanelWidth = 500;

    explicit DevParamDlg(QWidget *parent = nullptr);
    ~DevParamDlg() override;

    // Hands the address to the panel, which queries the device at once.
    void setIp(const QString &ip);

    DevParamWidget *paramWidget() const;
    IRLeanWidget *learnWidget() const;

public slots:
    void showIRLearnWidget(const QString &ip, int port);

private:
    Ui::DevParamDlg *ui;
};
