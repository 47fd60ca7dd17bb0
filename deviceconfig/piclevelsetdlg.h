#pragma once

#include <memory>

#include <QDialog>
#include <QString>

class PicLevelController;
class QSlider;

namespace Ui {
class PicLevelSetDlg;
}

// The modal dialog of one encoder's picture quality: a slider of three steps
// "低", "中", "高", placed from the encoder's reply; moving it sends the level.
class PicLevelSetDlg : public QDialog
{
    Q_OBJECT
public:
    explicit PicLevelSetDlg(QWidget *parent = nullptr);
    explicit PicLevelSetDlg(const QString &ip, QWidget *parent = nullptr);
    ~PicLevelSetDlg() override;

    // Titles the window and asks the encoder (TCP 8815) for its attributes.
    void setIp(const QString &ip);
    QSlider *slider() const;
    PicLevelController *controller() const { return m_controller; }

public slots:
    void onPicLevelChange(int level);

private slots:
    void slotLevelPlaced(int level);

private:
    std::unique_ptr<Ui::PicLevelSetDlg> ui;
    PicLevelController *m_controller;
};
