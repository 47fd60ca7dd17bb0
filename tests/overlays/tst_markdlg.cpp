/*
 * Drives a MarkDlg through its child widgets, without showing it, and checks what markInfo()
 * returns afterwards. Each test starts from the same sample mark, edits fields by object name and
 * clicks the submit or quit button. A valid submit carries the edits into the mark; a bad colour
 * or a cancel leaves the mark as it was set. Message boxes go to a recording notifier, so tests
 * can read their text.
 */
#include <QtTest>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <memory>

#include "app/utf8text.h"
#include "overlays/markdlg.h"
#include "tests/support/recordingnotifier.h"

namespace {

// Leaves opacity at its default, which showsTheMark() expects to appear as an unchecked box.
MarkInfo sample()
{
    MarkInfo m;
    copyUtf8Field(m.text, QByteArray("入口"));
    m.font = 80;
    m.left = 1920;
    m.top = 0;
    m.width = 360;
    m.height = 100;
    copyUtf8Field(m.fcolor, QByteArray("#FF0000FF"));
    copyUtf8Field(m.bcolor, QByteArray("#FFFFFFFF"));
    return m;
}

} // namespace

class TstMarkDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void showsTheMark();
    void returnsTheEditedMark();
    void longTextIsCutBetweenCharacters();
    void badColourIsRefused_data();
    void badColourIsRefused();
    void cancelLeavesTheMark();

private:
    // The result is null when no child has this type and object name, and the tests use it
    // unchecked, so the names must match those in the dialog.
    template <class T> T *child(const char *name) const { return m_dlg->findChild<T *>(QLatin1String(name)); }
    // Declared before the dialog and therefore destroyed after it.
    std::unique_ptr<RecordingNotifier> m_notifier;
    std::unique_ptr<MarkDlg> m_dlg;
};

void TstMarkDlg::init()
{
    // The old dialog goes before the notifier of the previous test is replaced. The new notifier
    // is installed before the next dialog is built.
    m_dlg.reset();
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    m_dlg.reset(new MarkDlg);
    m_dlg->setMarkInfo(sample());
}

void TstMarkDlg::showsTheMark()
{
    QCOMPARE(child<QLineEdit>("textEdit")->text(), QStringLiteral("入口"));
    QCOMPARE(child<QSpinBox>("fontSpin")->value(), 80);
    QCOMPARE(child<QSpinBox>("leftSpin")->value(), 1920);
    QCOMPARE(child<QSpinBox>("widthSpin")->value(), 360);
    QCOMPARE(child<QSpinBox>("heightSpin")->value(), 100);
    QCOMPARE(child<QLineEdit>("fcolorEdit")->text(), QStringLiteral("#FF0000FF"));
    QCOMPARE(child<QLineEdit>("bcolorEdit")->text(), QStringLiteral("#FFFFFFFF"));
    QVERIFY(!child<QCheckBox>("opacityCheck")->isChecked());
}

void TstMarkDlg::returnsTheEditedMark()
{
    child<QLineEdit>("textEdit")->setText(QStringLiteral("Exit"));
    child<QSpinBox>("fontSpin")->setValue(40);
    child<QSpinBox>("topSpin")->setValue(540);
    child<QSpinBox>("widthSpin")->setValue(500);
    child<QLineEdit>("bcolorEdit")->setText(QStringLiteral("#80112233"));
    child<QCheckBox>("opacityCheck")->setChecked(true);
    child<QPushButton>("submitButton")->click();
    // click() runs the connected slots directly, so the result is set without an event loop.
    QCOMPARE(m_dlg->result(), int(QDialog::Accepted));
    const MarkInfo m = m_dlg->markInfo();
    QCOMPARE(fieldText(m.text), QStringLiteral("Exit"));
    QCOMPARE(m.font, 40);
    // The left position, height and text colour were not edited and must come back as they were in
    // the sample.
    QCOMPARE(m.left, 1920);
    QCOMPARE(m.top, 540);
    QCOMPARE(m.width, 500);
    QCOMPARE(m.height, 100);
    QCOMPARE(fieldText(m.fcolor), QStringLiteral("#FF0000FF"));
    QCOMPARE(fieldText(m.bcolor), QStringLiteral("#80112233"));
    QCOMPARE(m.opacity, 1);
}

void TstMarkDlg::longTextIsCutBetweenCharacters()
{
    // 43 three-byte characters are 129 bytes: 42 of them (126 bytes) fit.
    child<QLineEdit>("textEdit")->setText(QString(43, QChar(0x6807)));
    child<QPushButton>("submitButton")->click();
    const MarkInfo m = m_dlg->markInfo();
    QCOMPARE(fieldText(m.text), QString(42, QChar(0x6807)));
    QCOMPARE(int(qstrlen(m.text)), 126);
}

void TstMarkDlg::badColourIsRefused_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // Seven characters where nine are needed. The next row has enough characters but no leading
    // hash, and the last has the right length with G in place of a hex digit.
    QTest::newRow("short text colour") << QByteArray("fcolorEdit") << "#FF0000" << "文字颜色须为#AARRGGBB";
    QTest::newRow("no hash") << QByteArray("fcolorEdit") << "FF0000FFAA" << "文字颜色须为#AARRGGBB";
    QTest::newRow("not hex background") << QByteArray("bcolorEdit") << "#GG000000" << "背景颜色须为#AARRGGBB";
}

void TstMarkDlg::badColourIsRefused()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    m_dlg->findChild<QLineEdit *>(QString::fromLatin1(field))->setText(value);
    child<QPushButton>("submitButton")->click();
    // Waits, since the box may be recorded after click() has returned.
    QTRY_COMPARE(m_notifier->boxes.size(), 1);
    QCOMPARE(m_notifier->boxes.at(0).text, message);
    QVERIFY(m_dlg->result() != QDialog::Accepted);
    QCOMPARE(fieldText(m_dlg->markInfo().fcolor), QStringLiteral("#FF0000FF"));
}

void TstMarkDlg::cancelLeavesTheMark()
{
    child<QLineEdit>("textEdit")->setText(QStringLiteral("changed"));
    child<QPushButton>("quitButton")->click();
    QCOMPARE(m_dlg->result(), int(QDialog::Rejected));
    // The edited text is still in the widget, so markInfo() must return the stored mark, not read
    // the fields.
    QCOMPARE(fieldText(m_dlg->markInfo().text), QStringLiteral("入口"));
}

// Widgets need a QApplication, which this macro creates; the guiless variant would not.
QTEST_MAIN(TstMarkDlg)
#include "tst_markdlg.moc"
