/*
 * Checks that an audio button's object name, its on/off state and its painted colour stay in step.
 * The button sits under a parent whose style sheet picks the background by object name, and is
 * switched first by toggling, then by setting the state. Reading a rendered pixel matters because
 * Qt does not restyle a widget merely because its object name changed.
 */
#include <QtTest>

#include <QImage>

#include "wallnodes/audiobtn.h"

namespace {
QColor centre(QWidget *w)
{
    return w->grab().toImage().pixelColor(w->width() / 2, w->height() / 2);
}
} // namespace

class TstAudioBtn : public QObject
{
    Q_OBJECT
private slots:
    void styleFollowsTheState();
};

void TstAudioBtn::styleFollowsTheState()
{
    QWidget bar;
    // The rules the toolbar's style sheet holds for the two names.
    bar.setStyleSheet("QPushButton#AudioOn{background:#00ff00;border:none}"
                      "QPushButton#AudioOff{background:#ff0000;border:none}");
    AudioBtn button(&bar);
    button.resize(40, 30);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QCOMPARE(button.objectName(), QStringLiteral("AudioOff"));
    QVERIFY(!button.isAudioOn());
    QCOMPARE(centre(&button), QColor("#ff0000"));

    // Two toggles, off to on and back, so both directions of the restyling are seen.
    button._ChangeStyle();
    QCOMPARE(button.objectName(), QStringLiteral("AudioOn"));
    QCOMPARE(centre(&button), QColor("#00ff00"));
    button._ChangeStyle();
    QCOMPARE(button.objectName(), QStringLiteral("AudioOff"));
    QCOMPARE(centre(&button), QColor("#ff0000"));

    button.setStatus(true);
    QCOMPARE(button.objectName(), QStringLiteral("AudioOn"));
    QVERIFY(button.isAudioOn());
    QCOMPARE(centre(&button), QColor("#00ff00"));
    // Setting the same state again keeps it.
    button.setStatus(true);
    QCOMPARE(button.objectName(), QStringLiteral("AudioOn"));
    button.setStatus(false);
    QCOMPARE(centre(&button), QColor("#ff0000"));
}

QTEST_MAIN(TstAudioBtn)
#include "tst_audiobtn.moc"
