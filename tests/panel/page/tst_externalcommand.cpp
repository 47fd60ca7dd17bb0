/*
 * Checks how a JSON command from outside is read into an ExternalCommand and matched to a page and
 * to one of its elements. Reading turns the page name into a file name, which addresses() then
 * compares; the element is found by name in the page's list and returned as an index, or -1.
 */
#include <QLabel>
#include <QtTest>

#include "panel/page/externalcommand.h"

// How a page reads an outside command: which page it addresses, which
// strings it carries, which element it reaches.
class TstExternalCommand : public QObject
{
    Q_OBJECT
private slots:
    void pageName_data();
    void pageName();
    void keysReadAsStrings();
    void firstLiveElementByName();
};

void TstExternalCommand::pageName_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("without extension") << "main" << "main.json";
    QTest::newRow("with extension") << "main.json" << "main.json";
    // Only the lower-case ending counts as an extension, so ".JSON" gets another ".json" behind
    // it.
    QTest::newRow("other case of the extension") << "main.JSON" << "main.JSON.json";
    QTest::newRow("empty stays empty") << "" << "";
}

void TstExternalCommand::pageName()
{
    QFETCH(QString, page);
    QFETCH(QString, fileName);
    const ExternalCommand c = ExternalCommand::read(QJsonObject{{"cmd", "ele_select"}, {"name", "b"}, {"page", page}});
    QCOMPARE(c.page, fileName);
    QVERIFY(c.addresses(fileName));
    // The comparison respects letter case: a command for "main.json" must not address "Main.json".
    // The second half exempts a row whose own file name is "Main.json".
    QVERIFY(!c.addresses(QStringLiteral("Main.json")) || fileName == QLatin1String("Main.json"));
}

void TstExternalCommand::keysReadAsStrings()
{
    // Values that are not strings are treated as absent and not converted: 21 does not become
    // "21", and a page of true stays empty instead of turning into a file name.
    const ExternalCommand numbers = ExternalCommand::read(
        QJsonObject{{"cmd", "text_set"}, {"name", 5}, {"page", true}, {"text", 21}, {"url", 1}, {"title", 2}});
    QCOMPARE(numbers.cmd, QStringLiteral("text_set"));
    QVERIFY(numbers.name.isEmpty());
    QVERIFY(numbers.page.isEmpty());
    QVERIFY(!numbers.hasText);
    QVERIFY(!numbers.hasTitle);
    QVERIFY(numbers.url.isEmpty());

    // An empty string is a given value, so hasText and hasTitle are true; this is how clearing a
    // text differs from not mentioning it.
    const ExternalCommand texts = ExternalCommand::read(
        QJsonObject{{"cmd", "video_change_source"}, {"text", ""}, {"url", "rtsp://127.0.0.2/a"}, {"title", ""}});
    QVERIFY(texts.hasText);
    QVERIFY(texts.hasTitle);
    QCOMPARE(texts.url, QStringLiteral("rtsp://127.0.0.2/a"));
    QVERIFY(!ExternalCommand::read(QJsonObject{}).hasTitle);
}

void TstExternalCommand::firstLiveElementByName()
{
    QLabel first;
    // On the heap, so that it can be destroyed in mid-test while its list entry stays.
    auto *gone = new QLabel;
    QVector<PageElementInfo> list(3);
    list[0].name = QStringLiteral("other");
    list[0].widget = &first;
    list[1].name = QStringLiteral("btn1");
    list[1].widget = &first;
    list[2].name = QStringLiteral("btn1");
    list[2].widget = gone;
    ExternalCommand c;
    c.name = QStringLiteral("btn1");
    QCOMPARE(c.findElement(list), 1);
    c.name = QStringLiteral("BTN1");
    QCOMPARE(c.findElement(list), -1);
    // The first entry decides, even when its widget went: a later namesake
    // is not reached in its place.
    list.swapItemsAt(1, 2);
    // The entry with the destroyed widget now sits at index 1, ahead of the live namesake at index
    // 2. The entry has to notice the deletion by itself, as nothing here clears it.
    delete gone;
    c.name = QStringLiteral("btn1");
    QCOMPARE(c.findElement(list), -1);
}

// Labels are widgets and need a full application object, so the variant without a GUI would not
// do.
QTEST_MAIN(TstExternalCommand)
#include "tst_externalcommand.moc"
