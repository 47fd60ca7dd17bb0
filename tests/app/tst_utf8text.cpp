#include <QtTest>

#include "app/utf8text.h"

class TestUtf8Text : public QObject
{
    Q_OBJECT
private slots:
    void cutsBetweenCharacters_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("max");
        QTest::addColumn<QByteArray>("cut");
        const QByteArray two = QString::fromUtf8("ä").toUtf8();    // 2 bytes
        const QByteArray three = QString::fromUtf8("界").toUtf8(); // 3 bytes
        const QByteArray four = QString::fromUtf8("😀").toUtf8();  // 4 bytes
        QTest::newRow("short enough") << QByteArray("abc") << 3 << QByteArray("abc");
        QTest::newRow("ASCII cut") << QByteArray("abcdef") << 4 << QByteArray("abcd");
        QTest::newRow("inside a 2-byte character") << "a" + two << 2 << QByteArray("a");
        QTest::newRow("inside a 3-byte character") << three + three << 5 << three;
        QTest::newRow("inside a 4-byte character") << "ab" + four << 5 << QByteArray("ab");
        QTest::newRow("just after a character") << three + three << 3 << three;
        QTest::newRow("at a zero byte") << QByteArray("ab\0cd", 5) << 10 << QByteArray("ab");
        QTest::newRow("nothing fits") << three << 0 << QByteArray();
    }

    void cutsBetweenCharacters()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, max);
        QFETCH(QByteArray, cut);
        QCOMPARE(cutUtf8(text, max), cut);
    }

    void fillsTheFieldTerminated()
    {
        char field[6];
        std::memset(field, 'x', sizeof field);
        copyUtf8Field(field, QString::fromUtf8("a界界"));
        QCOMPARE(QByteArray(field), QString::fromUtf8("a界").toUtf8());
        QCOMPARE(field[4], '\0');
        QCOMPARE(field[5], '\0');
    }

    void readsTheFieldToItsTerminator()
    {
        char field[8] = "a\0bc";
        QCOMPARE(fieldText(field), QStringLiteral("a"));
        // A field that fills its width is read to its end and no further.
        char full[4];
        std::memcpy(full, "\xe7\x95\x8cz", 4);
        QCOMPARE(fieldText(full), QString::fromUtf8("界z"));
    }
};

QTEST_GUILESS_MAIN(TestUtf8Text)
#include "tst_utf8text.moc"
