#include <QtTest>

#include <malloc.h>

#include <cctype>
#include <functional>

#include <QRandomGenerator>
#include <QTextCodec>

#include "sources/xmlreplytext.h"

// Replies that spell their declared encoding each in a way of its own (case
// and separators: "ISO__8859--1", "iso.8859:1", ...) against the same number
// of replies that all spell it "ISO-8859-1", decoded in one run: what stays
// allocated afterwards must be the same, so a sender cannot grow the program
// by inventing names. The heap in use is the figure (RSS also shown).
class BenchXmlReplyText : public QObject
{
    Q_OBJECT
private slots:
    void manySpellingsOfOneEncoding();
};

namespace {
constexpr int kReplies = 100000;
// What a run may leave behind that has nothing to do with the names.
constexpr qint64 kSlackBytes = 1 << 20;

qint64 heapInUse()
{
    return qint64(mallinfo2().uordblks);
}

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * 4096;
}

QByteArray spelling(QRandomGenerator *random)
{
    static const char kSeparators[] = "-_ .:/";
    QByteArray name;
    for (const char c : QByteArray("iso88591")) {
        name += random->bounded(2) ? char(std::toupper(c)) : c;
        for (int n = int(random->bounded(4)); n > 0; --n)
            name += kSeparators[random->bounded(int(sizeof kSeparators) - 1)];
    }
    return name;
}

QByteArray reply(const QByteArray &encoding)
{
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?><a>Cam\xe9ra</a>";
}

struct Growth
{
    qint64 heap = 0;
    qint64 resident = 0;
};

// Decodes every reply make gives; false when one is not read as Latin-1.
bool decodeAll(const std::function<QByteArray(int)> &make, Growth *growth)
{
    const QString expected = QStringLiteral("<?xml version=\"1.0\"?><a>Caméra</a>");
    malloc_trim(0);
    const qint64 heap = heapInUse();
    const qint64 resident = residentBytes();
    for (int i = 0; i < kReplies; ++i) {
        if (XmlReplyText::decode(make(i)) != expected)
            return false;
    }
    malloc_trim(0);
    growth->heap = heapInUse() - heap;
    growth->resident = residentBytes() - resident;
    return true;
}
} // namespace

void BenchXmlReplyText::manySpellingsOfOneEncoding()
{
    // Codecs, regular expressions and their caches made once, beforehand.
    XmlReplyText::decode(reply("ISO-8859-1"));
    XmlReplyText::decode(reply("iso_8859-1"));

    QList<QByteArray> names;
    QSet<QByteArray> distinct;
    QRandomGenerator random(11);
    while (names.size() < kReplies) {
        const QByteArray name = spelling(&random);
        if (!distinct.contains(name)) {
            distinct.insert(name);
            names << name;
        }
    }
    const QByteArray same = reply("ISO-8859-1");

    Growth baseline;
    Growth measured;
    QVERIFY(decodeAll([&same](int) { return same; }, &baseline));
    QVERIFY(decodeAll([&names](int i) { return reply(names.at(i)); }, &measured));
    qInfo("%d replies, one spelling: heap %+lld KiB, resident %+lld KiB", kReplies, baseline.heap / 1024,
          baseline.resident / 1024);
    qInfo("%d replies, %d spellings: heap %+lld KiB, resident %+lld KiB", kReplies, int(distinct.size()),
          measured.heap / 1024, measured.resident / 1024);

    // For comparison only: the codec lookup asked for every name as sent.
    malloc_trim(0);
    const qint64 before = heapInUse();
    int found = 0;
    for (const QByteArray &name : qAsConst(names))
        found += QTextCodec::codecForName(name) ? 1 : 0;
    malloc_trim(0);
    qInfo("the codec lookup asked for each spelling: %d found, heap %+lld KiB", found, (heapInUse() - before) / 1024);

    QVERIFY2(measured.heap <= baseline.heap + kSlackBytes,
             qPrintable(QStringLiteral("%1 bytes more than the baseline").arg(measured.heap - baseline.heap)));
}

QTEST_GUILESS_MAIN(BenchXmlReplyText)
#include "bench_xmlreplytext.moc"
