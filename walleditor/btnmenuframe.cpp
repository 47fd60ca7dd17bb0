/*
 * Keeps each grid button's division on the button itself and relays the menu's clicks as signals.
 * setGridButton stores rows, columns and name; onGridSetting reads them back from the button that
 * was clicked, so a changed division needs no new connection. Audio goes both ways: a click or
 * slider move is sent out with the current values, while onWallChangedSetAudio shows a wall's
 * state with the controls' signals blocked.
 */
#include "walleditor/btnmenuframe.h"

#include <QDebug>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "ui_btnmenuframe.h"
#include "walleditor/gridbuttonuserdata.h"
#include "wallnodes/audiobtn.h"

BtnMenuFrame::BtnMenuFrame(QWidget *parent) : QFrame(parent), ui(new Ui::BtnMenuFrame)
{
    ui->setupUi(this);
    ui->audioButton->setStatus(false);
    for (int i = 0; i < 4; ++i) {
        // Both %1 take the same number, so i = 2 gives 3 rows, 3 columns and the caption 3x3.
        setGridButton(i, i + 1, i + 1, QStringLiteral("%1x%1").arg(i + 1));
        connect(gridButton(i), &QPushButton::clicked, this, &BtnMenuFrame::onGridSetting);
    }
    // Slots run in the order they were connected: _ChangeStyle has to come first, so that
    // onAudioSwitch reads the button's state after it has run.
    connect(ui->audioButton, &QPushButton::clicked, ui->audioButton, &AudioBtn::_ChangeStyle);
    connect(ui->audioButton, &QPushButton::clicked, this, &BtnMenuFrame::onAudioSwitch);
    connect(ui->volumeSlider, &QSlider::valueChanged, this, &BtnMenuFrame::onVolChanged);
    connect(ui->clearWinsButton, &QPushButton::clicked, this, &BtnMenuFrame::onClearWinsBtnClicked);
    connect(ui->osdButton, &QPushButton::clicked, this, &BtnMenuFrame::onWallOSDSetting);
    connect(ui->bottomButton, &QPushButton::clicked, this, &BtnMenuFrame::onWinBottomBtnClicked);
    connect(ui->propertyButton, &QPushButton::clicked, this, &BtnMenuFrame::onWinShowPropertyBenClicked);
}

BtnMenuFrame::~BtnMenuFrame()
{
    delete ui;
}

QPushButton *BtnMenuFrame::gridButton(int index) const
{
    switch (index) {
    case 0: return ui->gridButton1;
    case 1: return ui->gridButton2;
    case 2: return ui->gridButton3;
    case 3: return ui->gridButton4;
    default: return nullptr;
    }
}

void BtnMenuFrame::setGridButton(int index, int row, int col, const QString &name)
{
    QPushButton *button = gridButton(index);
    if (!button)
        return;
    GridButtonUserData data;
    data.row = row;
    data.col = col;
    data.name = name;
    GridButtonUserData::attach(button, data);
    button->setText(name);
}

bool BtnMenuFrame::audioOn() const
{
    return ui->audioButton->isAudioOn();
}

int BtnMenuFrame::volume() const
{
    return ui->volumeSlider->value();
}

void BtnMenuFrame::onGridSetting()
{
    QObject *from = sender();
    int index = 0;
    // index stays 0 for a sender that is none of the four; the division comes from the sender's
    // own data, not from index.
    for (int i = 0; i < 4; ++i) {
        if (from == gridButton(i))
            index = i;
    }
    GridButtonUserData data;
    if (!GridButtonUserData::of(from, &data))
        return;
    emit signalGridSetting(index, data.row, data.col, data.name);
}

void BtnMenuFrame::onGridWallSetting()
{
    GridButtonUserData data;
    if (!qobject_cast<QPushButton *>(sender()) || !GridButtonUserData::of(sender(), &data))
        return;
    emit signalWallGridSet(data.row, data.col);
}

void BtnMenuFrame::onAudioSwitch()
{
    qDebug() << "---audio vol:" << ui->volumeSlider->value();
    emit siganAudioSwitch(ui->audioButton->isAudioOn(), ui->volumeSlider->value());
}

void BtnMenuFrame::onVolChanged(int vol)
{
    Q_UNUSED(vol)
    emit signalAudioAdjust(ui->volumeSlider->value());
}

void BtnMenuFrame::onWallChangedSetAudio(bool state, int vol)
{
    // Both blockers last to the end of the function; without them setValue would fire valueChanged
    // and send the wall's volume back out as if the operator had moved the slider.
    const QSignalBlocker blockSwitch(ui->audioButton);
    const QSignalBlocker blockSlider(ui->volumeSlider);
    ui->audioButton->setStatus(state);
    ui->volumeSlider->setValue(vol);
}
