// Building a control-panel page of 1000 command elements: a third each of
// command buttons, command switches and command sliders, every one with a
// command list and pictures (two button pictures, the four slider
// pictures), from a page file written once. Baseline: as many bare
// MyQButton children of a bare widget, with the same geometry and the same
// two button pictures. Target: at most 3 times. Pictures are decoded once
// per file (the pixmap cache), and while a page is built it resolves and
// looks up each picture name once; a page that did either per element would
// miss the target by far. Several rounds, page and baseline in turn, each
// side judged by its best.
#include <QtTest>

#include <QElapsedTimer>
#include <QImage>
#include <QPixmapCache>

#include <algorithm>
#include <memory>

#include "app/myqbutton.h"
#include "bench/interleavedrounds.h"
#include "panel/elements/cmdelementsender.h"
#include "panel/page/pagescreen.h"
#include "panel/page/pagewidget.h"
#include "tests/support/testdatabase.h"

namespace {

constexpr int kElements = 1000;
constexpr int kRounds = 7;
constexpr double kTarget = 3.0;
const char kFolder[] = "Resources/data/Project/config/en/";

QRect cell(int i)
{
    return QRect((i % 40) * 48, (i / 40) * 43, 44, 40);
}

QByteArray picture(const QColor &color, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray pageFile()
{
    const QByteArray list = R"("on_cmd_data_list": [{"ip": "127.0.0.2", "port": 5000, "protocol": 0, "ms": 0,
        "data_type": 0, "data": "A5 01 0F"}, {"ip": "127.0.0.2", "port": 5000, "protocol": 0, "ms": 0,
        "data": "on"}], "off_cmd_data_list": [{"ip": "127.0.0.2", "port": 5000, "protocol": 0, "ms": 0, "data": "off"}])";
    QByteArray controls = R"({"type": "Page", "w": 1920, "h": 1080})";
    static const char *const kTypes[] = {"CmdButton", "CmdStatusButton", "CmdProgress"};
    for (int i = 0; i < kElements; ++i) {
        const QRect r = cell(i);
        controls += R"(, {"type": ")" + QByteArray(kTypes[i % 3]) + R"(", "name": "e)" + QByteArray::number(i)
                    + R"(", "x": )" + QByteArray::number(r.x()) + R"(, "y": )" + QByteArray::number(r.y())
                    + R"(, "w": 44, "h": 40, "text": "按钮", "normal_image_path": "button.png",
                    "press_image_path": "button_press.png", "normal_groove_pic": "groove.png",
                    "active_groove_pic": "groove_active.png", "normal_thumb_pic": "thumb.png",
                    "active_thumb_pic": "thumb_active.png", "thumb_w": 12, )"
                    + list + "}";
    }
    return R"({"Control": [)" + controls + "]}";
}

} // namespace

class BenchCmdElements : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void buildPage();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void BenchCmdElements::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    PageScreen::instance()->setAvailableGeometry(QRect(0, 0, 1920, 1080));
    const QString folder = QString::fromLatin1(kFolder);
    QVERIFY(m_db->dir().writeFile(folder + "button.png", picture(QColor("#1e88e5"), QSize(180, 40))));
    QVERIFY(m_db->dir().writeFile(folder + "button_press.png", picture(QColor("#0d47a1"), QSize(180, 40))));
    QVERIFY(m_db->dir().writeFile(folder + "groove.png", picture(Qt::gray, QSize(200, 8))));
    QVERIFY(m_db->dir().writeFile(folder + "groove_active.png", picture(Qt::green, QSize(200, 8))));
    QVERIFY(m_db->dir().writeFile(folder + "thumb.png", picture(Qt::white, QSize(20, 20))));
    QVERIFY(m_db->dir().writeFile(folder + "thumb_active.png", picture(Qt::yellow, QSize(20, 20))));
    QVERIFY(m_db->dir().writeFile(folder + "main.json", pageFile()));
    // Nothing leaves the machine: the lists are not sent while building anyway.
    CmdElementSender::setSink([](const CmdMessageList &) {});
}

void BenchCmdElements::buildPage()
{
    const QString path = m_db->dir().filePath(QString::fromLatin1(kFolder) + "main.json");
    const QString button = m_db->dir().filePath(QString::fromLatin1(kFolder) + "button.png");
    const QString press = m_db->dir().filePath(QString::fromLatin1(kFolder) + "button_press.png");
    QVector<qint64> pageTimes, baseTimes;
    for (int round = 0; round < kRounds; ++round) {
        // Every round decodes its pictures anew, for both.
        QPixmapCache::clear();
        QElapsedTimer timer;
        timer.start();
        {
            PageWidget page(1, 1, path);
            QCOMPARE(page.elementList().size(), kElements);
            pageTimes.append(timer.nsecsElapsed());
        }
        QPixmapCache::clear();
        timer.restart();
        {
            QWidget parent;
            for (int i = 0; i < kElements; ++i) {
                auto *b = new MyQButton(&parent);
                b->setObjectName(QStringLiteral("e%1").arg(i));
                b->setBgStyle(QString(), QString(), button, press);
                b->setTextStyle(QStringLiteral("按钮"), 12, 0, QString(), QString());
                b->setGeometry(cell(i));
            }
            baseTimes.append(timer.nsecsElapsed());
        }
    }
    InterleavedRounds rounds;
    for (int i = 0; i < pageTimes.size(); ++i)
        rounds.add(pageTimes.at(i) / 1e6, baseTimes.at(i) / 1e6);
    qInfo("page of %d command elements against the bare buttons: %s (target %.1f)", kElements,
          qPrintable(rounds.summary()), kTarget);
    QVERIFY2(rounds.ratio() <= kTarget, "building the page is slower than the target");
}

QTEST_MAIN(BenchCmdElements)
#include "bench_cmdelements.moc"
