#include "scenes/popupeditorframe.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QTableWidget>

#include "app/appicons.h"
#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/utf8text.h"

namespace {
// Below this size a share of the page would be too small for the panel.
constexpr int kMinPanelSide = 480;
} // namespace

PopupEditorFrame::PopupEditorFrame(QWidget *parent) : QFrame(parent)
{
    initAppIcons();
    // A child of the page it covers, not a window of its own: a see-through
    // window shows black wherever no compositor blends it with the page.
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

PopupEditorFrame::~PopupEditorFrame() = default;

QRect PopupEditorFrame::panelGeometry(int w, int h)
{
    int a = 2 * w / 5;
    if (a < kMinPanelSide)
        a = w;
    int b = 3 * h / 5;
    if (b < kMinPanelSide)
        b = h;
    return QRect((w - a) / 2, (h - b) / 2, a, b);
}

QByteArray PopupEditorFrame::nameBytes(const QString &text)
{
    return cutUtf8(text.toUtf8(), kNameBytes);
}

void PopupEditorFrame::showTip(const QString &text)
{
    GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
}

QString PopupEditorFrame::acceptRename(QTableWidgetItem *item, const QString &stored, const RenameTexts &texts)
{
    QTableWidget *table = item->tableWidget();
    QString name = item->text();
    auto refuse = [&](const QString &message) {
        {
            const QSignalBlocker blocker(table);
            item->setText(stored);
        }
        if (!message.isEmpty())
            showTip(message);
        return QString();
    };
    auto repeated = [&] {
        for (int row = 0; row < table->rowCount(); ++row) {
            const QTableWidgetItem *other = table->item(row, item->column());
            if (row != item->row() && other && other->text() == name)
                return true;
        }
        return false;
    };
    if (name.isEmpty())
        return refuse(texts.empty);
    if (repeated())
        return refuse(texts.repeated);
    if (name.toUtf8().size() > kNameBytes)
        return refuse(texts.tooLong);
    return name;
}

void PopupEditorFrame::setPanel(QWidget *panel)
{
    m_panel = panel;
    if (m_panel)
        m_panel->setGeometry(panelGeometry(width(), height()));
}

void PopupEditorFrame::mousePressEvent(QMouseEvent *event)
{
    if (m_panel && !m_panel->geometry().contains(event->pos()))
        emit signalExit();
    QFrame::mousePressEvent(event);
}

void PopupEditorFrame::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        submit();
        event->accept();
        return;
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

void PopupEditorFrame::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    // Nearly invisible, yet painted: a fully transparent pixel would let the
    // presses beside the panel through to the page below.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 127, 127, 1));
}

void PopupEditorFrame::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // Over the page's elements, and the keys to the editor.
    raise();
    setFocus();
}

void PopupEditorFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (m_panel)
        m_panel->setGeometry(panelGeometry(width(), height()));
}
