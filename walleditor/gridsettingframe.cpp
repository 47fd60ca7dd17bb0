/*
 * Turns the three text fields of the form into one checked signal; incomplete or unusable input
 * sends nothing and leaves the form as it is.
 */
#include "walleditor/gridsettingframe.h"

#include <QLineEdit>
#include <QPushButton>

#include "ui_gridsettingframe.h"

GridSettingFrame::GridSettingFrame(QWidget *parent) : QFrame(parent), ui(new Ui::GridSettingFrame)
{
    ui->setupUi(this);
    connect(ui->submitButton, &QPushButton::clicked, this, &GridSettingFrame::onSubmitBtnClicked);
    connect(ui->exitButton, &QPushButton::clicked, this, &GridSettingFrame::signalExit);
}

GridSettingFrame::~GridSettingFrame()
{
    delete ui;
}

void GridSettingFrame::onSubmitBtnClicked()
{
    const QString name = ui->nameEdit->text();
    const QString rowText = ui->rowEdit->text();
    const QString colText = ui->colEdit->text();
    if (name.isEmpty() || rowText.isEmpty() || colText.isEmpty())
        return;
    // toInt gives 0 for text that is no number, so "abc" falls to the same check as 0 or -2.
    const int row = rowText.toInt();
    const int col = colText.toInt();
    if (row < 1 || col < 1)
        return;
    emit signalSetGrid(m_index, name, row, col);
}
