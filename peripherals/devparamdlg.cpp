/*
 * Hosts the settings panel and toggles the infrared learning panel beside it, resizing and
 * centring the dialog each time.
 */
#include "peripherals/devparamdlg.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

#include "peripherals/devparamwidget.h"
#include "peripherals/irleanwidget.h"

#include "ui_devparamdlg.h"

DevParamDlg::DevParamDlg(QWidget *parent) : QDialog(parent), ui(new Ui::DevParamDlg)
{
    ui->setupUi(this);
    setWindowTitle(tr("外设控制设置"));
    ui->widget_2->hide();
    connect(ui->widget, &DevParamWidget::siganlIRLearn, this, &DevParamDlg::showIRLearnWidget);
}

DevParamDlg::~DevParamDlg()
{
    delete ui;
}

void DevParamDlg::setIp(const QString &ip)
{
    ui->widget->setIp(ip);
}

DevParamWidget *DevParamDlg::paramWidget() const
{
    return ui->widget;
}

IRLeanWidget *DevParamDlg::learnWidget() const
{
    return ui->widget_2;
}

void DevParamDlg::showIRLearnWidget(const QString &ip, int port)
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
    // isHidden() reads the panel's own state, so the toggle works even while the dialog itself is
    // not on screen.
    const bool show = ui->widget_2->isHidden();
    // Opening from a width of 900 gives 1400, which on a 1920 wide screen puts the left edge at
    // 260.
    const int w = width() + (show ? kLearnPanelWidth : -kLearnPanelWidth);
    const int h = height();
    // The panel's visibility changes first so that the layout allows the new size.
    if (show) {
        ui->widget_2->setDevInfo(ip, port);
        ui->widget_2->show();
    } else {
        ui->widget_2->hide();
        ui->widget_2->endLearn();
    }
    // Recomputes the size limits at once; otherwise resize() could still be held to those of the
    // former layout.
    layout()->activate();
    move((desktop.width() - w) / 2, (desktop.height() - h) / 2);
    resize(w, h);
}
