#include "panel/stackpage.h"

#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
QRect g_screenArea;
}

StackPage::StackPage(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("pagesTitle"));
    m_back = new QPushButton(this);
    m_back->setObjectName(QStringLiteral("backBtn"));
    m_back->setMinimumSize(120, 32);
    top->addWidget(m_title, 1);
    top->addWidget(m_back);
    layout->addLayout(top);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("pageList"));
    layout->addWidget(m_list, 1);
    retranslate();
    connect(m_back, &QPushButton::clicked, this, &StackPage::signalShowMainWindow);
}

StackPage::~StackPage() = default;

void StackPage::setScreenArea(const QRect &area)
{
    g_screenArea = area;
}

QRect StackPage::screenArea()
{
    if (!g_screenArea.isEmpty())
        return g_screenArea;
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
}

void StackPage::loadPages(int placeId, QVector<PageInfo> pages)
{
    m_placeId = placeId;
    m_pages.clear();
    m_list->clear();
    for (const PageInfo &page : pages) {
        if (page.placeId != placeId && page.placeId != 0 && page.placeId != -1)
            continue;
        m_pages.append(page);
        const QString path = QString::fromUtf8(page.pageFile);
        auto *item = new QListWidgetItem(QFileInfo(path).fileName(), m_list);
        item->setToolTip(path);
    }
    setGeometry(screenArea());
}

void StackPage::retranslate()
{
    m_title->setText(tr("场所页面"));
    m_back->setText(tr("返回"));
}

void StackPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
