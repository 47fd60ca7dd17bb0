#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "deviceconfig/deviceparamcodec.h"

class DevInfoController;
class MyComboBox;
class MySlider;
class MySpinBox;
class QComboBox;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class ReplyWaitLabel;
struct DevInfoReply;
struct StreamServerInfo;

namespace Ui {
class DevInfoWidget;
}

// The parameter panel of the device configuration window: the clicked
// device as a two-column table of captions and values. After the basic and
// information rows come the sections of the device's kind and model, whose
// editors send their command at once through the panel's controller, and
// whose values the device's answers fill.
class DevInfoWidget : public QWidget
{
    Q_OBJECT
public:
    // The sections; each has the row of its header (or first row), -1 when
    // the device shown has no such section.
    enum Section {
        DhcpSection,
        StreamServerSection,
        InputSection,
        VencSection,
        SendCtrlSection,
        AudioInSection,
        OutputSection,
        HdmiModeSection,
        PictureSection,
        AudioOutSection,
        DecodeSection,
        RotateSection,
        PeripheralSection,
        OtherSection,
        SectionCount
    };

    // The property of every editor that names its cell (DevInfoComboBoxData).
    static constexpr const char *kEditorDataProperty = "DevInfoComboBoxData";

    explicit DevInfoWidget(QWidget *parent = nullptr);
    ~DevInfoWidget() override;

    // The basic rows; nothing when ip is the device shown already.
    void showBaseInfo(const QString &ip, const QString &model, const QString &name, const QString &software,
                      const QString &extra, const QString &board);
    // The information rows and the sections after them, then the queries;
    // nothing when ip is the device shown already.
    void showDevParams(const QString &ip, const QString &mask, const QString &gateway, const QString &mac,
                       int devType, int devModel, int online);
    // No device shown; the next device is built anew.
    void clearDevice();

    QString currentIp() const { return m_curIp; }
    int currentDevType() const { return m_devType; }
    int currentDevModel() const { return m_devModel; }
    QTableWidget *table() const;
    // The line that tells whether the device shown has answered.
    ReplyWaitLabel *replyStatus() const { return m_replyStatus; }
    DevInfoController *controller() const { return m_controller; }
    int sectionRow(Section section) const { return m_sectionRows[section]; }
    bool customResolution() const { return m_customResolution != 0; }

    // Appends a row: the caption, and the value or (when empty) a bold
    // section header spanning both columns. Returns the row.
    int addTextRow(const QString &caption, const QString &value, bool editable = false);

    // Model groups that decide rows and lists.
    static bool isHdmiOutputModel(int model);
    static QStringList outputResolutions(int model);   // decoder and codec output
    static QStringList loopOutResolutions(int model);  // encoder loop-out
    static QStringList vencResolutions(int channel);
    // The bitrate entries for a pixel count, and the class default.
    static QStringList bitrates(qint64 pixels, QString *classDefault);

public slots:
    void onColorSelected(QColor clr);
    void onReturnData(QByteArray ba);
    void onCellChanged(int row, int col);
    void onComboBoxChanged(int index);
    void onSpinBoxChanged(int value);
    void onSliderValChane();
    void onSliderValChane(int value);
    void onBtnClicked();
    void onColorBtnClicked();
    void onDoubleClicked(QTableWidgetItem *item);
    void onSetResult(bool ok);

private:
    void clearTable();
    void connectCellChanged(bool on);
    void resetSections();
    // Section rows after the information rows, by device kind and model.
    void appendParameterSections();
    void appendCommonRows();
    void appendDecoderRows();
    void appendEncoderRows();
    void appendLoopOutRows();
    void appendHdmiRows(bool withOutputLevel);
    void appendPeripheralRows();

    int addComboRow(const QString &caption, const QStringList &items, int index, bool enabled);
    int addSpinRow(const QString &caption, int value, int minimum, int maximum, int step, bool enabled);
    int addSliderRow(const QString &caption, int maximum, int minimum, int value, bool enabled);
    int addColorRow(const QString &caption, const QString &color, bool enabled);
    int addButtonRow(const QString &caption, const QString &text, bool enabled);
    // A section heading spans both columns; any other caption widens the
    // caption column to its text (a translation may be longer than the
    // Chinese), up to kMaxCaptionWidth.
    int appendCaptionRow(const QString &caption, bool section = false);
    void setEditorData(QWidget *editor, int row);
    static void makeReadOnly(QWidget *editor);
    static void setColorButton(QPushButton *button, const QString &color);

    // The editor of a section's row (section index plus offset); null when
    // the section is absent or the row holds no such editor.
    int rowOf(Section section, int offset) const;
    QTableWidgetItem *valueItem(Section section, int offset) const;
    MyComboBox *comboAt(Section section, int offset) const;
    MySpinBox *spinAt(Section section, int offset) const;
    MySlider *sliderAt(Section section, int offset) const;
    QPushButton *colorButtonAt(Section section, int offset) const;
    int senderRow() const;
    bool isRow(int row, Section section, int offset) const;

    bool isEncoderType() const { return m_devType == 1 || m_devType == 3; }
    bool isDecoderType() const { return m_devType == 2 || m_devType == 3; }
    bool isKnownType() const { return m_devType >= 1 && m_devType <= 3; }
    bool isModel48or55() const { return m_devModel == 48 || m_devModel == 55; }

    // A device value to a selector: the entry at `index` when it has one;
    // otherwise no entry is current and `deviceValue` is what commands built
    // from the selector carry, so a value the list lacks goes back unchanged.
    static void setIndexFromDevice(QComboBox *combo, int index, quint32 deviceValue);
    static quint32 indexToSend(const QComboBox *combo);
    // Makes `text` current, appending it when the selector lacks it.
    static void setTextAppending(QComboBox *combo, const QString &text);

    void queue(const QByteArray &message);
    void sendAudioSelect();
    void sendTemperature();
    void sendVencAttr();
    void applyVencAttr(const DeviceParamCodec::VencAttr &attr);
    void fillVencResolutions(int channel);
    void checkVencResolution();
    // The bitrate list from the encoder resolution (or, when it has no
    // size, the input resolution; only the input with inputOnly).
    void rebuildBitrates(bool inputOnly, bool selectDefault);
    void onHdmiModeChanged(int index);
    void onColorSpaceChanged(int index);
    void setHdmiOutMode(int mode, int colorSpace, int colorLimit);
    void setBackColor(int rgb);
    void setStreamServerInfo(const StreamServerInfo &info);
    void applyReply(const DevInfoReply &reply);
    void applyAudioSelect(const DeviceParamCodec::AudioSelect &audio);
    void applyProperty(const DevInfoReply &reply);
    QString inputResolutionText() const;

    static constexpr int kTextRowHeight = 20;
    static constexpr int kCaptionWidth = 150;
    static constexpr int kMaxCaptionWidth = 260;

    Ui::DevInfoWidget *ui;
    DevInfoController *m_controller;
    ReplyWaitLabel *m_replyStatus = nullptr;
    QString m_curIp;
    int m_devType = 0;
    int m_devModel = 0;
    int m_customResolution = 0;
    int m_sectionRows[SectionCount];
    bool m_cellChangedConnected = false;
};
