/*
 * Holds the translation sources against each other, against the program's sources and against a
 * list of known faults. Files are read by readEntries into flat entries; faults judges single
 * entries, while keysOf turns a file into a set that can be subtracted from another. Before the
 * tests, initTestCase runs scripts/lupdate into a temporary folder, and everyCaptionOfTheSources
 * compares the committed files with that result. The checker itself is tested too, on small XML
 * pieces wrapped by ts, since a checker that finds nothing would let the other tests pass.
 */
#include <QtTest>

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

// The translation sources in Resources/assets/lang: the captions are written
// in Simplified Chinese (language_cn.ts may stay untranslated); every other
// language must translate every caption, so that no window shows Chinese
// captions, or empty ones, in between its own.
class TstTranslationFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyEntryTranslated_data();
    void everyEntryTranslated();
    void sameCaptionsInEveryFile();
    void everyCaptionOfTheSources_data();
    void everyCaptionOfTheSources();
    void checkerFindsFaults_data();
    void checkerFindsFaults();

private:
    // The four files as scripts/lupdate makes them from today's sources.
    QTemporaryDir m_updated;
};

namespace {
// One message with the context it stood in. The type is copied from the translation element's
// attribute, so it is empty for a finished translation.
struct Entry
{
    QString context;
    QString source;
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete" or empty
};

// Reads the XML in one forward pass. The context is kept from the last name element and copied
// into each message that follows. An entry is appended when its translation element has been read,
// so a message without one yields no entry. The error is written only when there is one, and the
// entries read up to then are returned with it; callers pass in an empty string and test it first.
QList<Entry> readEntries(const QByteArray &xml, QString *error)
{
    QList<Entry> entries;
    QXmlStreamReader reader(xml);
    QString context;
    Entry entry;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const auto name = reader.name();
        if (name == QLatin1String("name")) {
            context = reader.readElementText();
        } else if (name == QLatin1String("message")) {
            entry = Entry{context, {}, {}, {}};
        } else if (name == QLatin1String("source")) {
            entry.source = reader.readElementText();
        } else if (name == QLatin1String("translation")) {
            entry.type = reader.attributes().value(QLatin1String("type")).toString();
            // Plural translations hold numerusform child elements, and the default mode of
            // readElementText raises an error on a child. Their texts are joined: "%n device" and
            // "%n devices" become "%n device%n devices".
            entry.translation = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            entries.append(entry);
        }
    }
    if (reader.hasError())
        *error = reader.errorString();
    return entries;
}

// Placeholders ("%1", "%L2") each translation must keep, as many as the source holds.
QMap<QString, int> placeholders(const QString &text)
{
    // The L asks for a localized number and does not change which argument is meant, so it is
    // dropped before counting. "%1 / %2" and "%2 of %L1" both give one of %1 and one of %2,
    // whatever their order. The plural marker %n does not match.
    static const QRegularExpression re(QStringLiteral("%L?[1-9]"));
    QMap<QString, int> found;
    auto it = re.globalMatch(text);
    while (it.hasNext())
        ++found[it.next().captured().remove(QLatin1Char('L'))];
    return found;
}

// One line per fault of the file's entries; empty when there is none.
QStringList faults(const QList<Entry> &entries)
{
    QStringList out;
    // The checks exclude one another, so an entry gives one line at most. The type comes first: an
    // unfinished entry is reported as such even if it has a text.
    for (const Entry &e : entries) {
        const QString where = e.context + QStringLiteral(" \"") + e.source + QStringLiteral("\": ");
        if (!e.type.isEmpty())
            out << where + e.type;
        else if (e.translation.trimmed().isEmpty())
            out << where + QStringLiteral("empty");
        else if (placeholders(e.source) != placeholders(e.translation))
            out << where + QStringLiteral("placeholders differ in \"") + e.translation + QLatin1Char('"');
    }
    return out;
}

QString tsPath(const QString &language)
{
    // The macro must be a string literal, because it is joined with the rest of the path at
    // compile time; arg() fills in the language at run time.
    return QStringLiteral(TRIVANE_SOURCE_DIR "/Resources/assets/lang/language_%1.ts").arg(language);
}

// An unopened file gives an empty list and a filled error. An empty list alone does not say which
// went wrong, so callers look at the error before the entries.
QList<Entry> readFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    return readEntries(file.readAll(), error);
}

// The context is part of the key, so the same caption in two windows counts as two, while a repeat
// within one context counts once.
QSet<QString> keysOf(const QList<Entry> &entries)
{
    QSet<QString> keys;
    for (const Entry &e : entries)
        keys.insert(e.context + QStringLiteral(": ") + e.source);
    return keys;
}

QByteArray ts(const QByteArray &messages)
{
    // Every piece gets the context "W", which is why the expected faults start with that letter.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TS version=\"2.1\" language=\"en\">\n<context>\n"
           "<name>W</name>\n" + messages + "</context>\n</TS>\n";
}
} // namespace

void TstTranslationFiles::initTestCase()
{
    // When a check fails here, QtTest runs none of the test functions, so none of them sees a
    // half-filled folder.
    QVERIFY(m_updated.isValid());
    QProcess lupdate;
    // Joins the error output to the normal output, so that readAll below shows the script's
    // complaint as the failure text.
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Hands the script the tool's path from the build; the rest of the environment is kept, PATH
    // included, by which bash is found.
    env.insert(QStringLiteral("LUPDATE"), QStringLiteral(TRIVANE_LUPDATE));
    lupdate.setProcessEnvironment(env);
    lupdate.start(QStringLiteral("bash"), {QStringLiteral(TRIVANE_SOURCE_DIR "/scripts/lupdate"),
                                           QStringLiteral("--into"), m_updated.path()});
    // False both when bash could not be started and when it took longer than 60 seconds;
    // errorString tells which.
    QVERIFY2(lupdate.waitForFinished(60000), qPrintable(lupdate.errorString()));
    // The exit code means something only after a normal exit, so the status is asked first.
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
             lupdate.readAll().constData());
}

void TstTranslationFiles::everyEntryTranslated_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en";
    QTest::newRow("Traditional Chinese") << "zh_tw";
    QTest::newRow("Russian") << "ru";
}

void TstTranslationFiles::everyEntryTranslated()
{
    QFETCH(QString, language);
    QString error;
    const QList<Entry> entries = readFile(tsPath(language), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // An empty list has no faults and would pass below.
    QVERIFY(!entries.isEmpty());
    const QStringList found = faults(entries);
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 of %2 entries:\n").arg(found.size()).arg(entries.size())
                                         + found.join(QLatin1Char('\n'))));
}

void TstTranslationFiles::sameCaptionsInEveryFile()
{
    // scripts/lupdate updates the four files together; a caption missing from
    // one of them shows in Chinese in that language.
    QMap<QString, QSet<QString>> keys;
    // The "cn" file is the yardstick and is in the list as well; compared with itself it gives two
    // empty differences.
    for (const char *language : {"cn", "en", "zh_tw", "ru"}) {
        QString error;
        const QList<Entry> entries = readFile(tsPath(QString::fromLatin1(language)), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (const Entry &e : entries)
            keys[QString::fromLatin1(language)].insert(e.context + QLatin1Char('\n') + e.source);
    }
    for (const QString &language : keys.keys()) {
        // Both directions are needed: a file holding captions A and C against A and B in "cn"
        // lacks B and has C extra, though the two are equally long.
        const QSet<QString> missing = keys.value(QStringLiteral("cn")) - keys.value(language);
        const QSet<QString> extra = keys.value(language) - keys.value(QStringLiteral("cn"));
        QVERIFY2(missing.isEmpty(), qPrintable(language + QStringLiteral(" lacks: ") + missing.values().join(", ")));
        QVERIFY2(extra.isEmpty(), qPrintable(language + QStringLiteral(" has extra: ") + extra.values().join(", ")));
    }
}

void TstTranslationFiles::everyCaptionOfTheSources_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("Simplified Chinese") << "cn";
    QTest::newRow("English") << "en";
    QTest::newRow("Traditional Chinese") << "zh_tw";
    QTest::newRow("Russian") << "ru";
}

void TstTranslationFiles::everyCaptionOfTheSources()
{
    // A caption added to the sources without running scripts/lupdate shows in
    // Chinese in every language; one the sources dropped is dead weight that
    // hides which captions are really there.
    QFETCH(QString, language);
    QString error;
    const QSet<QString> committed = keysOf(readFile(tsPath(language), &error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QSet<QString> fromSources =
        keysOf(readFile(m_updated.filePath(QStringLiteral("language_%1.ts").arg(language)), &error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // If the script produced files without captions, both sets could be empty and agree; this
    // stops that from passing.
    QVERIFY(!fromSources.isEmpty());
    QStringList missing = (fromSources - committed).values();
    QStringList gone = (committed - fromSources).values();
    // The order of a QSet is arbitrary. Sorting keeps the failure text the same from run to run.
    missing.sort();
    gone.sort();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("captions of the sources missing (run scripts/lupdate):\n")
                                           + missing.join(QLatin1Char('\n'))));
    QVERIFY2(gone.isEmpty(), qPrintable(QStringLiteral("captions no source holds (run scripts/lupdate):\n")
                                        + gone.join(QLatin1Char('\n'))));
}

void TstTranslationFiles::checkerFindsFaults_data()
{
    QTest::addColumn<QByteArray>("messages");
    QTest::addColumn<QString>("fault"); // empty: none
    QTest::newRow("translated") << QByteArray("<message><source>关闭</source><translation>Close</translation></message>")
                                << QString();
    // The text is there, yet the type alone makes it a fault.
    QTest::newRow("unfinished with text")
        << QByteArray("<message><source>关闭</source><translation type=\"unfinished\">Close</translation></message>")
        << "W \"关闭\": unfinished";
    QTest::newRow("empty") << QByteArray("<message><source>关闭</source><translation></translation></message>")
                           << "W \"关闭\": empty";
    // The reader keeps the single space, so it is the trimming in faults that turns this into
    // "empty".
    QTest::newRow("blank") << QByteArray("<message><source>关闭</source><translation> </translation></message>")
                           << "W \"关闭\": empty";
    QTest::newRow("vanished")
        << QByteArray("<message><source>旧</source><translation type=\"vanished\">Old</translation></message>")
        << "W \"旧\": vanished";
    // The source counts one %1 and the translation none, so the two maps differ.
    QTest::newRow("placeholder dropped")
        << QByteArray("<message><source>共%1个</source><translation>Total</translation></message>")
        << "W \"共%1个\": placeholders differ in \"Total\"";
    QTest::newRow("placeholders reordered")
        << QByteArray("<message><source>%1 / %2</source><translation>%2 of %L1</translation></message>")
        << QString();
    // Two things are covered: the nested elements are read without an error, and %n, twice in the
    // joined text but once in the source, is not counted.
    QTest::newRow("plural forms")
        << QByteArray("<message numerus=\"yes\"><source>%n 台</source><translation>"
                      "<numerusform>%n device</numerusform><numerusform>%n devices</numerusform>"
                      "</translation></message>")
        << QString();
}

void TstTranslationFiles::checkerFindsFaults()
{
    QFETCH(QByteArray, messages);
    QFETCH(QString, fault);
    QString error;
    const QList<Entry> entries = readEntries(ts(messages), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Without this, a piece that was not read at all would look like one without faults.
    QCOMPARE(entries.size(), 1);
    QCOMPARE(faults(entries), fault.isEmpty() ? QStringList() : QStringList{fault});
}

QTEST_GUILESS_MAIN(TstTranslationFiles)
#include "tst_translationfiles.moc"
