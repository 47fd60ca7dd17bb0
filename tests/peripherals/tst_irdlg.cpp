/*
 * Drives the IR code dialog as an operator would, against a temporary database, fake devices on
 * loopback addresses and a notifier that records message boxes. A test stores codes first, opens
 * the dialog, ticks rows and clicks buttons, then compares the table, the database, the packets
 * received and the boxes shown. Cases that open a form arm a handler before the click, because the
 * click returns only after that form has closed. The fixture is built before and torn down after
 * each case, data rows included, so ids, ports and recorded boxes start fresh.
 */
#include <QtTest>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>

#include <cstring>
#include <functional>

#include "db/uidata.h"
#include "db/irtable.h"
#include "peripherals/ircodepacketcodec.h"
#include "peripherals/irdlg.h"
#include "peripherals/irformdlg.h"
#include "peripherals/irlearncontroller.h"
#include "peripherals/irlearnformdlg.h"
#include "peripherals/irlibrarycontroller.h"
#include "peripherals/pacedsendcontroller.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/faketcpnode.h"
#include "tests/support/nextmodal.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"

namespace {
// Code packets and JSON commands go to different ports, so each address gets one fake device per
// port.
const quint16 kCodePort = 16459;
const quint16 kCommandPort = 6004;
// The order matters: index i here is device table row i after open() and also index i in both node
// lists.
const QStringList kDevices = {"127.0.0.2", "127.0.0.3", "127.0.0.4"};

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Zeroing the struct first leaves a terminator after the copied text, which is needed because name
// and data are read back as C strings. The copies stop at 255 and 1023 bytes.
IrCodeInfo code(int id, const QByteArray &name, int carrier, const QByteArray &data, int sort = 0)
{
    IrCodeInfo info;
    std::memset(&info, 0, sizeof info);
    info.id = id;
    std::memcpy(info.name, name.constData(), size_t(qMin(name.size(), 255)));
    info.carrierfrequency = carrier;
    std::memcpy(info.data, data.constData(), size_t(qMin(data.size(), 1023)));
    info.sort = sort;
    return info;
}

} // namespace

class TstIRDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void packetLayout_data();
    void packetLayout();
    void opensWithTheLibrary();
    void addTakesTheNextId_data();
    void addTakesTheNextId();
    void addStoresTextsByteExact();
    void formRefusesBadFields_data();
    void formRefusesBadFields();
    void formTakesItsLimits();
    void editStoresNameAndCarrier();
    void deleteRemovesTheTickedCodes();
    void tickAllHeader();
    void applySendsPacketsCodeByCode();
    void codeWithoutBytesIsNotSent();
    void applyReportsPacketsThatDidNotGoOut();
    void testAndClearSendTheirCommands();
    void refusals_data();
    void refusals();
    void learnUpdatesTheRow();
    void saveBeforeAnyReportKeepsTheCode();

private:
    QTableWidget *codes() const { return m_dlg->findChild<QTableWidget *>("tableWidget"); }
    QTableWidget *devices() const { return m_dlg->findChild<QTableWidget *>("tableWidget_2"); }
    // The click is delivered synchronously, so whatever the button's handler does directly is
    // finished when this returns, including a modal form it opens.
    void click(const char *button) { QTest::mouseClick(m_dlg->findChild<QPushButton *>(button), Qt::LeftButton); }
    // Column 0 holds the tick box; rows are table positions, not code ids.
    void tickCode(int row) { codes()->item(row, 0)->setCheckState(Qt::Checked); }
    void tickDevice(int row) { devices()->item(row, 0)->setCheckState(Qt::Checked); }
    void store(const QList<IrCodeInfo> &list);
    void open(const QStringList &ips = kDevices);
    QList<IrCodeInfo> stored() const;
    QStringList rowTexts(int row) const;
    bool waitForBox(const QString &text);

    // The dialog is declared last, so even without cleanup() it would be destroyed before the
    // notifier and the database it works with.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
    QList<FakeJsonDevice *> m_codeNodes;
    QList<FakeJsonDevice *> m_commandNodes;
    std::unique_ptr<IRDlg> m_dlg;
};

void TstIRDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

// Qt Test calls this before each test function and again for each data row. The database and
// notifier are in place before any test creates the dialog.
void TstIRDlg::init()
{
    // UIData is a process-wide singleton, so its mode is set again here and not inherited from an
    // earlier test.
    UIData::getInstance()->m_vlanMode = 0;
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    m_notifier = std::make_unique<RecordingNotifier>();
    m_notifier->install();
    for (const QString &ip : kDevices) {
        auto *c = new FakeJsonDevice(QHostAddress(ip), kCodePort, this);
        auto *j = new FakeJsonDevice(QHostAddress(ip), kCommandPort, this);
        QVERIFY(c->start());
        QVERIFY(j->start());
        m_codeNodes << c;
        m_commandNodes << j;
    }
}

// Tears down in reverse order: the dialog goes first so that it cannot reach a deleted device,
// notifier or database.
void TstIRDlg::cleanup()
{
    m_dlg.reset();
    qDeleteAll(m_codeNodes);
    qDeleteAll(m_commandNodes);
    // Besides dropping dangling pointers, clearing keeps the list indexes aligned with kDevices
    // when init() appends the next set.
    m_codeNodes.clear();
    m_commandNodes.clear();
    m_notifier.reset();
    m_db.reset();
}

// Must run before open() for the codes to be in the table at the start. A failing QCOMPARE returns
// from this helper only: the test is marked failed but its body goes on.
void TstIRDlg::store(const QList<IrCodeInfo> &list)
{
    SQLiteDB::IrTable table;
    for (const IrCodeInfo &c : list)
        QCOMPARE(table.insertOne(&c), 0);
}

void TstIRDlg::open(const QStringList &ips)
{
    m_dlg = std::make_unique<IRDlg>();
    m_dlg->setIpList(ips);
}

// Reads the database afresh and not the dialog's table, so a comparison with it proves that a
// change was really saved.
QList<IrCodeInfo> TstIRDlg::stored() const
{
    QList<IrCodeInfo> list;
    SQLiteDB::IrTable().getList(list);
    return list;
}

// Starts at column 1 because column 0 is the tick box; entry 0 of the result is therefore the ID.
QStringList TstIRDlg::rowTexts(int row) const
{
    QStringList out;
    for (int c = 1; c < codes()->columnCount(); ++c)
        out << codes()->item(row, c)->text();
    return out;
}

// Keeps the event loop running for up to 5 seconds, since sending finishes after the click has
// returned. It accepts the text among others, so tests that allow no further box also compare the
// whole list.
bool TstIRDlg::waitForBox(const QString &text)
{
    return QTest::qWaitFor([&] { return m_notifier->texts().contains(text); }, 5000);
}

void TstIRDlg::packetLayout_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QByteArray>("packet");
    // The header is three little-endian 32-bit numbers: code id, count of data bytes, carrier
    // frequency. 38000 is 0x9470 and so appears as 70 94 00 00; the data bytes follow.
    QTest::newRow("code 7 at 38000") << "01 A2 FF" << hex("07000000 03000000 70940000 01A2FF");
    QTest::newRow("long token keeps its low byte") << "1FF" << hex("07000000 01000000 70940000 FF");
    // Any run of white space separates tokens, "zz" is dropped and a lone "3" becomes 03. The
    // count in the header is 3 because it covers the bytes kept, not the tokens typed.
    QTest::newRow("line breaks and runs of blanks") << "01\n\n  02\tzz 3" << hex("07000000 03000000 70940000 010203");
    QTest::newRow("no token: nothing to send") << "zz yy" << QByteArray();
}

void TstIRDlg::packetLayout()
{
    QFETCH(QString, data);
    QFETCH(QByteArray, packet);
    const QByteArray got = IrCodePacketCodec::encode(7, 38000, data);
    QCOMPARE(got.toHex(' '), packet.toHex(' '));
    IrCodePacketCodec::IrCodePacket decoded;
    // Text without a usable token encodes to an empty array, and decoding that must fail; any
    // other packet must survive decoding and encoding unchanged.
    QCOMPARE(IrCodePacketCodec::decode(got, &decoded), !packet.isEmpty());
    if (!packet.isEmpty())
        QCOMPARE(IrCodePacketCodec::encode(decoded), got);
}

void TstIRDlg::opensWithTheLibrary()
{
    // Stored as 2 then 1 on purpose: the rows below are expected in id order, not in insertion
    // order.
    store({code(2, "电视", 36000, "01 02"), code(1, "power", 38000, "0A")});
    open();
    QCOMPARE(m_dlg->windowTitle(), QStringLiteral("IR设置"));
    QStringList headers;
    for (int c = 0; c < codes()->columnCount(); ++c)
        headers << codes()->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, (QStringList{"全选", "ID", "名称", "载波", "数据"}));
    QVERIFY(codes()->verticalHeader()->isHidden());
    QCOMPARE(codes()->rowCount(), 2);
    QCOMPARE(rowTexts(0), (QStringList{"1", "power", "38000", "0A"}));
    QCOMPARE(rowTexts(1), (QStringList{"2", "电视", "36000", "01 02"}));
    QCOMPARE(codes()->item(0, 0)->checkState(), Qt::Unchecked);
    QCOMPARE(devices()->rowCount(), 3);
    QCOMPARE(devices()->item(2, 1)->text(), QStringLiteral("127.0.0.4"));
    // A new list replaces the old one; appending would give four rows.
    m_dlg->setIpList({"127.0.0.9"});
    QCOMPARE(devices()->rowCount(), 1);
}

void TstIRDlg::addTakesTheNextId_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<int>("next");
    QTest::newRow("empty library") << QList<int>{} << 1;
    // The new id is one above the highest, so the gap at 3 stays unused and the result is 6.
    QTest::newRow("1 to 5 without 3") << QList<int>{1, 2, 4, 5} << 6;
}

void TstIRDlg::addTakesTheNextId()
{
    QFETCH(QList<int>, ids);
    QFETCH(int, next);
    QList<IrCodeInfo> list;
    for (int id : ids)
        list << code(id, "c", 38000, "01");
    store(list);
    open();
    // Starts with the value that fails, so the check after the click also catches a handler that
    // did not run.
    bool idShown = true;
    QString carrier;
    // Has to be armed before the click. Capturing locals by reference works because the handler
    // runs while the click is still in progress.
    onNextModal([&](QWidget *modal) {
        auto *form = qobject_cast<IrFormDlg *>(modal);
        QVERIFY(form);
        idShown = !form->findChild<QSpinBox *>("spinBox")->isHidden();
        carrier = form->findChild<QLineEdit *>("lineEdit_3")->text();
        form->findChild<QLineEdit *>("lineEdit_2")->setText("new");
        form->findChild<QTextEdit *>("textEdit_2")->setPlainText("05 06");
        form->findChild<QPushButton *>("pushButton_4")->click();
    });
    click("addButton");
    QVERIFY(!idShown);
    QCOMPARE(carrier, QStringLiteral("38000"));
    QCOMPARE(codes()->rowCount(), ids.size() + 1);
    QCOMPARE(rowTexts(ids.size()), (QStringList{QString::number(next), "new", "38000", "05 06"}));
    // Confirms that the id shown in the new row is also the one written to the database.
    QCOMPARE(stored().last().id, next);
}

void TstIRDlg::addStoresTextsByteExact()
{
    open();
    QByteArray data;
    // "A5 " is three characters and 341 of them make exactly 1023, the longest text allowed. It
    // ends in a blank, so trimming on the way to the database would show up.
    while (data.size() < 1023)
        data += "A5 ";
    data.truncate(1023);
    onNextModal([&](QWidget *modal) {
        // The apostrophe would break an SQL statement that pasted the name in unescaped.
        modal->findChild<QLineEdit *>("lineEdit_2")->setText("it's");
        modal->findChild<QSpinBox *>("spinBox_2")->setValue(42);
        modal->findChild<QLineEdit *>("lineEdit_3")->setText("40000");
        modal->findChild<QTextEdit *>("textEdit_2")->setPlainText(QString::fromLatin1(data));
        modal->findChild<QPushButton *>("pushButton_4")->click();
    });
    click("addButton");
    QCOMPARE(m_db->value("SELECT name FROM dp_ir WHERE id = 1"), QStringLiteral("it's"));
    QCOMPARE(m_db->value("SELECT data FROM dp_ir WHERE id = 1").toLatin1(), data);
    QCOMPARE(m_db->value("SELECT length(data) FROM dp_ir WHERE id = 1"), QStringLiteral("1023"));
    QCOMPARE(m_db->value("SELECT carrierfrequency || ',' || sort FROM dp_ir WHERE id = 1"), QStringLiteral("40000,42"));

    // Learned codes may be longer than the field: they are cut to a whole
    // token, and names to whole characters.
    IrCodeInfo cut = IrLibraryController::emptyCode();
    // 1020 characters plus "ABCD" make 1024, one too many, so the last token is dropped whole and
    // the 340 complete ones remain.
    IrLibraryController::setData(cut, QString::fromLatin1(data.left(1020) + "ABCD"));
    QCOMPARE(QByteArray(cut.data), data.left(1020)); // "ABCD" would have been cut to "ABC"
    // This character takes three bytes in UTF-8, so 100 of them need 300 bytes. The limit of 255
    // holds 85, with none split.
    IrLibraryController::setName(cut, QString(100, QChar(0x7535)));
    QCOMPARE(int(qstrlen(cut.name)), 255);
    QCOMPARE(QString::fromUtf8(cut.name), QString(85, QChar(0x7535)));
}

void TstIRDlg::formRefusesBadFields_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("carrier");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("message");
    const QString add = QStringLiteral("01 02");
    const QString range = QStringLiteral("载波频率必须是1000到1000000之间的整数");
    const QString notHex = QStringLiteral("数据(HEX)只能是以空格分隔的十六进制字节，例如 01 A2 FF");
    QTest::newRow("empty name") << 0 << "" << "38000" << add << "名称不能为空";
    QTest::newRow("blank name") << 0 << "   " << "38000" << add << "名称不能为空";
    // 85 characters of three bytes plus "x" give 256 bytes, one over the limit, although the text
    // has only 86 characters: the limit counts bytes.
    QTest::newRow("name of 256 bytes") << 0 << QString(85, QChar(0x7535)) + "x" << "38000" << add
                                       << "名称过长，最多255字节";
    // This number fits in 64 bits but not in a 32-bit int, so it must be refused and not wrapped
    // into some accepted value.
    QTest::newRow("carrier beyond any integer") << 0 << "tv" << "99999999999999999" << add << range;
    QTest::newRow("carrier not a number") << 0 << "tv" << "38k" << add << range;
    QTest::newRow("carrier empty") << 0 << "tv" << "" << add << range;
    QTest::newRow("carrier below range") << 0 << "tv" << "999" << add << range;
    QTest::newRow("carrier above range") << 0 << "tv" << "1000001" << add << range;
    QTest::newRow("data not hex") << 0 << "tv" << "38000" << "ZZ not hex !!" << notHex;
    // The form is stricter than the packet encoder, which would accept "1FF" and keep its low
    // byte.
    QTest::newRow("token of three digits") << 0 << "tv" << "38000" << "01 1FF" << notHex;
    // 341 times three characters plus one is 1024, just past the limit.
    QTest::newRow("data too long") << 0 << "tv" << "38000" << QString("A5 ").repeated(341) + "A"
                                   << "数据(HEX)过长，最多1023个字符";
    // Edit rows carry no data text because the form does not let it be changed in that mode.
    QTest::newRow("edit: empty name") << 1 << "" << "38000" << QString() << "名称不能为空";
    QTest::newRow("edit: carrier out of range") << 1 << "tv" << "0" << QString() << range;
}

void TstIRDlg::formRefusesBadFields()
{
    QFETCH(int, mode);
    QFETCH(QString, name);
    QFETCH(QString, carrier);
    QFETCH(QString, data);
    QFETCH(QString, message);
    const bool edit = mode == IrFormDlg::EditMode;
    if (edit)
        store({code(3, "kept", 36000, "0A")});
    open();
    if (edit)
        tickCode(0);
    bool stillOpen = false;
    onNextModal([&](QWidget *modal) {
        modal->findChild<QLineEdit *>("lineEdit_2")->setText(name);
        modal->findChild<QLineEdit *>("lineEdit_3")->setText(carrier);
        if (!edit)
            modal->findChild<QTextEdit *>("textEdit_2")->setPlainText(data);
        modal->findChild<QPushButton *>("pushButton_4")->click();
        // A refused form must stay open so that the operator can correct the entry. Rejecting it
        // afterwards is what lets the click below return.
        stillOpen = modal->isVisible();
        static_cast<QDialog *>(modal)->reject();
    });
    click(edit ? "editButton" : "addButton");
    QVERIFY(stillOpen);
    QVERIFY(waitForBox(message));
    // One message and no more: a bad field must not be reported twice or be followed by a second
    // complaint.
    QCOMPARE(m_notifier->texts(), QStringList{message});
    if (edit) {
        // Both the table and the database must still hold the old values, so the refusal comes
        // before anything is written.
        QCOMPARE(rowTexts(0), (QStringList{"3", "kept", "36000", "0A"}));
        QCOMPARE(QByteArray(stored().first().name), QByteArray("kept"));
        QCOMPARE(stored().first().carrierfrequency, 36000);
    } else {
        QCOMPARE(codes()->rowCount(), 0);
        QVERIFY(stored().isEmpty());
    }
}

void TstIRDlg::formTakesItsLimits()
{
    // Range ends, runs of blanks and line breaks between tokens, and an empty
    // data text (a code learned later) are taken as typed.
    open();
    onNextModal([&](QWidget *modal) {
        // 85 characters of three bytes fill the 255-byte limit exactly, the counterpart of the
        // refused 256-byte name.
        modal->findChild<QLineEdit *>("lineEdit_2")->setText(QString(85, QChar(0x7535)));
        modal->findChild<QLineEdit *>("lineEdit_3")->setText("1000000");
        modal->findChild<QTextEdit *>("textEdit_2")->setPlainText("a\n  0B\tff");
        modal->findChild<QPushButton *>("pushButton_4")->click();
    });
    click("addButton");
    // The handler serves one form, so the second add needs its own.
    onNextModal([&](QWidget *modal) {
        modal->findChild<QLineEdit *>("lineEdit_2")->setText("later");
        modal->findChild<QLineEdit *>("lineEdit_3")->setText("1000");
        modal->findChild<QPushButton *>("pushButton_4")->click();
    });
    click("addButton");
    const QList<IrCodeInfo> list = stored();
    QCOMPARE(list.size(), 2);
    QCOMPARE(QString::fromUtf8(list.at(0).name), QString(85, QChar(0x7535)));
    QCOMPARE(list.at(0).carrierfrequency, 1000000);
    // The text is stored exactly as typed, without tidying of blanks, case or single digits;
    // splitting it into bytes is left to the packet encoder.
    QCOMPARE(QByteArray(list.at(0).data), QByteArray("a\n  0B\tff"));
    QCOMPARE(list.at(1).carrierfrequency, 1000);
    QCOMPARE(QByteArray(list.at(1).data), QByteArray());
    QVERIFY(m_notifier->boxes.isEmpty());
}

void TstIRDlg::editStoresNameAndCarrier()
{
    // The first code has sort 7, so the check at the end can tell whether the edit touched it.
    store({code(4, "old", 38000, "01 02", 7), code(5, "other", 38000, "03")});
    open();
    tickCode(0);
    bool idReadOnly = false;
    bool dataReadOnly = false;
    int shownId = 0;
    onNextModal([&](QWidget *modal) {
        idReadOnly = modal->findChild<QSpinBox *>("spinBox")->isReadOnly();
        dataReadOnly = modal->findChild<QTextEdit *>("textEdit_2")->isReadOnly();
        shownId = modal->findChild<QSpinBox *>("spinBox")->value();
        modal->findChild<QLineEdit *>("lineEdit_2")->setText("renamed");
        modal->findChild<QLineEdit *>("lineEdit_3")->setText("36000");
        // The sort box can be changed here, yet the stored value must stay 7: an edit saves the
        // name and the carrier only.
        modal->findChild<QSpinBox *>("spinBox_2")->setValue(9);
        modal->findChild<QPushButton *>("pushButton_4")->click();
    });
    click("editButton");
    QVERIFY(idReadOnly);
    QVERIFY(dataReadOnly);
    QCOMPARE(shownId, 4);
    QCOMPARE(rowTexts(0), (QStringList{"4", "renamed", "36000", "01 02"}));
    QCOMPARE(codes()->item(0, 0)->checkState(), Qt::Unchecked);
    const IrCodeInfo saved = stored().first();
    QCOMPARE(QByteArray(saved.name), QByteArray("renamed"));
    QCOMPARE(saved.carrierfrequency, 36000);
    QCOMPARE(saved.sort, 7);
    QCOMPARE(QByteArray(saved.data), QByteArray("01 02"));
}

void TstIRDlg::deleteRemovesTheTickedCodes()
{
    store({code(1, "a", 38000, "01"), code(2, "b", 38000, "02"), code(3, "c", 38000, "03")});
    // Deleting needs no device, so the device table is left empty.
    open({});
    tickCode(0);
    // Rows 0 and 2 are apart on purpose: once row 0 is removed, row 2 becomes row 1, and a
    // deletion that kept using old row numbers would hit the wrong code.
    tickCode(2);
    click("deleteButton");
    QCOMPARE(codes()->rowCount(), 1);
    QCOMPARE(rowTexts(0).first(), QStringLiteral("2"));
    QCOMPARE(stored().size(), 1);
    QCOMPARE(m_notifier->boxes.size(), 0);
}

void TstIRDlg::tickAllHeader()
{
    store({code(1, "a", 38000, "01"), code(2, "b", 38000, "02")});
    open();
    // Emits the header's own signal in place of a mouse click, which avoids depending on the pixel
    // position of the section.
    auto header = [&](QTableWidget *t) { emit t->horizontalHeader()->sectionClicked(0); };
    header(codes());
    QCOMPARE(m_dlg->checkedCodes().size(), 2);
    header(codes());
    QCOMPARE(m_dlg->checkedCodes().size(), 0);
    // The flag does not follow hand ticks: the next click ticks again.
    tickDevice(0);
    tickDevice(1);
    tickDevice(2);
    header(devices());
    QCOMPARE(m_dlg->checkedIps(), kDevices);
    header(devices());
    QCOMPARE(m_dlg->checkedIps(), QStringList());
    // Everything is unticked at this point, so if column 1 also toggled, all devices would now be
    // ticked.
    emit devices()->horizontalHeader()->sectionClicked(1);
    QCOMPARE(m_dlg->checkedIps(), QStringList());
}

void TstIRDlg::applySendsPacketsCodeByCode()
{
    store({code(7, "a", 38000, "01 A2 FF"), code(8, "b", 36000, "0A"), code(9, "c", 38000, "0B")});
    open();
    tickCode(0);
    tickCode(1);
    tickDevice(0);
    tickDevice(1);
    tickDevice(2);
    // Has to be attached before the click, or the first packets could go out unrecorded.
    QSignalSpy sent(m_dlg->controller()->sender(), &PacedSendController::signalSent);
    click("pushButton");
    QVERIFY(waitForBox("发送成功"));
    // Two ticked codes times three ticked devices; the third code is not ticked and must not
    // appear.
    QCOMPARE(sent.count(), 6);
    const QByteArray first = hex("07 00 00 00 03 00 00 00 70 94 00 00 01 A2 FF");
    const QByteArray second = hex("08 00 00 00 01 00 00 00 A0 8C 00 00 0A");
    for (int i = 0; i < 6; ++i) {
        // The first code goes to all three devices before the second starts: sends 0 to 2 carry
        // code 7, sends 3 to 5 carry code 8, and i % 3 gives the device.
        QCOMPARE(sent.at(i).at(0).toString(), kDevices.at(i % 3));
        QCOMPARE(sent.at(i).at(1).toInt(), int(kCodePort));
        QCOMPARE(sent.at(i).at(2).toByteArray(), i < 3 ? first : second);
    }
    // Send 2 is the last of the first code and send 3 the first of the second. The fourth signal
    // argument must grow by at least 10,000,000 between them, which pins the pause between codes.
    QVERIFY(sent.at(3).at(3).toLongLong() - sent.at(2).at(3).toLongLong() >= 10 * 1000000LL);
    // A sent packet may not have been read by the fake device yet, so its list is polled and not
    // compared at once.
    for (FakeJsonDevice *node : m_codeNodes)
        QTRY_COMPARE(node->texts(), (QList<QByteArray>{first, second}));
}

void TstIRDlg::codeWithoutBytesIsNotSent()
{
    // "zz" holds no hex byte, so code 1 encodes to nothing while code 2 is still sent.
    store({code(1, "a", 38000, "zz"), code(2, "b", 38000, "01")});
    open();
    tickCode(0);
    tickCode(1);
    tickDevice(1);
    QSignalSpy sent(m_dlg->controller()->sender(), &PacedSendController::signalSent);
    click("pushButton");
    // The operator asked for both codes: the one that went nowhere is told.
    QVERIFY(waitForBox("1个红外配置没有数据，未发送"));
    // The warning stands in place of the success message and does not come in addition to it.
    QCOMPARE(m_notifier->texts(), QStringList{"1个红外配置没有数据，未发送"});
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(2).toByteArray(), hex("02000000 01000000 70940000 01"));
}

void TstIRDlg::applyReportsPacketsThatDidNotGoOut()
{
    store({code(1, "a", 38000, "01"), code(2, "b", 38000, "02")});
    // An IPv6 address on the IPv4 socket is refused by the system: a send
    // that fails without anything leaving.
    open({"127.0.0.2", "::1"});
    tickCode(0);
    tickCode(1);
    tickDevice(0);
    tickDevice(1);
    QSignalSpy failed(m_dlg->controller()->sender(), &PacedSendController::signalSendFailed);
    click("pushButton");
    QVERIFY(waitForBox("发送失败：2个数据包未能发出"));
    QCOMPARE(m_notifier->texts(), QStringList{"发送失败：2个数据包未能发出"});
    // Both codes fail on the second address while the first device still receives both, so a
    // failure does not stop the remaining sends.
    QCOMPARE(failed.count(), 2);
    QTRY_COMPARE(m_codeNodes.at(0)->count(), 2);

    // The count belongs to one apply: the next, to the good device only, succeeds.
    devices()->item(1, 0)->setCheckState(Qt::Unchecked);
    // The codes are still ticked after an apply, so this click sends them again without further
    // setup.
    click("pushButton");
    QVERIFY(waitForBox("发送成功"));
}

void TstIRDlg::testAndClearSendTheirCommands()
{
    store({code(7, "a", 38000, "01")});
    open();
    tickCode(0);
    tickDevice(0);
    tickDevice(2);
    click("pushButton_4");
    // The command carries the code's id, 7, and not its row number, 0. It reaches the ticked
    // devices 0 and 2 on the command port.
    QTRY_COMPARE(m_commandNodes.at(0)->texts(), QList<QByteArray>{R"({"cmd":"callirnumber","irnumber":7})"});
    QTRY_COMPARE(m_commandNodes.at(2)->texts(), QList<QByteArray>{R"({"cmd":"callirnumber","irnumber":7})"});
    // Clearing concerns the devices alone and must work with no code ticked.
    codes()->item(0, 0)->setCheckState(Qt::Unchecked);
    click("pushButton_2");
    QVERIFY(waitForBox("发送成功"));
    QTRY_COMPARE(m_commandNodes.at(2)->count(), 2);
    QCOMPARE(m_commandNodes.at(2)->texts().last(), QByteArray(R"({"cmd":"clearirnumber"})"));
    QCOMPARE(m_commandNodes.at(1)->count(), 0);
    // The single box belongs to the clear command; the test command sends without reporting
    // success.
    QCOMPARE(m_notifier->texts(), QStringList{"发送成功"});
    // Clearing removes codes on the devices, and the local library keeps its row.
    QCOMPARE(stored().size(), 1);
}

void TstIRDlg::refusals_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("codesTicked");
    QTest::addColumn<int>("devicesTicked");
    QTest::addColumn<QString>("message");
    // The counts say how many rows are ticked from the top. Apply needs at least one of each, test
    // exactly one code and at least one device, clear at least one device, edit exactly one code,
    // and learn exactly one of each.
    QTest::newRow("apply without device") << "pushButton" << 1 << 0 << "请至少勾选一个设备";
    QTest::newRow("apply without code") << "pushButton" << 0 << 1 << "请至少勾选一个红外配置";
    QTest::newRow("test with two codes") << "pushButton_4" << 2 << 1 << "请勾选一个红外配置";
    QTest::newRow("test without device") << "pushButton_4" << 1 << 0 << "请至少勾选一个设备";
    QTest::newRow("clear without device") << "pushButton_2" << 1 << 0 << "请至少勾选一个设备";
    QTest::newRow("edit with two codes") << "editButton" << 2 << 0 << "请勾选一个红外配置";
    QTest::newRow("learn with two devices") << "pushButton_3" << 1 << 2 << "请勾选一个设备和一个红外配置";
    QTest::newRow("learn without code") << "pushButton_3" << 0 << 1 << "请勾选一个设备和一个红外配置";
}

void TstIRDlg::refusals()
{
    QFETCH(QString, button);
    QFETCH(int, codesTicked);
    QFETCH(int, devicesTicked);
    QFETCH(QString, message);
    store({code(1, "a", 38000, "01"), code(2, "b", 38000, "02")});
    open();
    for (int i = 0; i < codesTicked; ++i)
        tickCode(i);
    for (int i = 0; i < devicesTicked; ++i)
        tickDevice(i);
    // The temporary byte array lives until the end of this statement, which covers the whole
    // click.
    click(button.toLatin1().constData());
    QVERIFY(waitForBox(message));
    QCOMPARE(m_notifier->texts(), QStringList{message});
    QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));
    // A refused action must leave nothing queued, not merely show the message.
    QVERIFY(m_dlg->controller()->sender()->isIdle());
}

void TstIRDlg::learnUpdatesTheRow()
{
    FakeTcpNode node;
    // The report begins with the carrier as a little-endian 32-bit number, A0 8C 00 00 for 36000,
    // followed by the code bytes. The script cuts it inside that number with a 20 ms gap, so the
    // two pieces must be joined before they are read.
    node.setScript({FakeTcpNode::send(hex("A0 8C")), FakeTcpNode::delay(20), FakeTcpNode::send(hex("00 00 01 A2 FF"))});
    // Listens on the address of device row 1, the one ticked below, since the learn form connects
    // to the ticked device.
    QVERIFY(node.listen(kDevices.at(1), quint16(IRDlg::kLearnPort)));
    store({code(3, "tv", 38000, "0A 0B", 5), code(4, "other", 38000, "0C")});
    open();
    tickCode(0);
    tickDevice(1);
    QString shownIp;
    QString carrier;
    QString keyCode;
    onNextModal([&](QWidget *modal) {
        auto *learn = qobject_cast<IrLearnFormDlg *>(modal);
        QVERIFY(learn);
        shownIp = learn->findChild<QLineEdit *>("lineEdit")->text();
        // The two pieces must not be split by a slow machine.
        learn->controller()->setGatherInterval(2000);
        learn->findChild<QPushButton *>("pushButton")->click();
        // The wait of 5 seconds must exceed the gather interval of 2 seconds. On a timeout this
        // only warns, because a QVERIFY would leave the handler with the form still open and the
        // outer click would not return.
        if (!QTest::qWaitFor([&] { return !learn->getKeyCode().isEmpty(); }, 5000))
            qWarning("no report arrived");
        carrier = learn->findChild<QLabel *>("label_6")->text();
        keyCode = learn->getKeyCode();
        learn->findChild<QPushButton *>("pushButton_4")->click();
    });
    click("pushButton_3");
    QCOMPARE(shownIp, kDevices.at(1));
    QCOMPARE(carrier, QStringLiteral("36000"));
    QCOMPARE(keyCode, QStringLiteral("01 A2 FF"));
    QCOMPARE(rowTexts(0), (QStringList{"3", "tv", "36000", "01 A2 FF"}));
    // Storing a learned code clears the tick, as saving an edit does.
    QCOMPARE(codes()->item(0, 0)->checkState(), Qt::Unchecked);
    const IrCodeInfo saved = stored().first();
    QCOMPARE(QByteArray(saved.data), QByteArray("01 A2 FF"));
    QCOMPARE(saved.carrierfrequency, 36000);
    // Learning replaces the data and the carrier; sort and name must come through unchanged.
    QCOMPARE(saved.sort, 5);
    QCOMPARE(QByteArray(saved.name), QByteArray("tv"));
}

void TstIRDlg::saveBeforeAnyReportKeepsTheCode()
{
    store({code(3, "tv", 36000, "0A 0B")});
    open();
    tickCode(0);
    tickDevice(0);
    // Saves at once, with no learning started and no text typed, so there is nothing to store and
    // the old code must not be overwritten by an empty one.
    onNextModal([&](QWidget *modal) { modal->findChild<QPushButton *>("pushButton_4")->click(); });
    click("pushButton_3");
    QCOMPARE(rowTexts(0), (QStringList{"3", "tv", "36000", "0A 0B"}));
    QCOMPARE(QByteArray(stored().first().data), QByteArray("0A 0B"));
    QCOMPARE(stored().first().carrierfrequency, 36000);
    // A code typed by hand is taken like a learned one.
    onNextModal([&](QWidget *modal) {
        modal->findChild<QTextEdit *>("textEdit")->setPlainText("0D 0E");
        modal->findChild<QPushButton *>("pushButton_4")->click();
    });
    // No row is ticked again here, so the save without changes must have left both ticks in place.
    click("pushButton_3");
    QCOMPARE(QByteArray(stored().first().data), QByteArray("0D 0E"));
    // No report supplied a carrier, so the typed code is stored with 38000 and not with the 36000
    // the row had before.
    QCOMPARE(stored().first().carrierfrequency, 38000);
}

// The moc output below is needed because the Q_OBJECT class is defined in this .cpp, and it has to
// follow the class definition.
QTEST_MAIN(TstIRDlg)
#include "tst_irdlg.moc"
