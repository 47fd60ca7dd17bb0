/*
 * Drives the device panel as a user and a device would, and checks the texts in its table and the
 * exact bytes it wants to send. Most tests show a device, which builds the rows and queues its
 * queries, then empty the queue, change an editor or hand in a reply, and compare rows and queue.
 * The later tests put fake devices on loopback addresses to check the timing, the order and the
 * sender of real datagrams. Rows are found by their Chinese captions, so the interface language
 * must be the untranslated one whenever a test starts.
 */
#include <QtTest>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtEndian>
#include <QWheelEvent>

#include <cstring>
#include <memory>

#include "app/mycombobox.h"
#include "app/myslider.h"
#include "app/myspinbox.h"
#include "app/replywaitlabel.h"
#include "deviceconfig/devinfocontroller.h"
#include "deviceconfig/devinfowidget.h"
#include "tests/support/fakeparamdevice.h"
#include "db/uidata.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"

namespace {
using Words = QList<QPair<int, quint32>>;

// Reads a word back from a sent message, so that a failed comparison can name the offset and both
// numbers instead of two byte dumps.
quint32 le32(const QByteArray &b, int offset)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(b.constData() + offset));
}

// The protocol's words are little-endian whatever the host is. Calling data() detaches the array
// first, so copies that share its bytes keep their contents.
void put(QByteArray &b, int offset, quint32 v)
{
    qToLittleEndian<quint32>(v, reinterpret_cast<uchar *>(b.data() + offset));
}

// A message as the protocol lays it out: header (code, payload length) and
// the given words.
QByteArray message(quint32 code, int size, const Words &words = {})
{
    // Words not given stay zero, which is also what the expected messages rely on. The length
    // field follows the given size: 159 bytes store 139, whereas a 156-byte message shortened with
    // left(155) still claims 136. The tests use both ways to make a message one byte short.
    QByteArray b(size, '\0');
    if (size >= 20) {
        put(b, 4, code);
        put(b, 12, quint32(size - 20));
    }
    for (const auto &w : words)
        put(b, w.first, w.second);
    return b;
}

// A request with the device address as wildcard texts.
QByteArray addressed(quint32 code, int size, const Words &words = {})
{
    // The address texts are copied without their end byte; the zero fill behind them ends them.
    // The longest reach goes to byte 105 (88 + 17), so the size must be at least that. The
    // smallest request built here has 156 bytes.
    QByteArray b = message(code, size, words);
    std::memcpy(b.data() + 24, "255.255.255.255", 15);
    std::memcpy(b.data() + 88, "FF:FF:FF:FF:FF:FF", 17);
    return b;
}

// The short form without address texts: a 20-byte header and two words. For the audio command
// 0x67A2 they are the input and output choice; for 0x67BA the first is the channel.
QByteArray pair(quint32 code, quint32 a, quint32 b)
{
    return message(code, 28, {{20, a}, {24, b}});
}

// 0x679B: input size and rate, then the encoder block.
QByteArray viAttrReply(quint32 w, quint32 h, quint32 rate, const QList<quint32> &block)
{
    // The block lists codec, profile, rate control, width, height, frame rate, GOP and bitrate, in
    // that order. Eight words from 168 end at 200, which leaves the last word of the 204 bytes
    // zero. An empty block leaves them zero as well.
    Words words{{156, w}, {160, h}, {164, rate}};
    for (int i = 0; i < block.size(); ++i)
        words << qMakePair(168 + 4 * i, block.at(i));
    return message(0x679B, 204, words);
}

QByteArray vencAttrReply(quint32 channel, const QList<quint32> &block, int size = 60)
{
    // Carries the same eight values as the block in viAttrReply(), but behind a channel number and
    // starting at 24. They end at byte 56, so the usual 60 bytes hold one more word, which stays
    // zero.
    Words words{{20, channel}};
    for (int i = 0; i < block.size(); ++i)
        words << qMakePair(24 + 4 * i, block.at(i));
    return message(0x67BB, size, words);
}

QByteArray json(const char *text)
{
    return QByteArray(text);
}

// Hands the event to the widget directly, so the widget has dealt with it when the call returns
// and its value can be compared at once. A delta of 120 is one notch of a usual wheel, and a
// negative one turns it down.
void wheel(QWidget *w, int delta)
{
    const QPoint pos = w->rect().center();
    QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}
} // namespace

// Holds one panel at a time, made anew for each test function and data row, so no test inherits
// rows or queued messages from another. The helpers below find a row by caption and occurrence,
// since captions such as "分辨率:" appear up to three times in one table.
class TstDevInfoWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void frame();
    void rows();
    void typeRow_data();
    void typeRow();
    void sameDeviceBuiltOnce();

    void sections_data();
    void sections();
    void translatedCaptionsFit_data();
    void translatedCaptionsFit();
    void resolutionLists_data();
    void resolutionLists();
    void readOnlyEditors_data();
    void readOnlyEditors();
    void encoderResolutionCheck();
    void previewStreamKeepsItsSize();
    void bitrateClasses_data();
    void bitrateClasses();
    void interfaceModeDependencies();
    void editorCommands_data();
    void editorCommands();
    void applySendsEncoderAttributes_data();
    void applySendsEncoderAttributes();
    void typedNumberIsOneCommand();
    void colourChooser();
    void replies_data();
    void replies();
    void mainStreamReplyLeavesSubStream();
    void wheelChangesNothing();

    void queriesAtDevice_data();
    void queriesAtDevice();
    void repliesOnlyFromShownDevice();
    void switchingDropsQueuedMessages();
    void waitsAndSaysWhenTheDeviceIsSilent();

private:
    // The type chooses the layout: 1 an encoder, 2 a decoder, 3 a codec with both sides, and 0 is
    // laid out like a codec. The model decides which optional rows and which list entries appear.
    // Without arguments it is an encoder of model 7.
    void show(const QString &ip, int type = 1, int model = 7, const QString &modelText = "M",
              const QString &name = "N");
    QStringList captions() const;
    QStringList captionsAfterInformation() const;
    int rowOf(const QString &caption, int occurrence = 0) const;
    QWidget *cell(const QString &caption, int occurrence = 0) const;
    template <class T>
    T *editor(const QString &caption, int occurrence = 0) const
    {
        // The cell may hold the editor itself or a container around it, as with a slider and its
        // label. The result is null when the row is missing, when it holds plain text, or when its
        // editor is of another class.
        QWidget *w = cell(caption, occurrence);
        if (auto *t = qobject_cast<T *>(w))
            return t;
        return w ? w->findChild<T *>() : nullptr;
    }
    QString value(const QString &caption, int occurrence = 0) const;
    QStringList comboItems(const QString &caption, int occurrence = 0) const;
    // Only what still waits to leave. The first query to a device, the one for the stream server,
    // is sent at once and never shows up here. The rest leave one by one some 80 ms apart, so a
    // comparison belongs before anything that runs the event loop for long.
    QList<QByteArray> queued() const { return m_panel->controller()->queuedMessages(); }
    // Called after show() in tests about commands, so that the queries queued by building the rows
    // do not mix with what the test itself causes.
    void dropQueued() { m_panel->controller()->clearQueue(); }

    // Declared before the panel, so it is also destroyed after it if cleanup() has not already
    // done that.
    std::unique_ptr<RecordingNotifier> m_notifier;
    std::unique_ptr<DevInfoWidget> m_panel;
};

void TstDevInfoWidget::initTestCase()
{
    // Showing a device sends its queries, if only to an address nobody holds.
    TRIVANE_REQUIRE_NETNS();
}

void TstDevInfoWidget::init()
{
    // Qt Test calls this before each test function and each data row. The notifier is installed
    // before the panel exists, so message boxes and colour requests are recorded from the start
    // instead of waiting for a user.
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    m_panel.reset(new DevInfoWidget);
}

void TstDevInfoWidget::cleanup()
{
    // The panel goes first, while the notifier it reports to still exists.
    m_panel.reset();
    m_notifier.reset();
}

QStringList TstDevInfoWidget::captions() const
{
    // Relies on column 0 having an item in each row, headers included.
    QStringList out;
    QTableWidget *t = m_panel->table();
    for (int r = 0; r < t->rowCount(); ++r)
        out << t->item(r, 0)->text();
    return out;
}

QStringList TstDevInfoWidget::captionsAfterInformation() const
{
    // Leaves out the device information at the top, which rows() checks, and returns the captions
    // below it. The type row ends that part, but a device of type 0 may have none, and then the
    // status row is taken as the end.
    const QStringList all = captions();
    const int type = all.indexOf(QStringLiteral("设备类型:"));
    return all.mid(type >= 0 ? type + 1 : all.indexOf(QStringLiteral("设备状态:")) + 1);
}

int TstDevInfoWidget::rowOf(const QString &caption, int occurrence) const
{
    // The count goes down only where the caption matches, because the comparison of the texts
    // comes first. On an encoder, rowOf("分辨率:", 1) passes the input's row, lowering the count from
    // 1 to 0, and returns the encoder's row. A missing caption or too high an occurrence gives -1.
    QTableWidget *t = m_panel->table();
    for (int r = 0; r < t->rowCount(); ++r) {
        if (t->item(r, 0)->text() == caption && occurrence-- == 0)
            return r;
    }
    return -1;
}

QWidget *TstDevInfoWidget::cell(const QString &caption, int occurrence) const
{
    // Null for a row that does not exist and also for one whose value is plain text.
    const int r = rowOf(caption, occurrence);
    return r < 0 ? nullptr : m_panel->table()->cellWidget(r, 1);
}

QString TstDevInfoWidget::value(const QString &caption, int occurrence) const
{
    const int r = rowOf(caption, occurrence);
    if (r < 0)
        return QStringLiteral("<none>");
    QTableWidget *t = m_panel->table();
    // Text rows have an item in column 1, the others a widget; the item is looked for first.
    if (t->item(r, 1))
        return t->item(r, 1)->text();
    QWidget *w = t->cellWidget(r, 1);
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *s = qobject_cast<QSpinBox *>(w))
        return QString::number(s->value());
    if (auto *b = qobject_cast<QPushButton *>(w))
        return b->text();
    if (w) {
        // Both the slider's number and its label are returned, such as "70/70", so a label that
        // did not follow the slider makes the comparison fail.
        if (auto *s = w->findChild<QSlider *>())
            return QString::number(s->value()) + QLatin1Char('/') + w->findChild<QLabel *>()->text();
    }
    return QString();
}

QStringList TstDevInfoWidget::comboItems(const QString &caption, int occurrence) const
{
    // An empty result means either an empty selector or none at all. A test that expects an empty
    // list has to check first that the selector exists.
    QStringList out;
    if (auto *c = editor<QComboBox>(caption, occurrence)) {
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
    }
    return out;
}

void TstDevInfoWidget::show(const QString &ip, int type, int model, const QString &modelText, const QString &name)
{
    // Uses the panel's two calls in the order the tests need: the texts first, then the address,
    // type and model. The last argument 1 means online; rows() passes 0 and gets "离线".
    m_panel->showBaseInfo(ip, modelText, name, "[1.0]", QString(), "board");
    m_panel->showDevParams(ip, "255.255.255.0", "10.0.0.1", "02:00:00:00:00:01", type, model, 1);
}

void TstDevInfoWidget::frame()
{
    // The state before a device is shown: no rows, no address and nothing to send.
    QCOMPARE(m_panel->objectName(), QStringLiteral("DevInfoWidget"));
    QCOMPARE(m_panel->windowTitle(), QStringLiteral("Form"));
    QTableWidget *t = m_panel->table();
    QCOMPARE(t->objectName(), QStringLiteral("tableWidget"));
    QCOMPARE(t->columnCount(), 2);
    QCOMPARE(t->columnWidth(0), 150);
    QVERIFY(t->horizontalHeader()->isHidden());
    QVERIFY(t->verticalHeader()->isHidden());
    QCOMPARE(t->selectionMode(), QAbstractItemView::NoSelection);
    QCOMPARE(t->editTriggers(), QAbstractItemView::DoubleClicked);
    QCOMPARE(t->rowCount(), 0);
    QVERIFY(m_panel->currentIp().isEmpty());
    // A section that is not in the table reports row -1, never 0, since 0 is a real row.
    for (int s = 0; s < DevInfoWidget::SectionCount; ++s)
        QCOMPARE(m_panel->sectionRow(DevInfoWidget::Section(s)), -1);
    QCOMPARE(m_panel->controller()->queuedCount(), 0);
}

void TstDevInfoWidget::rows()
{
    // Model text and name are left empty on purpose: both must read "N/A", not blank.
    show("127.0.0.50", 1, 7, QString(), QString());
    QCOMPARE(captions().mid(0, 12),
             (QStringList{"设备基础信息", "设备型号:", "设备名称", "软件信息:", "主板信息:", "DHCP", "设备IP:",
                          "子网掩码:", "网关:", "MAC:", "设备状态:", "设备类型:"}));
    QTableWidget *t = m_panel->table();
    // The header row spans both columns in bold.
    QCOMPARE(t->columnSpan(0, 0), 2);
    QVERIFY(t->item(0, 0)->font().bold());
    QCOMPARE(value("设备型号:"), QStringLiteral("N/A"));
    QCOMPARE(value("设备名称"), QStringLiteral("N/A"));
    QCOMPARE(value("软件信息:"), QStringLiteral("[1.0]"));
    QCOMPARE(value("DHCP"), QStringLiteral("禁用"));
    QCOMPARE(value("设备IP:"), QStringLiteral("127.0.0.50"));
    QCOMPARE(value("设备状态:"), QStringLiteral("在线"));
    QCOMPARE(value("设备类型:"), QStringLiteral("input"));
    QCOMPARE(t->rowHeight(1), 20);
    // No caption is editable, and no value of a text row.
    for (int r = 1; r < t->rowCount(); ++r) {
        // The table opens an editor on a double click, so the missing flag is what keeps these
        // cells from being typed over. The loop starts below the header in row 0.
        QVERIFY(!(t->item(r, 0)->flags() & Qt::ItemIsEditable));
        if (t->item(r, 1))
            QVERIFY(!(t->item(r, 1)->flags() & Qt::ItemIsEditable));
    }
    QCOMPARE(m_panel->currentIp(), QStringLiteral("127.0.0.50"));
    QCOMPARE(m_panel->currentDevType(), 1);
    QCOMPARE(m_panel->currentDevModel(), 7);
    // Needs another address, because showing the same device again would leave the rows alone. The
    // type changes as well.
    m_panel->showBaseInfo("127.0.0.51", "", "", "", "", "");
    m_panel->showDevParams("127.0.0.51", "", "", "", 2, 7, 0);
    QCOMPARE(value("设备状态:"), QStringLiteral("离线"));
}

void TstDevInfoWidget::typeRow_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("text");
    QTest::newRow("encoder") << 1 << 7 << "input";
    QTest::newRow("decoder") << 2 << 7 << "output";
    QTest::newRow("codec") << 3 << 7 << "input,output";
    QTest::newRow("model 54") << 1 << 54 << "KVM";
    QTest::newRow("model 64, type 0") << 0 << 64 << "KVM";
    QTest::newRow("type 0") << 0 << 7 << "<none>";
}

void TstDevInfoWidget::typeRow()
{
    QFETCH(int, type);
    QFETCH(int, model);
    QFETCH(QString, text);
    show("127.0.0.50", type, model);
    QCOMPARE(value("设备类型:"), text);
}

// Selecting the shown device again must not rebuild the table, or values the user sees would fall
// back to their initial ones and the queries would be queued twice.
void TstDevInfoWidget::sameDeviceBuiltOnce()
{
    show("127.0.0.50", 1, 7, "first");
    const int rows = m_panel->table()->rowCount();
    const int queries = m_panel->controller()->queuedCount();
    // Created after the first build, so it counts only what the repeated call changes.
    QSignalSpy changed(m_panel->table(), &QTableWidget::cellChanged);
    show("127.0.0.50", 1, 7, "second");
    QCOMPARE(m_panel->table()->rowCount(), rows);
    QCOMPARE(value("设备型号:"), QStringLiteral("first"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(m_panel->controller()->queuedCount(), queries);
    // Another device rebuilds.
    show("127.0.0.51", 1, 7, "third");
    // Type and model are the same, only the address differs: the rows are as many as before, but
    // the texts are new.
    QCOMPARE(m_panel->table()->rowCount(), rows);
    QCOMPARE(value("设备型号:"), QStringLiteral("third"));
    // After clearing, the same device is built again.
    m_panel->clearDevice();
    // Clearing also empties the queue, so nothing more goes to a device that is no longer shown.
    QCOMPARE(m_panel->table()->rowCount(), 0);
    QVERIFY(m_panel->currentIp().isEmpty());
    QCOMPARE(m_panel->controller()->queuedCount(), 0);
    show("127.0.0.51", 1, 7, "fourth");
    QCOMPARE(value("设备型号:"), QStringLiteral("fourth"));
    QCOMPARE(m_panel->table()->columnSpan(0, 0), 2);
    // Row 1 is an ordinary row; a span left over from the cleared table would show here.
    QCOMPARE(m_panel->table()->columnSpan(1, 0), 1);
    // The rebuilt device asks as many questions as the first build did.
    QCOMPARE(m_panel->controller()->queuedCount(), queries);
}

void TstDevInfoWidget::sections_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("expected");

    // Building blocks in table order, each with its header first. The rows below join them, and
    // since the complete caption list is compared, a block in the wrong place fails as surely as a
    // missing one.
    const QStringList stream{"设备其他信息", "流服务IP", "最大转发数", "流转发级别", "流服务版本"};
    const QStringList other{"其他", "温控保护", "最高温度", "温控时间"};
    const QStringList hdmi{"接口模式:", "颜色空间:", "颜色大小:", "输出背景色"};
    const QStringList picture{"输出图像", "亮度:", "对比度:", "色度:", "饱和度:", "恢复默认值:"};
    const QStringList audioOut{"音频输出属性", "音频输出选择:"};
    const QStringList decode{"解码设置", "默认视频流协议:", "开窗数量"};
    const QStringList rotate{"旋转", "旋转角度:"};
    const QStringList peripheral{"外设", "红外跟随", "RS232跟随", "RS485跟随"};
    const QStringList input{"输入属性", "分辨率:", "帧率:"};
    const QStringList venc{"编码属性", "分辨率跟随HMDI:", "通道:", "编码类型:", "编码等级:", "码率控制:", "分辨率:",
                           "帧率:", "I帧间隔(GOP):", "码率:", "设置参数:", "恢复默认值:"};
    const QStringList sendCtrl{"发包控制", "发包间隔:"};
    const QStringList audioIn{"音频输入属性", "音频输入选择:"};

    // Model 53 has the full decoder layout: the stream server rows, the HDMI rows with the output
    // level, and the rotation. The next row shows the same type without them.
    QTest::newRow("decoder 53") << 2 << 53
                                << stream + other + QStringList{"输出属性", "分辨率:"} + hdmi
                                       + QStringList{"输出档位"} + picture + audioOut + decode + rotate + peripheral;
    QTest::newRow("decoder 7 (no HDMI rows, no rotation)")
        << 2 << 7 << other + QStringList{"输出属性", "分辨率:"} + picture + audioOut + decode + peripheral;
    QTest::newRow("encoder 48") << 1 << 48 << other + input + venc + audioIn + peripheral;
    // This layout has "分辨率:" three times: occurrence 0 is the input, 1 the encoder and 2 the
    // loop-out. The loop-out gets the HDMI rows and the audio output, but neither the output level
    // nor the picture rows.
    QTest::newRow("encoder 52") << 1 << 52
                                << stream + other + input + venc + sendCtrl + audioIn
                                       + QStringList{"视频环出属性", "分辨率:"} + hdmi + audioOut + peripheral;
    QTest::newRow("codec 55") << 3 << 55
                              << other + QStringList{"输出属性", "分辨率:"} + picture + audioOut + decode + peripheral
                                     + input + venc + audioIn;
    // In a codec the output side and the peripherals come before the input side. Occurrence 0 of
    // "分辨率:" is therefore the output here, while on an encoder it is the input. "帧率:" keeps its
    // order, because the output has no such row.
    QTest::newRow("codec 57") << 3 << 57
                              << stream + other + QStringList{"输出属性", "分辨率:"} + hdmi + QStringList{"输出档位"}
                                     + picture + audioOut + decode + rotate + peripheral + input + venc + sendCtrl
                                     + audioIn;
    QTest::newRow("type 0 laid out as a codec")
        << 0 << 7
        << other + QStringList{"输出属性", "分辨率:"} + picture + audioOut + decode + peripheral + input + venc
               + sendCtrl + audioIn;
}

void TstDevInfoWidget::sections()
{
    QFETCH(int, type);
    QFETCH(int, model);
    QFETCH(QStringList, expected);
    show("127.0.0.50", type, model);
    // The rows of the device information are left out of the comparison; the expected lists begin
    // below them.
    QCOMPARE(captionsAfterInformation(), expected);
    // Every section index points at its own row.
    const QList<QPair<DevInfoWidget::Section, QString>> heads{
        {DevInfoWidget::DhcpSection, "DHCP"},          {DevInfoWidget::StreamServerSection, "设备其他信息"},
        {DevInfoWidget::InputSection, "输入属性"},     {DevInfoWidget::VencSection, "编码属性"},
        {DevInfoWidget::SendCtrlSection, "发包控制"},  {DevInfoWidget::AudioInSection, "音频输入属性"},
        {DevInfoWidget::HdmiModeSection, "接口模式:"}, {DevInfoWidget::PictureSection, "输出图像"},
        {DevInfoWidget::AudioOutSection, "音频输出属性"}, {DevInfoWidget::DecodeSection, "解码设置"},
        {DevInfoWidget::RotateSection, "旋转"},         {DevInfoWidget::PeripheralSection, "外设"},
        {DevInfoWidget::OtherSection, "其他"}};
    // Both sides are -1 for a section the layout lacks, so the loop checks absence too. Captions
    // are compared whole: "其他" does not match "设备其他信息".
    for (const auto &h : heads)
        QCOMPARE(m_panel->sectionRow(h.first), rowOf(h.second));
    // The output section is headed "输出属性" on decoders and codecs but "视频环出属性" on encoders. The
    // caption that is not there gives -1, so the maximum is the row of the other, or -1 when
    // neither exists.
    const int output = m_panel->sectionRow(DevInfoWidget::OutputSection);
    QCOMPARE(output, qMax(rowOf("输出属性"), rowOf("视频环出属性")));
    // Headers span both columns in bold.
    if (output >= 0) {
        QCOMPARE(m_panel->table()->columnSpan(output, 0), 2);
        QVERIFY(m_panel->table()->item(output, 0)->font().bold());
    }
    // Building sends no command: only the queries are queued.
    for (const QByteArray &q : queued())
        QVERIFY2(!q.contains("\"set"), q.constData());
}

void TstDevInfoWidget::translatedCaptionsFit_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("type");
    // Language 2 is English and 3 is Russian. Decoder and encoder are both tried, because their
    // layouts bring different captions.
    QTest::newRow("English decoder") << 2 << 2;
    QTest::newRow("English encoder") << 2 << 1;
    QTest::newRow("Russian decoder") << 3 << 2;
    QTest::newRow("Russian encoder") << 3 << 1;
}

void TstDevInfoWidget::translatedCaptionsFit()
{
    QFETCH(int, language);
    QFETCH(int, type);
    TestDatabase db;
    for (const char *file : {"Resources/assets/lang/language_en.qm", "Resources/assets/lang/language_ru.qm"})
        QVERIFY(db.dir().copyRunFile(QString::fromLatin1(file)));
    // This object is shared by the whole program, so the language set here would reach the later
    // tests. The files are copied before it is touched; if a copy fails, the test ends with the
    // language unchanged.
    UIData *ui = UIData::getInstance();
    const int before = ui->m_languageIndex;
    ui->m_languageIndex = language;
    ui->loadTranslator();
    // The panel from init() was built before the language changed, so a new one is made under the
    // loaded translation.
    m_panel.reset(new DevInfoWidget);
    m_panel->resize(420, 700);
    m_panel->show();
    show("127.0.0.50", type, 7);
    QTableWidget *t = m_panel->table();
    // The captions that do not fit are collected instead of failing at the first. A failed check
    // leaves the function at once, and the language would stay switched; the list also names them
    // in one run.
    QStringList cut;
    for (int row = 0; row < t->rowCount(); ++row) {
        const QTableWidgetItem *caption = t->item(row, 0);
        // Section headers span both columns and have more room than column 0 alone.
        if (!caption || t->columnSpan(row, 0) > 1)
            continue;
        // The text's width in its own font plus 8 pixels. A caption 145 pixels wide needs 153 and
        // counts as cut in a column of 150.
        const int need = QFontMetrics(caption->font()).horizontalAdvance(caption->text()) + 8;
        if (need > t->columnWidth(0))
            cut << QStringLiteral("\"%1\" needs %2, has %3").arg(caption->text()).arg(need).arg(t->columnWidth(0));
    }
    // Back to the Chinese captions the other cases read (no file for it here).
    ui->m_languageIndex = 0;
    ui->loadTranslator();
    ui->m_languageIndex = before;
    // Replaces the translated panel before the check, which may end the test.
    m_panel.reset(new DevInfoWidget);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void TstDevInfoWidget::resolutionLists_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("current");

    // Three lists that grow from one another: 12 entries, then 13 with "2560x1440P60" put in
    // second place, then 14 with "3840x2160P60" in front. They differ only in the high modes a
    // model offers.
    const QStringList l12{"3840x2160P30", "2560x1440P30", "1600x1200P60", "1920x1080P60", "1920x1080P50", "1920x1080P30",
                          "1920x1080P25", "1920x1080P24", "1440x900P60",  "1280x720P60",  "1280x720P50",  "1280x800P60"};
    QStringList l13 = l12;
    l13.insert(1, "2560x1440P60");
    const QStringList l14 = QStringList{"3840x2160P60"} + l13;
    const QStringList l4{"1920x1080P60", "1440x900P60", "1280x800P60", "1280x720P60"};

    QTest::newRow("decoder 53: 13 entries") << 2 << 53 << "分辨率:" << 0 << l13 << "3840x2160P30";
    QTest::newRow("decoder 64") << 2 << 64 << "分辨率:" << 0 << l14 << "3840x2160P60";
    QTest::newRow("decoder 51") << 2 << 51 << "分辨率:" << 0 << l12 << "3840x2160P30";
    QTest::newRow("decoder 56") << 2 << 56 << "分辨率:" << 0 << l4 << "1920x1080P60";
    // The selector is there but has no entries until a reply brings a mode. This is not the same
    // as a missing row.
    QTest::newRow("decoder 52: empty") << 2 << 52 << "分辨率:" << 0 << QStringList() << "";
    QTest::newRow("codec 55: empty") << 3 << 55 << "分辨率:" << 0 << QStringList() << "";
    QTest::newRow("encoder 50 loop-out") << 1 << 50 << "分辨率:" << 2 << l12 << "3840x2160P30";
    QTest::newRow("encoder 56 loop-out: empty") << 1 << 56 << "分辨率:" << 2 << QStringList() << "";
    // Only the encoder's own list starts with "跟随HDMI", the choice to follow the input. The entry
    // first selected is the third, not the top one.
    QTest::newRow("encoder main stream")
        << 1 << 7 << "分辨率:" << 1 << QStringList{"跟随HDMI", "3840x2160", "2560x1440", "1920x1080", "1280x720", "720x576"}
        << "2560x1440";
    // As built, the bitrates are the longest list with its lowest entry selected. The shorter
    // lists and their defaults come with the choice of a size, as encoderResolutionCheck() shows.
    QTest::newRow("encoder bitrates")
        << 1 << 7 << "码率:" << 0
        << QStringList{"128 kbps",  "256 kbps",  "512 kbps",  "1000 kbps",  "2000 kbps",
                       "4000 kbps", "6000 kbps", "8000 kbps", "10000 kbps", "12000 kbps"}
        << "128 kbps";
    // The second entry depends on the model: 53 names HDMI alone, 49 both outputs together. Its
    // index is 1 in either case.
    QTest::newRow("audio out of 53") << 2 << 53 << "音频输出选择:" << 0 << QStringList{"3.5mm", "HDMI"} << "3.5mm";
    QTest::newRow("audio out of 49") << 2 << 49 << "音频输出选择:" << 0 << QStringList{"3.5mm", "HDMI&&3.5mm"}
                                     << "3.5mm";
    QTest::newRow("encoder 52 audio out") << 1 << 52 << "音频输出选择:" << 0 << QStringList{"3.5mm", "HDMI"} << "3.5mm";
    // Type and model count together: model 55 offers HDMI alone as a codec, but both inputs as an
    // encoder two rows below.
    QTest::newRow("encoder 48 audio in") << 1 << 48 << "音频输入选择:" << 0 << QStringList{"HDMI"} << "HDMI";
    QTest::newRow("codec 55 audio in") << 3 << 55 << "音频输入选择:" << 0 << QStringList{"HDMI"} << "HDMI";
    QTest::newRow("encoder 55 audio in") << 1 << 55 << "音频输入选择:" << 0 << QStringList{"3.5mm", "HDMI"} << "3.5mm";
    QTest::newRow("output level") << 2 << 53 << "输出档位" << 0 << QStringList{"1", "2", "3", "4"} << "4";
    QTest::newRow("protocol") << 2 << 53 << "默认视频流协议:" << 0 << QStringList{"udp组播", "tcp", "自动协议"}
                              << "udp组播";
}

void TstDevInfoWidget::resolutionLists()
{
    QFETCH(int, type);
    QFETCH(int, model);
    QFETCH(QString, caption);
    QFETCH(int, occurrence);
    QFETCH(QStringList, items);
    QFETCH(QString, current);
    show("127.0.0.50", type, model);
    // comboItems() returns an empty list for a missing selector as well, so without this check the
    // rows that expect no entries would pass on a table without the row.
    QVERIFY(editor<QComboBox>(caption, occurrence));
    QCOMPARE(comboItems(caption, occurrence), items);
    QCOMPARE(value(caption, occurrence), current);
}

void TstDevInfoWidget::readOnlyEditors_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<bool>("readOnly");

    // The first two are locked on a model that is otherwise editable. The rows for model 48 name
    // settings that it shows but does not let the user change; 52 is the counterexample for the
    // rate control and the bitrate.
    QTest::newRow("follow input, always") << 1 << 7 << "分辨率跟随HMDI:" << 0 << true;
    QTest::newRow("profile, always") << 1 << 7 << "编码等级:" << 0 << true;
    QTest::newRow("channel") << 1 << 48 << "通道:" << 0 << false;
    QTest::newRow("rate control of 48") << 1 << 48 << "码率控制:" << 0 << true;
    QTest::newRow("rate control of 52") << 1 << 52 << "码率控制:" << 0 << false;
    // Occurrence 1 is the encoder's row. The input's row above it has the same caption, and so has
    // the frame rate in the next case.
    QTest::newRow("resolution of 48") << 1 << 48 << "分辨率:" << 1 << true;
    QTest::newRow("frame rate of 48") << 1 << 48 << "帧率:" << 1 << true;
    QTest::newRow("GOP of 48") << 1 << 48 << "I帧间隔(GOP):" << 0 << true;
    QTest::newRow("bitrate of 48") << 1 << 48 << "码率:" << 0 << true;
    QTest::newRow("bitrate of 52") << 1 << 52 << "码率:" << 0 << false;
    QTest::newRow("audio in of 48") << 1 << 48 << "音频输入选择:" << 0 << true;
    QTest::newRow("codec type of 4") << 3 << 4 << "编码类型:" << 0 << true;
    QTest::newRow("codec type of 53") << 3 << 53 << "编码类型:" << 0 << false;
    QTest::newRow("infrared follow of 4") << 2 << 4 << "红外跟随" << 0 << true;
    QTest::newRow("RS485 follow of 4") << 2 << 4 << "RS485跟随" << 0 << true;
    QTest::newRow("RS485 follow of 53") << 2 << 53 << "RS485跟随" << 0 << false;
    QTest::newRow("temperature") << 2 << 4 << "温控保护" << 0 << false;
}

void TstDevInfoWidget::readOnlyEditors()
{
    QFETCH(int, type);
    QFETCH(int, model);
    QFETCH(QString, caption);
    QFETCH(int, occurrence);
    QFETCH(bool, readOnly);
    show("127.0.0.50", type, model);
    QComboBox *c = editor<QComboBox>(caption, occurrence);
    QVERIFY(c);
    // Read-only selectors show their value but take neither focus nor mouse.
    QCOMPARE(c->focusPolicy() == Qt::NoFocus, readOnly);
    QCOMPARE(c->testAttribute(Qt::WA_TransparentForMouseEvents), readOnly);
    // Read-only is a separate state from disabled, which the panel uses while DVI is chosen.
    QVERIFY(c->isEnabled());
}

void TstDevInfoWidget::encoderResolutionCheck()
{
    show("127.0.0.50", 1, 52);
    QComboBox *res = editor<QComboBox>("分辨率:", 1);
    QVERIFY(res);
    // The check compares against this size, so the test depends on the input's initial value and
    // needs no reply.
    QCOMPARE(value("分辨率:"), QStringLiteral("1920x1080")); // the input, before any reply
    dropQueued();

    // 3840 by 2160 is 8294400 pixels, more than the 2073600 of the input, so the choice is
    // refused. The selector is already back on the input's size when the call returns, while the
    // message is waited for.
    res->setCurrentText("3840x2160");
    QCOMPARE(res->currentText(), QStringLiteral("1920x1080"));
    QTRY_COMPARE(m_notifier->boxes.size(), 1);
    QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));
    QCOMPARE(m_notifier->boxes.first().text, QStringLiteral("编码分辨率必须小于等于输入分辨率！"));
    // The bitrates belong to the size that was put back, not to the refused one: 1920x1080 has 8
    // entries and the default 6000, a larger size would have 10.
    QCOMPARE(comboItems("码率:"),
             (QStringList{"128 kbps", "256 kbps", "512 kbps", "1000 kbps", "2000 kbps", "4000 kbps", "6000 kbps",
                          "8000 kbps"}));
    QCOMPARE(value("码率:"), QStringLiteral("6000 kbps"));
    QVERIFY(m_panel->customResolution());

    // Smaller than the input: no message, the bitrates follow the choice.
    res->setCurrentText("1280x720");
    // 921600 pixels fall into the next lower class, with 5 entries.
    QCOMPARE(comboItems("码率:").size(), 5);
    QCOMPARE(value("码率:"), QStringLiteral("2000 kbps"));
    // Following the input: no message, the bitrates follow the input.
    res->setCurrentText("跟随HDMI");
    QCOMPARE(comboItems("码率:").size(), 8);
    QCOMPARE(value("码率:"), QStringLiteral("6000 kbps"));
    // Lets pending events run, so a message raised late by the last two choices would be in the
    // list before it is counted.
    QTest::qWait(0);
    QCOMPARE(m_notifier->boxes.size(), 1);
    // Choosing sizes sends nothing until "应用".
    QVERIFY(queued().isEmpty());
}

void TstDevInfoWidget::previewStreamKeepsItsSize()
{
    show("127.0.0.50", 1, 52);
    // Sets an input of 640 by 480, 307200 pixels, which lies between the preview sizes used below.
    m_panel->onReturnData(viAttrReply(640, 480, 30, {0, 1, 0, 640, 480, 30, 30, 1000}));
    QCOMPARE(value("分辨率:"), QStringLiteral("640x480"));
    dropQueued();
    QComboBox *channel = editor<QComboBox>("通道:");
    channel->setCurrentIndex(2);
    // Changing the channel asks the device for that channel's attributes; the second word stays 0.
    QCOMPARE(queued(), QList<QByteArray>{pair(0x67BA, 2, 0)});
    // The preview stream has a list of its own without "跟随HDMI". Filling it selects 720x576, which
    // is larger than the input, yet no message appears: only a choice is checked.
    QCOMPARE(comboItems("分辨率:", 1), (QStringList{"720x576", "320x180", "256x144"}));
    QCOMPARE(value("分辨率:", 1), QStringLiteral("720x576"));
    QComboBox *res = editor<QComboBox>("分辨率:", 1);
    // 57600 pixels are fewer than the input has, so this choice passes.
    res->setCurrentText("320x180");
    QTest::qWait(0);
    QVERIFY(m_notifier->boxes.isEmpty());
    // 414720 pixels are more than 307200, so the message comes, as on the main stream.
    res->setCurrentText("720x576");
    QTRY_COMPARE(m_notifier->boxes.size(), 1);
    // The list holds no entry of the input's size, so the choice stays.
    QCOMPARE(res->currentText(), QStringLiteral("720x576"));
    // The bitrates follow the size that stayed: 720x576 is the lowest class, with 4 entries and
    // the default 512.
    QCOMPARE(comboItems("码率:").size(), 4);
    QCOMPARE(value("码率:"), QStringLiteral("512 kbps"));
}

void TstDevInfoWidget::bitrateClasses_data()
{
    QTest::addColumn<qint64>("pixels");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("classDefault");
    // Each limit belongs to the lower class. 1920x1080 has 2073600 pixels and 8 entries, and one
    // pixel more gives 10. The same holds at 921600 (5, then 8) and at 414720 (4, then 5). No
    // pixels at all count as the lowest class.
    QTest::newRow("above 1920x1080") << qint64(1920 * 1080 + 1) << 10 << "8000 kbps";
    QTest::newRow("1920x1080") << qint64(1920 * 1080) << 8 << "6000 kbps";
    QTest::newRow("above 1280x720") << qint64(1280 * 720 + 1) << 8 << "6000 kbps";
    QTest::newRow("1280x720") << qint64(1280 * 720) << 5 << "2000 kbps";
    QTest::newRow("above 720x576") << qint64(720 * 576 + 1) << 5 << "2000 kbps";
    QTest::newRow("720x576") << qint64(720 * 576) << 4 << "512 kbps";
    QTest::newRow("nothing") << qint64(0) << 4 << "512 kbps";
}

void TstDevInfoWidget::bitrateClasses()
{
    QFETCH(qint64, pixels);
    QFETCH(int, entries);
    QFETCH(QString, classDefault);
    QString d;
    // The default is returned through the pointer beside the list.
    const QStringList l = DevInfoWidget::bitrates(pixels, &d);
    QCOMPARE(l.size(), entries);
    QCOMPARE(l.first(), QStringLiteral("128 kbps"));
    QCOMPARE(d, classDefault);
    // The panel selects the default in this list, so it has to be one of its entries.
    QVERIFY(l.contains(d));
}

void TstDevInfoWidget::interfaceModeDependencies()
{
    // Decoder: DVI forces RGB, full range and the 3.5 mm output.
    show("127.0.0.50", 2, 53);
    QComboBox *mode = editor<QComboBox>("接口模式:");
    QComboBox *space = editor<QComboBox>("颜色空间:");
    QComboBox *limit = editor<QComboBox>("颜色大小:");
    QComboBox *audio = editor<QComboBox>("音频输出选择:");
    // Both are moved off their first entry, so that the change forced by DVI can be seen. The
    // messages this causes are dropped.
    limit->setCurrentIndex(1);
    audio->setCurrentIndex(1);
    dropQueued();
    mode->setCurrentIndex(1);
    QCOMPARE(space->currentText(), QStringLiteral("RGB"));
    QCOMPARE(limit->currentText(), QStringLiteral("0-255"));
    QCOMPARE(audio->currentText(), QStringLiteral("3.5mm"));
    QVERIFY(!space->isEnabled());
    QVERIFY(!limit->isEnabled());
    QVERIFY(!audio->isEnabled());
    // Two messages only: the mode, and the audio choice because the output was moved. The colour
    // space and range change on screen without commands of their own.
    QCOMPARE(queued(), (QList<QByteArray>{json(R"({"cmd":"sethdmioutmode","hdmioutmode":1})"), pair(0x67A2, 0, 0)}));
    dropQueued();
    mode->setCurrentIndex(0);
    QVERIFY(space->isEnabled());
    QVERIFY(limit->isEnabled());
    QVERIFY(audio->isEnabled());
    // Going back to HDMI unlocks the selectors but does not restore what was chosen before DVI.
    // The audio output did not change this time, so only the mode is sent.
    QCOMPARE(space->currentText(), QStringLiteral("RGB"));
    QCOMPARE(audio->currentText(), QStringLiteral("3.5mm"));
    QCOMPARE(queued(), QList<QByteArray>{json(R"({"cmd":"sethdmioutmode","hdmioutmode":0})")});
    // RGB holds the range at full; YUV frees it.
    dropQueued();
    space->setCurrentIndex(0);
    QVERIFY(limit->isEnabled());
    // Chooses "16-235", so that the return to RGB below has something to reset.
    limit->setCurrentIndex(1);
    dropQueued();
    space->setCurrentIndex(1);
    QCOMPARE(limit->currentText(), QStringLiteral("0-255"));
    QVERIFY(!limit->isEnabled());
    // Only the colour space is sent; the range that moved with it is not.
    QCOMPARE(queued(), QList<QByteArray>{json(R"({"cmd":"sethdmioutmode","colorspace":1})")});

    // Encoder: the audio request keeps the chosen input.
    show("127.0.0.51", 1, 53);
    // Both audio choices travel in one message, so the output forced by DVI must be sent with the
    // input as it stands: 1 and 0, not 0 and 0.
    editor<QComboBox>("音频输入选择:")->setCurrentIndex(1);
    dropQueued();
    editor<QComboBox>("接口模式:")->setCurrentIndex(1);
    QCOMPARE(queued(), (QList<QByteArray>{json(R"({"cmd":"sethdmioutmode","hdmioutmode":1})"), pair(0x67A2, 1, 0)}));

    // The device's own answer sets the same dependencies and sends nothing.
    show("127.0.0.52", 2, 53);
    dropQueued();
    // The reported YUV and "16-235" stay on screen although DVI is reported with them. Choosing
    // DVI by hand would force RGB and full range; a reply only locks the selectors.
    m_panel->onReturnData(R"({"cmd":"gethdmioutmode","hdmioutmode":1,"colorspace":0,"colorlimit":1})");
    QCOMPARE(value("接口模式:"), QStringLiteral("DVI"));
    QCOMPARE(value("颜色空间:"), QStringLiteral("YUV"));
    QCOMPARE(value("颜色大小:"), QStringLiteral("16-235"));
    QVERIFY(!editor<QComboBox>("颜色空间:")->isEnabled());
    QVERIFY(!editor<QComboBox>("颜色大小:")->isEnabled());
    QVERIFY(!editor<QComboBox>("音频输出选择:")->isEnabled());
    // With RGB the range reads "0-255" even though the device reports 1, which alone would be
    // "16-235".
    m_panel->onReturnData(R"({"cmd":"gethdmioutmode","hdmioutmode":0,"colorspace":1,"colorlimit":1})");
    QCOMPARE(value("颜色大小:"), QStringLiteral("0-255"));
    QVERIFY(editor<QComboBox>("音频输出选择:")->isEnabled());
    QVERIFY(queued().isEmpty());
}

void TstDevInfoWidget::editorCommands_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("occurrence");
    // Says how editorCommands() works the row's editor; the argument is an index, an entry's text
    // or a number, depending on it.
    QTest::addColumn<QString>("action"); // index, text, spin, slider, click
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QList<QByteArray>>("expected");

    using L = QList<QByteArray>;
    // The levels stand for steps that double: 4096, 8192, 16384 and 32768. Index 0 therefore sends
    // 4096.
    QTest::newRow("output level 1 (decoder)")
        << 2 << 53 << "输出档位" << 0 << "index" << "0" << L{json(R"({"cmd":"setproperty","hdmi_sync_step":{"value":4096}})")};
    // Codecs show and fill the row like decoders, but are not known to take
    // the command.
    QTest::newRow("output level 3 (codec): chosen, not sent") << 3 << 53 << "输出档位" << 0 << "index" << "2" << L{};
    QTest::newRow("colour range") << 2 << 53 << "颜色大小:" << 0 << "index" << "1"
                                  << L{json(R"({"cmd":"sethdmioutmode","colorlimit":1})")};
    // The third entry is sent as 0xFF and not as its index 2; tcp in the next row does go out as
    // its index.
    QTest::newRow("protocol automatic") << 2 << 53 << "默认视频流协议:" << 0 << "index" << "2"
                                        << L{addressed(0x67B4, 160, {{152, 0xFF}})};
    QTest::newRow("protocol tcp") << 3 << 7 << "默认视频流协议:" << 0 << "index" << "1"
                                  << L{addressed(0x67B4, 160, {{152, 1}})};
    // The entry's text is taken apart: "1920x1080P50" becomes the words 1920, 1080 and 50 at 152,
    // 156 and 160.
    QTest::newRow("output resolution") << 2 << 53 << "分辨率:" << 0 << "text" << "1920x1080P50"
                                       << L{addressed(0x67AA, 168, {{152, 1920}, {156, 1080}, {160, 50}})};
    QTest::newRow("loop-out resolution") << 1 << 52 << "分辨率:" << 2 << "text" << "1280x720P60"
                                         << L{addressed(0x67AA, 168, {{152, 1280}, {156, 720}, {160, 60}})};
    QTest::newRow("rotation") << 2 << 53 << "旋转角度:" << 0 << "index" << "2"
                              << L{json(R"({"cmd":"setrorationindex","id":2})")};
    QTest::newRow("infrared follow") << 2 << 53 << "红外跟随" << 0 << "index" << "1"
                                     << L{json(R"({"cmd":"setproperty","ir_with_win_src":{"enable":1}})")};
    // The serial follow commands carry an id beside the switch, here 0. The infrared one above has
    // none.
    QTest::newRow("RS232 follow") << 1 << 7 << "RS232跟随" << 0 << "index" << "1"
                                  << L{json(R"({"cmd":"setproperty","rs232_with_win_src":{"enable":1,"id":0}})")};
    QTest::newRow("RS485 follow") << 3 << 7 << "RS485跟随" << 0 << "index" << "1"
                                  << L{json(R"({"cmd":"setproperty","rs485_with_win_src":{"enable":1,"id":0}})")};
    // The three temperature settings share one command, so a change to one sends the present
    // values of the others too: here 80 degrees and the time 10 as built.
    QTest::newRow("temperature protection")
        << 2 << 7 << "温控保护" << 0 << "index" << "1"
        << L{json(R"({"cmd":"setproperty","temperature_threshold":{"enable":1,"threshold":80,"time":10}})")};
    QTest::newRow("highest temperature")
        << 2 << 7 << "最高温度" << 0 << "spin" << "90"
        << L{json(R"({"cmd":"setproperty","temperature_threshold":{"enable":0,"threshold":90,"time":10}})")};
    QTest::newRow("temperature time")
        << 1 << 7 << "温控时间" << 0 << "spin" << "3600"
        << L{json(R"({"cmd":"setproperty","temperature_threshold":{"enable":0,"threshold":80,"time":3600}})")};
    QTest::newRow("window limit") << 2 << 7 << "开窗数量" << 0 << "spin" << "9"
                                  << L{json(R"({"cmd":"setwinlimit","winlimit":9})")};
    QTest::newRow("send interval") << 1 << 52 << "发包间隔:" << 0 << "text" << "150"
                                   << L{json(R"({"cmd":"setstreamsenddelay","senddelay":150})")};
    // The changed selector fills its own word and the other keeps its value: input first, output
    // second. The next row is the mirror case.
    QTest::newRow("encoder audio in") << 1 << 52 << "音频输入选择:" << 0 << "index" << "1" << L{pair(0x67A2, 1, 0)};
    QTest::newRow("encoder audio out") << 1 << 52 << "音频输出选择:" << 0 << "index" << "1" << L{pair(0x67A2, 0, 1)};
    QTest::newRow("decoder audio out") << 2 << 53 << "音频输出选择:" << 0 << "index" << "1" << L{pair(0x67A2, 0, 1)};
    QTest::newRow("codec audio in") << 3 << 7 << "音频输入选择:" << 0 << "index" << "1"
                                                  << L{pair(0x67A2, 1, 0)};
    QTest::newRow("channel") << 1 << 52 << "通道:" << 0 << "index" << "1" << L{pair(0x67BA, 1, 0)};
    // One command carries all four picture values. The three that were not moved go out as built:
    // 50, 50 and, for the saturation, 40.
    QTest::newRow("brightness released")
        << 2 << 7 << "亮度:" << 0 << "slider" << "70"
        << L{addressed(0x67A6, 176, {{156, 70}, {160, 50}, {164, 50}, {168, 40}})};
    QTest::newRow("saturation released")
        << 3 << 7 << "饱和度:" << 0 << "slider" << "0"
        << L{addressed(0x67A6, 176, {{156, 50}, {160, 50}, {164, 50}, {168, 0}})};
    // Two messages in this order: reset, then the query that is also sent when a device is shown.
    // The rows can then be filled from what the device really uses.
    QTest::newRow("picture defaults") << 2 << 7 << "恢复默认值:" << 0 << "click" << ""
                                      << L{addressed(0x67A8, 160), addressed(0x67A4, 160)};
    // The encoder's counterpart, which resets channel 0 and then asks for its attributes.
    QTest::newRow("encoder defaults") << 1 << 7 << "恢复默认值:" << 0 << "click" << ""
                                      << L{pair(0x67B8, 0, 0), pair(0x67BA, 0, 0)};
    // With type 0 the rows are there, but not each of them sends: the follow and protocol
    // selectors stay silent, whereas the temperature and the window limit still send.
    QTest::newRow("type 0: follow sends nothing") << 0 << 7 << "红外跟随" << 0 << "index" << "1" << L{};
    QTest::newRow("type 0: protocol sends nothing") << 0 << 7 << "默认视频流协议:" << 0 << "index" << "1" << L{};
    QTest::newRow("type 0: temperature sends")
        << 0 << 7 << "温控保护" << 0 << "index" << "1"
        << L{json(R"({"cmd":"setproperty","temperature_threshold":{"enable":1,"threshold":80,"time":10}})")};
    QTest::newRow("type 0: spin box sends") << 0 << 7 << "开窗数量" << 0 << "spin" << "2"
                                            << L{json(R"({"cmd":"setwinlimit","winlimit":2})")};
    // Encoder settings are gathered on screen and leave together in one message when "设置参数:" is
    // clicked.
    QTest::newRow("encoder codec type waits for apply") << 1 << 7 << "编码类型:" << 0 << "index" << "1" << L{};
}

void TstDevInfoWidget::editorCommands()
{
    QFETCH(int, type);
    QFETCH(int, model);
    QFETCH(QString, caption);
    QFETCH(int, occurrence);
    QFETCH(QString, action);
    QFETCH(QString, argument);
    QFETCH(QList<QByteArray>, expected);
    show("127.0.0.50", type, model);
    // Removes the queries queued by building the rows, so the final comparison sees only what the
    // action caused.
    dropQueued();
    QVERIFY2(cell(caption, occurrence), qPrintable(caption));
    if (action == "index") {
        editor<QComboBox>(caption, occurrence)->setCurrentIndex(argument.toInt());
    } else if (action == "text") {
        QComboBox *c = editor<QComboBox>(caption, occurrence);
        // Setting a text that a fixed list lacks does nothing. Without this check a missing entry
        // would look like an editor that sends no command.
        QVERIFY(c->findText(argument) >= 0);
        c->setCurrentText(argument);
    } else if (action == "spin") {
        editor<QSpinBox>(caption, occurrence)->setValue(argument.toInt());
    } else if (action == "slider") {
        QSlider *s = editor<QSlider>(caption, occurrence);
        // Imitates a drag: press, move, release. The command belongs to the release, so one drag
        // sends one message however many values it passes.
        s->setSliderDown(true);
        s->setValue(argument.toInt());
        QVERIFY(queued().isEmpty()); // moving alone sends nothing
        s->setSliderDown(false);
        // The label must show the number too; value() returns slider and label joined by a slash.
        QCOMPARE(value(caption, occurrence), argument + "/" + argument);
    } else if (action == "click") {
        editor<QPushButton>(caption, occurrence)->click();
    }
    // The order counts too, and an empty list demands that nothing was queued.
    QCOMPARE(queued(), expected);
}

void TstDevInfoWidget::applySendsEncoderAttributes_data()
{
    QTest::addColumn<QList<QByteArray>>("replies");
    QTest::addColumn<QString>("resolution"); // chosen before "应用"; empty: keep
    QTest::addColumn<QByteArray>("expected");

    // Words not listed are expected to be zero. As built, the size words at 36 and 40 are
    // therefore 0, beside the profile 1, frame rate 60, GOP 30 and 128 kbps.
    QTest::newRow("as built") << QList<QByteArray>() << QString()
                              << message(0x679E, 60, {{28, 1}, {44, 60}, {48, 30}, {52, 128}});
    // The 0x7707 message says that the resolution does not follow the input. The values of the
    // first reply then go back unchanged, its 1280 by 720 included.
    QTest::newRow("device values, own size")
        << QList<QByteArray>{viAttrReply(1920, 1080, 60, {1, 2, 1, 1280, 720, 30, 50, 3000}), message(0x7707, 160, {{24, 1}})}
        << QString()
        << message(0x679E, 60,
                   {{24, 1}, {28, 2}, {32, 1}, {36, 1280}, {40, 720}, {44, 30}, {48, 50}, {52, 3000}});
    // Choosing "跟随HDMI" also moves the bitrate: the input's 1920x1080 has the default 6000, which
    // replaces the 2000 the device reported. The rate 25 and GOP 20 stay.
    QTest::newRow("following the input sends 0 and 0")
        << QList<QByteArray>{viAttrReply(1920, 1080, 60, {1, 0, 3, 1280, 720, 25, 20, 2000})} << "跟随HDMI"
        << message(0x679E, 60, {{24, 1}, {32, 3}, {44, 25}, {48, 20}, {52, 6000}});
    // The bitrate comes with the size here as well: 720x576 is in the lowest class, whose default
    // is 512.
    QTest::newRow("chosen size") << QList<QByteArray>() << "720x576"
                                 << message(0x679E, 60, {{28, 1}, {36, 720}, {40, 576}, {44, 60}, {48, 30}, {52, 512}});
    // "编码类型:" holds two codecs; a third the device reports goes back as
    // it came, never as 0xFFFFFFFF.
    QTest::newRow("codec the list lacks")
        << QList<QByteArray>{viAttrReply(1920, 1080, 60, {3, 1, 0, 0, 0, 60, 30, 4000})} << QString()
        << message(0x679E, 60, {{24, 3}, {28, 1}, {44, 60}, {48, 30}, {52, 4000}});
    // The channel of the reply is selected in the panel and goes out at offset 20, so the
    // attributes return to the stream they were read from.
    QTest::newRow("codec 4 on a sub stream")
        << QList<QByteArray>{vencAttrReply(1, {4, 2, 2, 1280, 720, 25, 10, 1000}), message(0x7707, 160, {{24, 1}})}
        << QString()
        << message(0x679E, 60,
                   {{20, 1}, {24, 4}, {28, 2}, {32, 2}, {36, 1280}, {40, 720}, {44, 25}, {48, 10}, {52, 1000}});
}

void TstDevInfoWidget::applySendsEncoderAttributes()
{
    QFETCH(QList<QByteArray>, replies);
    QFETCH(QString, resolution);
    QFETCH(QByteArray, expected);
    // The replies come before the queue is emptied, because one for another channel queues a query
    // of its own.
    show("127.0.0.50", 1, 52);
    for (const QByteArray &r : replies)
        m_panel->onReturnData(r);
    if (!resolution.isEmpty())
        editor<QComboBox>("分辨率:", 1)->setCurrentText(resolution);
    dropQueued();
    editor<QPushButton>("设置参数:")->click();
    const QList<QByteArray> sent = queued();
    // The number and the size are checked before words are read at offsets up to 56.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().size(), 60);
    // Fifteen words compared one at a time, so a failure tells which attribute differs.
    for (int offset = 0; offset < 60; offset += 4)
        QVERIFY2(le32(sent.first(), offset) == le32(expected, offset),
                 qPrintable(QStringLiteral("word at %1: %2, expected %3")
                                .arg(offset)
                                .arg(le32(sent.first(), offset))
                                .arg(le32(expected, offset))));
}

void TstDevInfoWidget::typedNumberIsOneCommand()
{
    show("127.0.0.50", 2, 7);
    // The panel is put on screen so that the spin box can take the focus and the keys.
    m_panel->show();
    QSpinBox *spin = editor<QSpinBox>("最高温度");
    spin->setFocus();
    dropQueued();
    spin->selectAll();
    // Acting on each key would send 5, 50 and 500 as three commands, the first two being values
    // nobody wanted. Typing must therefore leave the queue empty until Return ends it.
    QTest::keyClicks(spin, "500");
    QVERIFY(queued().isEmpty());
    QTest::keyClick(spin, Qt::Key_Return);
    QCOMPARE(queued(),
             QList<QByteArray>{json(R"({"cmd":"setproperty","temperature_threshold":{"enable":0,"threshold":500,"time":10}})")});
    // The arrows still step one command at a time.
    dropQueued();
    QTest::keyClick(spin, Qt::Key_Down);
    QCOMPARE(queued().size(), 1);
    // One step down from the 500 that was just entered.
    QVERIFY(queued().first().contains("\"threshold\":499"));
}

void TstDevInfoWidget::colourChooser()
{
    show("127.0.0.50", 2, 53);
    QPushButton *button = editor<QPushButton>("输出背景色");
    // The initial colour is blue with white text. The text colour depends on the background, as
    // the white button with black text shows below.
    QCOMPARE(button->text(), QStringLiteral("#0000ff"));
    QVERIFY(button->styleSheet().contains("color:#ffffff;background-color:#0000ff"));
    dropQueued();
    // Closed without choosing: nothing.
    button->click();
    QCOMPARE(m_notifier->colorRequests.size(), 1);
    QCOMPARE(m_notifier->colorRequests.first().title, QStringLiteral("设置颜色"));
    QCOMPARE(m_notifier->colorRequests.first().initial, QColor("#0000ff"));
    QVERIFY(queued().isEmpty());
    // Prepares the answer for the next request. The first click had none and counted as a
    // cancelled choice.
    m_notifier->answerNextColor(QColor("#ffffff"));
    button->click();
    QCOMPARE(button->text(), QStringLiteral("#ffffff"));
    QVERIFY(button->styleSheet().contains("color:#000000;background-color:#ffffff"));
    // The colour is sent as one number with red in the highest byte: white is 0xFFFFFF, or
    // 16777215. The comparison is on the text, so the order of the keys counts.
    QCOMPARE(queued(), QList<QByteArray>{json(R"({"backcolor":16777215,"cmd":"setvoattr"})")});
    // The device's colour sets the button and sends nothing.
    dropQueued();
    // 16711680 is 0xFF0000, hence "#ff0000".
    m_panel->onReturnData(R"({"cmd":"getvoattr","backcolor":16711680})");
    QCOMPARE(button->text(), QStringLiteral("#ff0000"));
    // An answer without the colour must not turn the button black or back to blue; it keeps the
    // colour read before.
    m_panel->onReturnData(R"({"cmd":"getvoattr"})");
    QCOMPARE(button->text(), QStringLiteral("#ff0000"));
    QVERIFY(queued().isEmpty());
}

void TstDevInfoWidget::replies_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("model");
    QTest::addColumn<QList<QByteArray>>("replies");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QList<QByteArray>>("sends");

    using L = QList<QByteArray>;
    // The one message is used whole, shortened and lengthened. For the wrong sizes the expected
    // text is the row's initial one, because such a reply is ignored altogether.
    const QByteArray dhcpOn = message(0x7601, 156, {{148, 1}});
    QTest::newRow("DHCP on") << 2 << 7 << L{dhcpOn} << "DHCP" << 0 << "启用" << L{};
    QTest::newRow("DHCP one byte short") << 2 << 7 << L{dhcpOn.left(155)} << "DHCP" << 0 << "禁用" << L{};
    QTest::newRow("DHCP one byte long") << 2 << 7 << L{dhcpOn + '\0'} << "DHCP" << 0 << "禁用" << L{};
    // An all-zero payload is a valid answer that switches the row back; it is not treated as
    // missing data.
    QTest::newRow("DHCP off again") << 2 << 7 << L{dhcpOn, message(0x7601, 156)} << "DHCP" << 0 << "禁用" << L{};

    const QByteArray out1080 = message(0x679D, 168, {{152, 1920}, {156, 1080}, {160, 60}});
    QTest::newRow("output 1920x1080P60") << 2 << 53 << L{out1080} << "分辨率:" << 0 << "1920x1080P60" << L{};
    QTest::newRow("output one byte short") << 2 << 53 << L{out1080.left(167)} << "分辨率:" << 0 << "3840x2160P30" << L{};
    // A mode that is not among the entries is still shown, since the device really uses it.
    QTest::newRow("output size the list lacks")
        << 2 << 53 << L{message(0x679D, 168, {{152, 1024}, {156, 768}, {160, 60}})} << "分辨率:" << 0 << "1024x768P60" << L{};
    // The list of this model is empty, and the reply does not fill it, unlike the mode in the row
    // above.
    QTest::newRow("output of model 48 is not set")
        << 3 << 48 << L{out1080} << "分辨率:" << 0 << "" << L{};

    // The reverse of the command: 0xFF selects the third entry.
    QTest::newRow("protocol automatic") << 2 << 7 << L{message(0x67B7, 160, {{152, 0xFF}})} << "默认视频流协议:" << 0
                                        << "自动协议" << L{};
    QTest::newRow("protocol tcp") << 3 << 7 << L{message(0x67B7, 160, {{152, 1}})} << "默认视频流协议:" << 0 << "tcp" << L{};
    QTest::newRow("protocol one byte short")
        << 2 << 7 << L{message(0x67B7, 159, {{152, 1}})} << "默认视频流协议:" << 0 << "udp组播" << L{};

    QTest::newRow("input size and rate")
        << 1 << 7 << L{viAttrReply(1280, 720, 30, {0, 1, 0, 1280, 720, 30, 30, 2000})} << "帧率:" << 0 << "30 hz" << L{};
    // The expected size is the initial input, which shows that no part of the shortened reply was
    // taken.
    QTest::newRow("input reply one byte short")
        << 1 << 7 << L{viAttrReply(1280, 720, 30, {}).left(203)} << "分辨率:" << 0 << "1920x1080" << L{};
    // 3000 is in none of the bitrate lists and must be shown all the same, with its unit.
    QTest::newRow("encoder bitrate the list lacks")
        << 1 << 7 << L{vencAttrReply(0, {0, 1, 0, 1920, 1080, 30, 30, 3000})} << "码率:" << 0 << "3000 kbps" << L{};
    QTest::newRow("encoder block one byte short")
        << 1 << 7 << L{vencAttrReply(0, {0, 1, 0, 1920, 1080, 30, 30, 3000}, 55)} << "码率:" << 0 << "128 kbps" << L{};
    // A frame rate outside the list appears as the bare number.
    QTest::newRow("encoder frame rate the list lacks")
        << 3 << 7 << L{vencAttrReply(0, {0, 1, 0, 1920, 1080, 24, 30, 3000})} << "帧率:" << 1 << "24" << L{};
    QTest::newRow("encoder resolution") << 1 << 7 << L{vencAttrReply(0, {0, 1, 0, 1280, 720, 30, 30, 3000})}
                                        << "分辨率:" << 1 << "1280x720" << L{};
    QTest::newRow("encoder profile high") << 1 << 7 << L{vencAttrReply(0, {0, 2, 0, 1280, 720, 30, 30, 3000})}
                                          << "编码等级:" << 0 << "high" << L{};
    QTest::newRow("encoder rate control") << 1 << 7 << L{vencAttrReply(0, {0, 1, 3, 1280, 720, 30, 30, 3000})}
                                          << "码率控制:" << 0 << "avbr" << L{};
    // The only row with something to send. The reply belongs to channel 2 while channel 0 is
    // shown, so the selector moves there, and moving it asks for that channel's attributes.
    QTest::newRow("encoder channel") << 1 << 7 << L{vencAttrReply(2, {0, 1, 0, 320, 180, 30, 30, 512})} << "通道:"
                                     << 0 << "预览码流" << L{pair(0x67BA, 2, 0)};
    // The row starts as "是"; the value 5 shows that "否" does not need exactly 1.
    QTest::newRow("follow input: no") << 1 << 7 << L{message(0x7707, 160, {{24, 5}})} << "分辨率跟随HMDI:" << 0 << "否" << L{};
    QTest::newRow("follow input one byte short")
        << 1 << 7 << L{message(0x7707, 159, {{24, 5}})} << "分辨率跟随HMDI:" << 0 << "是" << L{};

    QTest::newRow("pictures") << 2 << 7 << L{message(0x67A5, 176, {{156, 10}, {160, 20}, {164, 30}, {168, 90}})}
                              << "饱和度:" << 0 << "90/90" << L{};
    QTest::newRow("pictures one byte short")
        << 2 << 7 << L{message(0x67A5, 175, {{156, 10}, {160, 20}, {164, 30}, {168, 90}})} << "亮度:" << 0 << "50/50" << L{};
    // A codec has picture rows too and takes the same message.
    QTest::newRow("pictures of an encoder part") << 3 << 7 << L{message(0x67A5, 176, {{156, 10}})} << "亮度:" << 0
                                                 << "10/10" << L{};

    // Both words are 1, and each goes to its own row: the first to the input, the second to the
    // output in the next case.
    QTest::newRow("audio of an encoder: in")
        << 1 << 52 << L{message(0x67A1, 28, {{20, 1}, {24, 1}})} << "音频输入选择:" << 0 << "HDMI" << L{};
    QTest::newRow("audio of an encoder: out")
        << 1 << 52 << L{message(0x67A1, 28, {{20, 1}, {24, 1}})} << "音频输出选择:" << 0 << "HDMI" << L{};
    // The same bytes for a decoder: the output row takes the second word, and index 1 reads
    // "HDMI&&3.5mm" on this model.
    QTest::newRow("audio of a decoder") << 2 << 7 << L{message(0x67A1, 28, {{20, 1}, {24, 1}})} << "音频输出选择:" << 0
                                        << "HDMI&&3.5mm" << L{};
    QTest::newRow("audio one byte short")
        << 2 << 7 << L{message(0x67A1, 27, {{20, 1}, {24, 1}})} << "音频输出选择:" << 0 << "3.5mm" << L{};

    QTest::newRow("window limit") << 2 << 7 << L{R"({"cmd":"getwinlimit","winlimit":32})"} << "开窗数量" << 0 << "32" << L{};
    // The first reply moves the value away from 16, so the result proves that a missing number
    // sets the default instead of keeping the last value.
    QTest::newRow("window limit missing")
        << 2 << 7 << L{R"({"cmd":"getwinlimit","winlimit":32})", R"({"cmd":"getwinlimit"})"} << "开窗数量" << 0 << "16" << L{};
    // Without its last brace the text is no JSON object and is dropped, leaving the initial 16.
    QTest::newRow("window limit one byte short")
        << 2 << 7 << L{R"({"cmd":"getwinlimit","winlimit":32)"} << "开窗数量" << 0 << "16" << L{};
    // The command name must match as a whole, not just at its beginning.
    QTest::newRow("window limit of another command")
        << 2 << 7 << L{R"({"cmd":"getwinlimits","winlimit":32})"} << "开窗数量" << 0 << "16" << L{};
    QTest::newRow("send interval") << 1 << 7 << L{R"({"cmd":"getstreamsenddelay","senddelay":150})"} << "发包间隔:" << 0
                                   << "150" << L{};
    // A missing delay counts as 0, which is an entry of the list.
    QTest::newRow("send interval missing")
        << 1 << 7 << L{R"({"cmd":"getstreamsenddelay","senddelay":150})", R"({"cmd":"getstreamsenddelay"})"}
        << "发包间隔:" << 0 << "0" << L{};
    // A delay that is not an entry leaves the selection alone. This differs from the bitrate,
    // where an unknown value is shown.
    QTest::newRow("send interval the list lacks")
        << 1 << 7 << L{R"({"cmd":"getstreamsenddelay","senddelay":150})", R"({"cmd":"getstreamsenddelay","senddelay":155})"}
        << "发包间隔:" << 0 << "150" << L{};
    QTest::newRow("rotation") << 2 << 53 << L{R"({"cmd":"getrorationindex","id":3})"} << "旋转角度:" << 0 << "270" << L{};
    // An index outside the list selects the first angle, so the 270 read before does not stay.
    QTest::newRow("rotation out of the list")
        << 2 << 53 << L{R"({"cmd":"getrorationindex","id":3})", R"({"cmd":"getrorationindex","id":9})"} << "旋转角度:"
        << 0 << "0" << L{};
    QTest::newRow("temperature")
        << 2 << 7 << L{R"({"cmd":"getproperty","data":{"temperature_threshold":{"enable":1,"threshold":70,"time":30}}})"}
        << "最高温度" << 0 << "70" << L{};
    // Any number used here other than 0 means on: 2 as well as the 1 in the row above.
    QTest::newRow("temperature protection")
        << 2 << 7 << L{R"({"cmd":"getproperty","data":{"temperature_threshold":{"enable":2,"threshold":70,"time":30}}})"}
        << "温控保护" << 0 << "启用" << L{};
    // A threshold given as text is not converted, and the row keeps its initial 80.
    QTest::newRow("temperature without a number")
        << 2 << 7 << L{R"({"cmd":"getproperty","data":{"temperature_threshold":{"enable":1,"threshold":"70","time":30}}})"}
        << "最高温度" << 0 << "80" << L{};
    QTest::newRow("output level") << 2 << 53 << L{R"({"cmd":"getproperty","data":{"hdmi_sync_step":{"value":4096}}})"}
                                  << "输出档位" << 0 << "1" << L{};
    // Codecs do not send this setting but still show it: 16384 is the third step.
    QTest::newRow("output level (codec)")
        << 3 << 57 << L{R"({"cmd":"getproperty","data":{"hdmi_sync_step":{"value":16384}}})"} << "输出档位" << 0 << "3"
        << L{};
    // 4097 is none of the four steps, so the row keeps its initial level 4.
    QTest::newRow("output level unknown")
        << 2 << 53 << L{R"({"cmd":"getproperty","data":{"hdmi_sync_step":{"value":4097}}})"} << "输出档位" << 0 << "4" << L{};
    QTest::newRow("follow")
        << 2 << 7 << L{R"({"cmd":"getproperty","data":{"rs232_with_win_src":{"enable":1,"id":0}}})"} << "RS232跟随" << 0
        << "启用" << L{};
    QTest::newRow("follow not an object")
        << 2 << 7 << L{R"({"cmd":"getproperty","data":{"ir_with_win_src":1}})"} << "红外跟随" << 0 << "禁用" << L{};
    QTest::newRow("stream server")
        << 2 << 53
        << L{R"({"cmd":"getstreamconfig","data":{"server_ip":"10.0.0.9","server_port":9805,"maxstreams":32,"level":2,"version":"v1.2"}})"}
        << "最大转发数" << 0 << "32" << L{};
    QTest::newRow("stream server without code counts as 0")
        << 2 << 53 << L{R"({"cmd":"getstreamconfig","data":{"server_ip":"10.0.0.9","version":"v1.2"}})"} << "流服务IP"
        << 0 << "10.0.0.9" << L{};
    // The code marks the answer as failed; the address in it is not used and the row keeps "NULL".
    QTest::newRow("stream server with code 1")
        << 2 << 53 << L{R"({"cmd":"getstreamconfig","code":1,"data":{"server_ip":"10.0.0.9"}})"} << "流服务IP" << 0
        << "NULL" << L{};
    QTest::newRow("stream server ended by a zero byte")
        << 1 << 52 << L{QByteArray(R"({"cmd":"getstreamconfig","data":{"version":"v2"}})") + '\0'} << "流服务版本" << 0
        << "v2" << L{};
}

void TstDevInfoWidget::replies()
{
    QFETCH(int, type);
    QFETCH(int, model);
    QFETCH(QList<QByteArray>, replies);
    QFETCH(QString, caption);
    QFETCH(int, occurrence);
    QFETCH(QString, expected);
    QFETCH(QList<QByteArray>, sends);
    show("127.0.0.50", type, model);
    // Drops the queries from building the rows, so that what remains afterwards was caused by the
    // replies.
    dropQueued();
    for (const QByteArray &r : replies)
        m_panel->onReturnData(r);
    QCOMPARE(value(caption, occurrence), expected);
    // Replies fill the rows and send nothing, except that another channel
    // than the one shown is asked for its attributes.
    QCOMPARE(queued(), sends);
}

void TstDevInfoWidget::mainStreamReplyLeavesSubStream()
{
    show("127.0.0.50", 1, 52);
    // Leaves the main stream by hand. The sub stream's list has no "跟随HDMI" in front, which is how
    // the test can tell the two lists apart.
    editor<QComboBox>("通道:")->setCurrentIndex(1);
    QCOMPARE(comboItems("分辨率:", 1).first(), QStringLiteral("1920x1080"));
    dropQueued();
    // This reply describes the main stream, so the panel returns to it before filling in the
    // values; they would otherwise appear under the sub stream.
    m_panel->onReturnData(viAttrReply(1920, 1080, 60, {0, 1, 0, 1280, 720, 30, 30, 3000}));
    QCOMPARE(value("通道:"), QStringLiteral("主码流"));
    QCOMPARE(queued(), QList<QByteArray>{pair(0x67BA, 0, 0)});
    QCOMPARE(comboItems("分辨率:", 1).first(), QStringLiteral("跟随HDMI"));
    // The entry from the reply is selected, not the first one of the list that was just filled.
    QCOMPARE(value("分辨率:", 1), QStringLiteral("1280x720"));
    // The bitrate the device uses stays current after the list is rebuilt.
    QCOMPARE(value("码率:"), QStringLiteral("3000 kbps"));
    // 1280x720 has the bitrates from 128 to 2000. The reported 3000 is added behind them.
    QCOMPARE(comboItems("码率:").last(), QStringLiteral("3000 kbps"));
    QCOMPARE(value("分辨率:"), QStringLiteral("1920x1080"));
    QCOMPARE(value("帧率:"), QStringLiteral("60 hz"));
    // Already on the main stream: no further query.
    dropQueued();
    // The channel no longer changes, and only a change asks the device. Without that rule each
    // such reply would lead to another query.
    m_panel->onReturnData(viAttrReply(1920, 1080, 60, {0, 1, 0, 1280, 720, 30, 30, 3000}));
    QVERIFY(queued().isEmpty());
}

void TstDevInfoWidget::wheelChangesNothing()
{
    show("127.0.0.50", 3, 53);
    // Tall enough to have the rows on screen without scrolling.
    m_panel->resize(400, 3000);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    dropQueued();
    // Taken before any wheel event and compared as a whole afterwards, so a change in another row
    // than the one under the wheel is noticed too.
    const QStringList before = [this] {
        QStringList v;
        for (const QString &c : captions())
            v << value(c);
        return v;
    }();
    int editors = 0;
    QTableWidget *t = m_panel->table();
    for (int r = 0; r < t->rowCount(); ++r) {
        QWidget *w = t->cellWidget(r, 1);
        if (!w)
            continue;
        // A slider sits inside its cell's container, so the event has to go to the slider itself.
        QWidget *target = w->findChild<QSlider *>() ? w->findChild<QSlider *>() : w;
        if (!qobject_cast<QComboBox *>(target) && !qobject_cast<QSpinBox *>(target) && !qobject_cast<QSlider *>(target))
            continue;
        ++editors;
        // One notch up, then two down. An editor at the end of its range could ignore one
        // direction, but not both, and the two turns do not cancel each other out.
        wheel(target, 120);
        wheel(target, -240);
    }
    // Guards against passing without having tried anything, for example if the cells no longer
    // held these classes.
    QVERIFY(editors >= 25);
    QStringList after;
    for (const QString &c : captions())
        after << value(c);
    QCOMPARE(after, before);
    QVERIFY(queued().isEmpty());
}

void TstDevInfoWidget::queriesAtDevice_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("expected"); // port:code or port:cmd

    // Blocks of queries in sending order. An encoder leaves out the protocol, rotation and window
    // limit; a decoder leaves out the encoder queries and the send interval. With the stream query
    // in front, a codec gets 14 and the others 11 each.
    const QStringList encoderFirst{"7000:0x7706", "7000:0x679a"};
    const QStringList always{"7000:0x7600", "7000:0x679c", "7000:0x67a0", "7000:0x67a4"};
    const QStringList decoder{"7000:0x67b6", "6004:getrorationindex", "6004:getwinlimit"};
    const QStringList tail{"6004:gethdmioutmode", "6004:getvoattr", "6004:getproperty"};
    QTest::newRow("codec") << 3
                           << QStringList{"9905:getstreamconfig"} + encoderFirst + always
                                  + QStringList{"6004:getstreamsenddelay"} + decoder + tail;
    QTest::newRow("encoder") << 1
                             << QStringList{"9905:getstreamconfig"} + encoderFirst + always
                                    + QStringList{"6004:getstreamsenddelay"} + tail;
    QTest::newRow("decoder") << 2 << QStringList{"9905:getstreamconfig"} + always + decoder + tail;
}

void TstDevInfoWidget::queriesAtDevice()
{
    QFETCH(int, type);
    QFETCH(QStringList, expected);
    FakeParamDevice dev(QHostAddress("127.0.0.2"));
    QString error;
    QVERIFY2(dev.start(&error), qPrintable(error));
    // When each queued message left, on the sending side (the fake device
    // shares the event loop and may read two close together when it runs late).
    QElapsedTimer clock;
    clock.start();
    QList<qint64> sentAt;
    // Connected before the device is shown, so the first message from the queue is timed as well.
    connect(m_panel->controller(), &DevInfoController::signalQueuedSent, this,
            [&](const QByteArray &, quint16) { sentAt << clock.elapsed(); });
    show(dev.ip(), type, 53);
    QTRY_COMPARE_WITH_TIMEOUT(dev.count(), expected.size(), 5000);
    // The stream query does not pass through the queue and has no entry here.
    QCOMPARE(sentAt.size(), expected.size() - 1);
    // The first queued message waits as well, measured from just before the device is shown. The
    // 13 of a codec thus take at least 13 times 79 ms, about one second, which the 5 seconds above
    // allow for.
    QVERIFY2(sentAt.first() >= 79, qPrintable(QString::number(sentAt.first())));
    for (int i = 1; i < sentAt.size(); ++i)
        QVERIFY2(sentAt.at(i) - sentAt.at(i - 1) >= 79,
                 qPrintable(QStringLiteral("gap %1: %2 ms").arg(i).arg(sentAt.at(i) - sentAt.at(i - 1))));
    const QList<FakeParamDevice::Datagram> got = dev.received();
    QStringList seen;
    for (const FakeParamDevice::Datagram &d : got) {
        // Binary messages are named by their code in lower-case hexadecimal, the JSON ones, whose
        // code reads 0 here, by their command.
        const QString what = d.code() != 0 ? QStringLiteral("0x%1").arg(d.code(), 0, 16) : d.command();
        seen << QStringLiteral("%1:%2").arg(d.port).arg(what);
    }
    QCOMPARE(seen, expected);
    QCOMPARE(got.first().data, QByteArray(R"({"cmd":"getstreamconfig"})"));
    for (int i = 1; i < got.size(); ++i) {
        const FakeParamDevice::Datagram &d = got.at(i);
        // Three shapes of binary query: this one is a bare header, two have 160 bytes with the
        // address texts, and the rest 156.
        if (d.code() == 0x67A0) {
            QCOMPARE(d.data, message(0x67A0, 20));
        } else if (d.code() == 0x67A4 || d.code() == 0x67B6) {
            QCOMPARE(d.data, addressed(d.code(), 160));
        } else if (d.code() != 0) {
            QCOMPARE(d.data, addressed(d.code(), 156));
        } else {
            // A JSON query holds nothing but its command, without spaces.
            QCOMPARE(d.data, QByteArray("{\"cmd\":\"") + d.command().toLatin1() + "\"}");
        }
    }
    // A device that never answers: the queue is empty, the rows as built.
    QCOMPARE(m_panel->controller()->queuedCount(), 0);
    QCOMPARE(value("DHCP"), QStringLiteral("禁用"));
    QCOMPARE(value("流服务IP"), QStringLiteral("NULL"));
}

void TstDevInfoWidget::repliesOnlyFromShownDevice()
{
    FakeParamDevice shown(QHostAddress("127.0.0.2"));
    FakeParamDevice other(QHostAddress("127.0.0.3"));
    QString error;
    QVERIFY2(shown.start(&error), qPrintable(error));
    QVERIFY2(other.start(&error), qPrintable(error));
    const QByteArray dhcpOn = message(0x7601, 156, {{148, 1}});
    // The shown device answers one byte short.
    shown.setBinaryReplies(0x7600, {dhcpOn.left(155)});
    show(shown.ip(), 2, 53);
    // The stream query, then 0x7600, answered at once.
    QTRY_VERIFY(shown.count() >= 2);
    // Taken from a datagram that has arrived, which is why two are awaited first. The tests need
    // the panel's address and port to send to it unasked.
    const QHostAddress panel = shown.lastSender();
    const quint16 panelPort = shown.lastSenderPort();
    // Another address sends correct answers to the panel's socket.
    QVERIFY(other.sendFrom(7000, dhcpOn, panel, panelPort));
    QVERIFY(other.sendFrom(6004, R"({"cmd":"getwinlimit","winlimit":40})", panel, panelPort));
    // Then the shown device: its answer arrives after the others.
    QVERIFY(shown.sendFrom(6004, R"({"cmd":"getwinlimit","winlimit":33})", panel, panelPort));
    // The shown device's 33 was sent last. Once it is on screen, the 40 and the DHCP message from
    // the other address have had their turn, so the next line can check that they left no trace.
    QTRY_COMPARE(value("开窗数量"), QStringLiteral("33"));
    QCOMPARE(value("DHCP"), QStringLiteral("禁用"));
    QVERIFY(shown.sendFrom(7000, dhcpOn, panel, panelPort));
    // The same bytes are accepted from the shown device, so the sender was the reason for ignoring
    // them before.
    QTRY_COMPARE(value("DHCP"), QStringLiteral("启用"));
}

void TstDevInfoWidget::switchingDropsQueuedMessages()
{
    FakeParamDevice a(QHostAddress("127.0.0.2"));
    FakeParamDevice b(QHostAddress("127.0.0.3"));
    QString error;
    QVERIFY2(a.start(&error), qPrintable(error));
    QVERIFY2(b.start(&error), qPrintable(error));
    DevInfoController *c = m_panel->controller();

    // A is asked, and answers arrive, while most of its queue still waits.
    show(a.ip(), 3, 53);
    const int queuedForA = c->queuedCount();
    // A codec has 14 queries; the stream query has already left.
    QCOMPARE(queuedForA, 13);
    // Waits until at least two queued messages are out, so the switch comes in the middle of the
    // queue and not before its start.
    QTRY_VERIFY(c->queuedCount() <= queuedForA - 2);
    // Clicked again: nothing new is queued.
    show(a.ip(), 3, 53);
    QVERIFY(c->queuedCount() <= queuedForA - 2);
    // Another device: what A still had waiting is never sent.
    const int sentToA = 1 + queuedForA - c->queuedCount();
    // The count above holds because no events run between it and this call. With 11 messages still
    // waiting it is 1 + 13 - 11 = 3.
    show(b.ip(), 2, 53);
    QTRY_COMPARE_WITH_TIMEOUT(b.count(), 11, 5000);
    // The other device's ten queued messages took several hundred milliseconds, long enough for
    // anything still waiting for the first device to have been sent.
    QCOMPARE(a.count(), sentToA);

    // The same through a cleared panel: back to A, cleared at once, then B.
    show(a.ip(), 3, 53);
    // Follows at once, before events can run, so none of the queued messages has left.
    m_panel->clearDevice();
    QCOMPARE(c->queuedCount(), 0);
    show(b.ip(), 2, 53);
    // Twice the 11 queries of a decoder: the same device is asked again in full, since another one
    // was shown in between.
    QTRY_COMPARE_WITH_TIMEOUT(b.count(), 22, 5000);
    QCOMPARE(a.count(), sentToA + 1); // only the stream query, sent at once
    QCOMPARE(a.received().last().port, quint16(9905));
    // Entries 0 to 10 are the first round. Number 11 starts the second with the stream query, and
    // 12 is the first queued one.
    QCOMPARE(b.received().at(11).port, quint16(9905));
    QCOMPARE(b.received().at(12).code(), 0x7600u);
}

void TstDevInfoWidget::waitsAndSaysWhenTheDeviceIsSilent()
{
    // The two texts of the line: while an answer may still come, and after the wait has run out.
    const QString waiting = QStringLiteral("正在等待设备应答…");
    const QString silent = QStringLiteral("设备未应答，所示内容并非读自设备");
    FakeParamDevice device(QHostAddress("127.0.0.2")); // answers nothing
    FakeParamDevice other(QHostAddress("127.0.0.3"));
    QString error;
    QVERIFY2(device.start(&error), qPrintable(error));
    QVERIFY2(other.start(&error), qPrintable(error));
    ReplyWaitLabel *status = m_panel->replyStatus();
    QVERIFY(status->isHidden()); // nothing shown, nothing asked
    show(device.ip(), 2, 53);
    QVERIFY(!status->isHidden());
    QCOMPARE(status->text(), waiting);
    QTRY_VERIFY(device.count() >= 2);
    // The panel's address is needed to send it answers that it did not get on its own, since
    // neither fake device has replies set.
    const QHostAddress panel = device.lastSender();
    const quint16 panelPort = device.lastSenderPort();
    // Another address answering is no answer of the device.
    const QByteArray dhcpOn = message(0x7601, 156, {{148, 1}});
    QVERIFY(other.sendFrom(7000, dhcpOn, panel, panelPort));
    // The wait must run out although a well-formed answer has arrived, because it came from
    // another address.
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), silent, 5000);
    QVERIFY(!status->isHidden());
    // What the rows show is their initial value, and the line says so.
    QCOMPARE(value("DHCP"), QStringLiteral("禁用"));
    QCOMPARE(value("开窗数量"), QStringLiteral("16"));

    // A late answer is shown as read.
    QVERIFY(device.sendFrom(7000, dhcpOn, panel, panelPort));
    // Giving up is not final: one valid answer from the shown device removes the line and fills
    // its row.
    QTRY_VERIFY(status->isHidden());
    QCOMPARE(value("DHCP"), QStringLiteral("启用"));

    // The next device is waited for afresh; no device, nothing to say.
    show(other.ip(), 2, 53);
    // The line was hidden by the previous device's answer and has to return for the new one.
    QVERIFY(!status->isHidden());
    QCOMPARE(status->text(), waiting);
    m_panel->clearDevice();
    QVERIFY(status->isHidden());
}

// Creates a full QApplication, which the widgets in these tests need.
QTEST_MAIN(TstDevInfoWidget)
#include "tst_devinfowidget.moc"
