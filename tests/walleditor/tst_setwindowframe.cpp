/*
 * Drives a SetWindowFrame as a user would, through its spin boxes, combo box and buttons, and
 * watches the signals and message boxes that come out. The child widgets are looked up by object
 * name, so renaming one in the frame breaks these cases. RecordingNotifier takes the place of real
 * message boxes and has to be installed while the frame lives. Checks triggered by the apply
 * button run queued, so events must be processed before the outcome is read.
 */
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <memory>

#include "app/appstyle.h"
#include "app/globaldata.h"
#include "db/uidata.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "walleditor/setwindowframe.h"

class TstSetWindowFrame : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void checksBeforeEmitting_data();
    void checksBeforeEmitting();
    void modifyShowsTheOpenersWindow();
    void pressBesideThePanelCloses_data();
    void pressBesideThePanelCloses();
    void closeButtonCloses();
    void captionsFitInEveryLanguage_data();
    void captionsFitInEveryLanguage();

private:
    // Null if no child has that name, and the callers do not check for it.
    QSpinBox *spin(const char *name) const { return m_frame->findChild<QSpinBox *>(name); }
    QComboBox *combo() const { return m_frame->findChild<QComboBox *>("comboBox"); }
    void apply();

    // Declared before the frame, so that even without cleanup() the frame is destroyed first.
    std::unique_ptr<RecordingNotifier> m_notifier;
    std::unique_ptr<SetWindowFrame> m_frame;
};

void TstSetWindowFrame::init()
{
    m_notifier = std::make_unique<RecordingNotifier>();
    m_notifier->install();
    m_frame = std::make_unique<SetWindowFrame>();
    // Larger than the panel, which ends at x 571 and y 490, so that there is a margin to press on.
    m_frame->resize(853, 619);
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
}

void TstSetWindowFrame::cleanup()
{
    // The order matters: the frame goes first, then calls still queued are handled while the
    // notifier is there to take their boxes.
    m_frame.reset();
    QCoreApplication::processEvents();
    m_notifier.reset();
}

void TstSetWindowFrame::apply()
{
    QTest::mouseClick(m_frame->findChild<QPushButton *>("ApplyBtn"), Qt::LeftButton);
    // The check runs queued, after the click.
    QCoreApplication::processEvents();
}

// The type is the combo box index, 0 to add and 1 to modify. An empty message means that the
// rectangle is accepted. The limit is pinned from both sides: width 62 is refused as too small, 64
// x 64 is taken.
void TstSetWindowFrame::checksBeforeEmitting_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("message");
    QTest::newRow("width 62") << 0 << QRect(0, 0, 62, 1080) << "窗口太小";
    QTest::newRow("odd width: evenness first") << 0 << QRect(0, 0, 65, 1080) << "所有位置参数必须是偶数";
    QTest::newRow("left 1") << 0 << QRect(1, 0, 1920, 1080) << "所有位置参数必须是偶数";
    QTest::newRow("height 40") << 1 << QRect(0, 0, 1920, 40) << "窗口太小";
    QTest::newRow("64 x 64 at 0, 0 is taken") << 0 << QRect(0, 0, 64, 64) << "";
    QTest::newRow("modify") << 1 << QRect(100, 200, 640, 480) << "";
}

void TstSetWindowFrame::checksBeforeEmitting()
{
    QFETCH(int, type);
    QFETCH(QRect, rect);
    QFETCH(QString, message);
    // Has to come before the spin boxes are set, because changing the index refills them with
    // values of its own.
    combo()->setCurrentIndex(type);
    spin("spinBox_2")->setValue(rect.x());
    spin("spinBox_3")->setValue(rect.y());
    spin("spinBox_4")->setValue(rect.width());
    spin("spinBox_5")->setValue(rect.height());
    QSignalSpy added(m_frame.get(), &SetWindowFrame::signalAddWindow);
    QSignalSpy exited(m_frame.get(), &SetWindowFrame::signalExit);
    apply();
    // Accepted input gives one signal and no box; refused input gives one box and no signal.
    if (message.isEmpty()) {
        QTRY_COMPARE(added.count(), 1);
        // The signal carries the type first, then left, top, width and height.
        QCOMPARE(added.first(), (QVariantList{type, rect.x(), rect.y(), rect.width(), rect.height()}));
        QCoreApplication::processEvents();
        QVERIFY(m_notifier->boxes.isEmpty());
    } else {
        // The box opens after the handler has returned.
        QTRY_COMPARE(m_notifier->texts(), QStringList{message});
        QCOMPARE(added.count(), 0);
        QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));
        // What was typed stays.
        QCOMPARE(spin("spinBox_4")->value(), rect.width());
    }
    // Applying never closes the frame.
    QCOMPARE(exited.count(), 0);
    QVERIFY(m_frame->isVisible());
}

// Switches to modify and back, and checks which values the spin boxes take over each time.
void TstSetWindowFrame::modifyShowsTheOpenersWindow()
{
    QSpinBox *id = spin("spinBox");
    QLabel *idLabel = m_frame->findChild<QLabel *>("label_7");
    QVERIFY(id->isHidden() && idLabel->isHidden());
    QVERIFY(!id->isEnabled());
    QCOMPARE(combo()->itemText(0), QStringLiteral("添加窗口"));
    QCOMPARE(combo()->itemText(1), QStringLiteral("修改窗口"));
    // The opener's values must be set before the index changes, as the switch is what copies them
    // into the spin boxes.
    m_frame->setWindowId(17);
    m_frame->m_winLeft = 960;
    m_frame->m_winTop = 540;
    m_frame->m_winWidth = 1920;
    m_frame->m_winHeight = 1080;
    combo()->setCurrentIndex(1);
    QVERIFY(id->isVisible() && idLabel->isVisible());
    // The id is shown for information and stays disabled in both modes.
    QVERIFY(!id->isEnabled());
    QCOMPARE(id->value(), 17);
    QCOMPARE(spin("spinBox_2")->value(), 960);
    QCOMPARE(spin("spinBox_3")->value(), 540);
    // Going back to add drops the opener's values for the defaults, a 1920 x 1080 window at (0,
    // 0).
    combo()->setCurrentIndex(0);
    QVERIFY(id->isHidden());
    QCOMPARE(spin("spinBox_2")->value(), 0);
    QCOMPARE(spin("spinBox_3")->value(), 0);
    QCOMPARE(spin("spinBox_4")->value(), 1920);
    QCOMPARE(spin("spinBox_5")->value(), 1080);
}

void TstSetWindowFrame::pressBesideThePanelCloses_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("exits");
    // The panel lies at (50, 50), 521 x 440.
    QTest::newRow("margin left") << QPoint(20, 200) << 1;
    QTest::newRow("margin below") << QPoint(200, 500) << 1;
    // 50 + 521 = 571 is the first column outside the panel, so this press closes.
    QTest::newRow("just right of the panel") << QPoint(571, 200) << 1;
    QTest::newRow("panel's left edge") << QPoint(50, 200) << 0;
    // The last pixel inside is (50 + 521 - 1, 50 + 440 - 1) = (570, 489), so this press must not
    // close.
    QTest::newRow("panel's bottom-right corner") << QPoint(570, 489) << 0;
}

void TstSetWindowFrame::pressBesideThePanelCloses()
{
    QFETCH(QPoint, point);
    QCOMPARE(m_frame->findChild<QWidget *>("PopWidget")->geometry(), QRect(50, 50, 521, 440));
    // Checked first, since the points in the data mean nothing if the panel has moved or changed
    // its size.
    QSignalSpy exited(m_frame.get(), &SetWindowFrame::signalExit);
    // No release is sent: the press alone has to close the frame.
    QTest::mousePress(m_frame.get(), Qt::LeftButton, Qt::NoModifier, point);
    QTEST(exited.count(), "exits");
}

void TstSetWindowFrame::closeButtonCloses()
{
    QSignalSpy exited(m_frame.get(), &SetWindowFrame::signalExit);
    QTest::mouseClick(m_frame->findChild<QPushButton *>("ExBtn"), Qt::LeftButton);
    // Exactly one signal, so the click must not also count as a press beside the panel.
    QCOMPARE(exited.count(), 1);
}

// Language is the index stored in UIData, and the file is the translation it needs. The title
// shows that the translation was really loaded and not just the index changed.
void TstSetWindowFrame::captionsFitInEveryLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::newRow("Chinese") << 0 << "language_cn.qm" << "设置窗口大小";
    QTest::newRow("English") << 2 << "language_en.qm" << "Set window size";
    QTest::newRow("Russian") << 3 << "language_ru.qm" << "Размер окна";
}

void TstSetWindowFrame::captionsFitInEveryLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, file);
    // The frame from init() was built in the previous language, so a new one is made once the
    // translation, style sheet and fonts are in place.
    m_frame.reset();
    TestDatabase db;
    QVERIFY(db.dir().copyRunFile(QStringLiteral("Resources/assets/lang/") + file));
    QVERIFY(db.dir().copyRunFile(QStringLiteral("Resources/data/assets/qss/trivane.qss")));
    AppStyle::install();
    GlobalData::getInstance()->initStyleSheet();
    UIData::getInstance()->m_languageIndex = language;
    UIData::getInstance()->loadTranslator();
    GlobalData::getInstance()->initFonts();
    m_frame = std::make_unique<SetWindowFrame>();
    m_frame->resize(853, 619);
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    // Index 1 shows the id label too, which is hidden in add mode, so its caption is measured as
    // it is laid out.
    m_frame->findChild<QComboBox *>("comboBox")->setCurrentIndex(1);
    QTEST(m_frame->findChild<QLabel *>("label_3")->text(), "title");
    const QList<QWidget *> captioned{m_frame->findChild<QLabel *>("label_3"), m_frame->findChild<QLabel *>("label_9"),
                                     m_frame->findChild<QLabel *>("label_7"), m_frame->findChild<QLabel *>("label"),
                                     m_frame->findChild<QLabel *>("label_2"), m_frame->findChild<QLabel *>("label_4"),
                                     m_frame->findChild<QLabel *>("label_5"), m_frame->findChild<QPushButton *>("ApplyBtn"),
                                     m_frame->findChild<QComboBox *>("comboBox")};
    // A caption whose wanted width exceeds the widget's would be cut off; the message names the
    // widget concerned.
    for (QWidget *w : captioned)
        QVERIFY2(w->sizeHint().width() <= w->width(), qPrintable(w->objectName()));
    // A look at the frame: TRIVANE_GRAB_DIR names a folder for its picture.
    const QByteArray grabDir = qgetenv("TRIVANE_GRAB_DIR");
    if (!grabDir.isEmpty())
        m_frame->grab().save(QString::fromLocal8Bit(grabDir) + "/setwindowframe_" + QTest::currentDataTag() + ".png");
    // The frame goes before the language is set back to 0, the one whose texts the other cases
    // compare with.
    m_frame.reset();
    UIData::getInstance()->m_languageIndex = 0;
    UIData::getInstance()->loadTranslator();
}

QTEST_MAIN(TstSetWindowFrame)
#include "tst_setwindowframe.moc"
