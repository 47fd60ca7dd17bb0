#pragma once

#include <QFrame>
#include <QString>

namespace Ui {
class BtnMenuFrame;
}
class QPushButton;

// A wall's tool menu: four grid buttons (1x1, 2x2, 3x3, 4x4 until their
// builder gives them other divisions), the audio switch with its volume,
// and the clear-windows, label, to-bottom and window-property actions.
class BtnMenuFrame : public QFrame
{
    Q_OBJECT
public:
    explicit BtnMenuFrame(QWidget *parent = nullptr);
    ~BtnMenuFrame() override;

    // Gives grid button `index` (0 to 3) a division and its name as caption.
    void setGridButton(int index, int row, int col, const QString &name);
    QPushButton *gridButton(int index) const;
    bool audioOn() const;
    int volume() const;

signals:
    void signalGridSetting(int index, int row, int col, QString name);
    void siganAudioSwitch(bool state, int val);
    void signalAudioAdjust(int vol);
    void signalWallGridSet(int row, int col);
    void onClearWinsBtnClicked();
    void onWallOSDSetting();
    void onWinBottomBtnClicked();
    void onWinShowPropertyBenClicked();

public slots:
    void onGridSetting();
    void onGridWallSetting();
    void onAudioSwitch();
    void onVolChanged(int vol);
    void onWallChangedSetAudio(bool state, int vol);

private:
    Ui::BtnMenuFrame *ui;
};
