/*
 * Turns a click on the typed-layout button or on a preset button into signalGridModeSetting,
 * reading a preset back from the button that setPresets attached it to.
 */
#include "walleditor/allgridsettingframe.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "app/utf8text.h"
#include "ui_allgridsettingframe.h"

AllGridSettingFrame::AllGridSettingFrame(QWidget *parent) : QFrame(parent), ui(new Ui::AllGridSettingFrame)
{
    ui->setupUi(this);
    connect(ui->userGridButton, &QPushButton::clicked, this, &AllGridSettingFrame::onSetUserGrid);
    connect(ui->exitButton, &QPushButton::clicked, this, &AllGridSettingFrame::signalExit);
}

AllGridSettingFrame::~AllGridSettingFrame()
{
    delete ui;
}

void AllGridSettingFrame::setPresets(const QVector<GridPresetUserData> &presets)
{
    // findChildren returns its own list, so deleting the buttons does not disturb the loop;
    // calling setPresets again thus replaces the old set.
    for (QPushButton *old : ui->presetArea->findChildren<QPushButton *>())
        delete old;
    for (int i = 0; i < presets.size(); ++i) {
        auto *button = new QPushButton(fieldText(presets.at(i).grid.name), ui->presetArea);
        button->setMinimumSize(80, 30);
        GridPresetUserData::attach(button, presets.at(i));
        connect(button, &QPushButton::clicked, this, &AllGridSettingFrame::onSubmitClicked);
        // Index 5 lands in row 1, column 1.
        ui->presetLayout->addWidget(button, i / 4, i % 4);
    }
}

void AllGridSettingFrame::onSetUserGrid()
{
    GridSettingData grid;
    grid.grid_standard = 1;
    grid.grid_mode = 0;
    grid.grid_row = ui->rowEdit->text().toInt();
    grid.grid_col = ui->colEdit->text().toInt();
    grid.grid_tw = 1920;
    grid.grid_th = 1080;
    // Both lists go out empty, so the receiver gets only the rows, columns and space to divide by;
    // they are named variables because the signal takes non-const references.
    QVector<QRect> rects;
    QVector<MarkInfo> marks;
    emit signalGridModeSetting(grid, rects, marks);
}

void AllGridSettingFrame::onSubmitClicked()
{
    GridPresetUserData preset;
    if (!GridPresetUserData::of(sender(), &preset))
        return;
    QVector<MarkInfo> marks;
    emit signalGridModeSetting(preset.grid, preset.rects, marks);
}
