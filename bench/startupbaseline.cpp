// The yardstick of bench_startup: a bare Qt Widgets program whose one window
// shows the same Chinese caption as the device configuration window and a
// table with the same column headers. It reports its first painted frame the
// way the program's start-up hook does ("first window shown" on standard
// output) and then runs until it is ended.
#include <cstdio>

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "firstpaintreporter.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("修改设备网络参数"));
    window.resize(1400, 820);
    auto *layout = new QVBoxLayout(&window);
    auto *table = new QTableWidget(0, 13, &window);
    table->setHorizontalHeaderLabels({QStringLiteral("全选"), QStringLiteral("序号"), QStringLiteral("设备ID"),
                                      QStringLiteral("设备类型"), QStringLiteral("设备名称"),
                                      QStringLiteral("IP地址"), QStringLiteral("子网掩码"), QStringLiteral("网关"),
                                      QStringLiteral("MAC地址"), QStringLiteral("设备型号"),
                                      QStringLiteral("软件信息"), QStringLiteral("主板信息"),
                                      QStringLiteral("网口速度")});
    table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table);
    new FirstPaintReporter(&window);
    window.showNormal();
    return app.exec();
}
