#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

class IrLearnController;

namespace Ui {
class IRLeanWidget;
}

// The learning panel beside the peripheral settings: shows every report the
// device sends as raw hexadecimal text, one after another. Stores nothing.
class IRLeanWidget : public QWidget
{
    Q_OBJECT
public:
    explicit IRLeanWidget(QWidget *parent = nullptr);
    ~IRLeanWidget() override;

    void setDevInfo(const QString &ip, int port);
    QString text() const;

    // Two upper-case digits and one blank per byte, the last blank kept.
    static QString toHexString(const QByteArray &bytes);

    IrLearnController *controller() const { return m_controller; }

public slots:
    void startLearn();
    void endLearn();
    void onClearContent();
    void tcpReadData(const QByteArray &report);
    void tcpConnect();
    void tcpDisConnect();

private:
    Ui::IRLeanWidget *ui;
    IrLearnController *m_controller;
};
