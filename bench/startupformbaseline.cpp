// The second yardstick of bench_startup, reported beside its check: a bare
// Qt Widgets program that shows the device configuration window's own forms
// (the same .ui files, built by uic) in the program's caption font, and does
// nothing else: no settings, no database, no log, no style of its own. It
// reports its first painted frame as the other bare program does.
#include <QApplication>
#include <QFont>
#include <QWidget>

#include "firstpaintreporter.h"
#include "ui_deviceparamsettingwidget.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The program's application font at its default size.
    QFont font;
    font.setPixelSize(12);
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Microsoft YaHei")});
    font.setStyleHint(QFont::SansSerif);
    QGuiApplication::setFont(font);
    QWidget window;
    Ui::DeviceParamSettingWidget form;
    form.setupUi(&window);
    new FirstPaintReporter(&window);
    window.showNormal();
    return app.exec();
}
