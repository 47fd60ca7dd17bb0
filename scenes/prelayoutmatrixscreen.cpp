#include "scenes/prelayoutmatrixscreen.h"

#include <cstring>

#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPainter>
#include <QResizeEvent>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "db/uidata.h"
#include "app/utf8text.h"
#include "db/matrixoutputtable.h"
#include "matrix/matrixunitwindow.h"
#include "net/devsmantain.h"
#include "video/winvideowidget.h"
#include "walleditor/itemmodeldragcodec.h"

namespace {

const QColor kRubberBandColour(0, 110, 255, 80);
const QColor kBackgroundColour(210, 226, 241, 0);
const QColor kGridLineColour(100, 100, 100);
const char kOnlineIcon[] = ":/Resources/img/icon/pc.png";
const char kOfflineIcon[] = ":/Resources/img/icon/pc_offline.png";
// The role of a source list's items that holds the source id.
constexpr int kSourceIdRole = Qt::UserRole;

using Rules = PreLayoutMatrixRules;

} // namespace

PreLayoutMatrixScreen::PreLayoutMatrixScreen(int wallId, const QString &ip, const QString &name, int audioMode,
                                             QWidget *parent)
    : PreLayoutWallWidget(parent),
      m_ip(ip),
      m_audioMode(audioMode),
      m_matrixId(wallId),
      m_name(name),
      m_fontSize(GlobalData::getInstance()->getFontSize()),
      m_store(wallId, ip),
      m_rubberBand(new QLabel(this))
{
    setObjectName(QStringLiteral("PreLayoutMatrixScreen"));
    setAcceptDrops(true);
    m_geometry.setOutputSize(1920, 1080);
    QPalette palette = m_rubberBand->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(kRubberBandColour));
    m_rubberBand->setPalette(palette);
    m_rubberBand->setAutoFillBackground(true);
    m_rubberBand->hide();
    m_stateIcon.load(QString::fromLatin1(kOnlineIcon));
    m_audioState = PreLayoutMatrixStore::idleAudio(m_matrixId, m_ip);
    connect(&m_timer, &QTimer::timeout, this, &PreLayoutMatrixScreen::onTimeout);
}

PreLayoutMatrixScreen::~PreLayoutMatrixScreen()
{
    for (const WindowItem &item : qAsConst(m_windows)) {
        disconnectWindow(item.window);
        delete item.window;
    }
    m_windows.clear();
}

void PreLayoutMatrixScreen::tell(const QString &text) const
{
    GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
}

// --- set-up -------------------------------------------------------------------------

void PreLayoutMatrixScreen::setTextColor(const QString &colour)
{
    m_textColor = colour;
    update();
}

void PreLayoutMatrixScreen::setOutputSize(int width, int height)
{
    m_geometry.setOutputSize(width, height);
}

void PreLayoutMatrixScreen::setGrid(int standard, int mode, int rows, int cols, int refWidth, int refHeight,
                                    const QVector<QRect> &rects)
{
    if (rows == 0 && cols == 0 && standard == 1)
        return;
    m_gridStandard = standard;
    m_gridMode = mode;
    m_gridRows = rows;
    m_gridCols = cols;
    m_gridRefWidth = refWidth;
    m_gridRefHeight = refHeight;
    m_gridRects = rects;
    rebuildGridCells();
    if (m_geometry.viewWidth() > 0 && m_geometry.viewHeight() > 0)
        resize(m_geometry.viewWidth(), m_geometry.viewHeight());
    update();
}

void PreLayoutMatrixScreen::rebuildGridCells()
{
    if (m_geometry.outputWidth() <= 0 || m_geometry.outputHeight() <= 0)
        return;
    m_cells = m_geometry.buildCells(m_gridStandard, m_gridRows, m_gridCols, m_gridRects, Rules::kStep);
    m_gridLines = m_geometry.buildGridLines(m_cells);
}

void PreLayoutMatrixScreen::setCurrent(bool on)
{
    if (on == m_current)
        return;
    m_current = on;
    if (!on) {
        for (const WindowItem &item : qAsConst(m_windows))
            item.window->setSelected(false);
    }
    update();
}

void PreLayoutMatrixScreen::setOnline(int online)
{
    if (online == m_online)
        return;
    m_online = online;
    m_stateIcon.load(QString::fromLatin1(online ? kOnlineIcon : kOfflineIcon));
    update();
}

QString PreLayoutMatrixScreen::labelText() const
{
    if (m_ip.isEmpty())
        return QString();
    return m_name.isEmpty() ? m_ip : m_name + QLatin1Char('-') + m_ip;
}

// --- sources --------------------------------------------------------------------------

QList<SourceInfo> PreLayoutMatrixScreen::sourceList() const
{
    return DevsMantain::getInstance()->userSources();
}

bool PreLayoutMatrixScreen::findSource(const QString &id, SourceInfo *out) const
{
    const QList<SourceInfo> sources = sourceList();
    const SourceInfo *found = findSourceById(sources, id);
    if (found)
        *out = *found;
    return found;
}

SourceInfo PreLayoutMatrixScreen::selectedSource() const
{
    return UIData::getInstance()->m_selectedLayoutSource;
}

bool PreLayoutMatrixScreen::showsSource(const MatrixUnitWindow *window, const SourceInfo &source) const
{
    return fieldText(window->sourceInfo().id) == fieldText(source.id)
           && window->sourceInfo().stream_type == UIData::getInstance()->m_sourceMode;
}

// --- windows -------------------------------------------------------------------------

int PreLayoutMatrixScreen::indexOf(const MatrixUnitWindow *window) const
{
    for (int i = 0; i < m_windows.size(); ++i) {
        if (m_windows.at(i).window == window)
            return i;
    }
    return -1;
}

MatrixUnitWindow *PreLayoutMatrixScreen::window(int id) const
{
    for (const WindowItem &item : m_windows) {
        if (item.window->m_winId == id)
            return item.window;
    }
    return nullptr;
}

MatrixUnitWindow *PreLayoutMatrixScreen::senderWindow() const
{
    auto *w = qobject_cast<MatrixUnitWindow *>(sender());
    return indexOf(w) >= 0 ? w : nullptr;
}

QVector<Rules::Window> PreLayoutMatrixScreen::ruleWindows() const
{
    QVector<Rules::Window> list;
    list.reserve(m_windows.size());
    for (const WindowItem &item : m_windows) {
        Rules::Window w;
        w.id = item.window->m_winId;
        w.rect = item.window->m_virRect;
        w.source = item.window->sourceInfo();
        list.append(w);
    }
    return list;
}

void PreLayoutMatrixScreen::connectWindow(MatrixUnitWindow *w)
{
    connect(w, &MatrixUnitWindow::windowRectChange, this, &PreLayoutMatrixScreen::onWinRectChange);
    connect(w, &MatrixUnitWindow::signalDoubleClicked, this, &PreLayoutMatrixScreen::onWinDoubleClicked);
    connect(w, &MatrixUnitWindow::signalAudioClicked, this, &PreLayoutMatrixScreen::onAudioBtnClicked);
    connect(w, &MatrixUnitWindow::signalClose, this, &PreLayoutMatrixScreen::onCloseOneWin);
    connect(w, &MatrixUnitWindow::signalWindowSelect, this, &PreLayoutMatrixScreen::onSelectWindow);
    connect(w, &MatrixUnitWindow::signalSwitchSource, this, &PreLayoutMatrixScreen::onWinSwitchSrc);
}

void PreLayoutMatrixScreen::disconnectWindow(MatrixUnitWindow *w)
{
    disconnect(w, nullptr, this, nullptr);
}

MatrixUnitWindow *PreLayoutMatrixScreen::addStoredWindow(int id, const QRect &rect, int level,
                                                         const SourceInfo &source, const char *fillStream, int size)
{
    auto *w = new MatrixUnitWindow(id, fieldText(source.name), m_name, this);
    if (UIData::getInstance()->getPreviewVal(1) == 0 && w->videoWidget()) {
        w->m_bPreview = false;
        w->videoWidget()->hide();
    }
    connectWindow(w);
    const QRect widgetRect = m_geometry.outputToWidget(rect);
    w->setGeometry(widgetRect);
    w->m_rect = widgetRect;
    w->m_virRect = rect;
    w->m_virWidth = w->m_cellWidth = m_geometry.outputWidth();
    w->m_virHeight = w->m_cellHeight = m_geometry.outputHeight();
    w->updateWinAttr();
    if (fillStream && size != 0) {
        qDebug() << "fill stream size:" << size;
        w->fillStream(fillStream, size);
    }
    w->show();
    m_windows.append(WindowItem{w, level});
    w->setSourceInfo(source, false);
    w->setPlaySource(source);
    return w;
}

bool PreLayoutMatrixScreen::openWindow(SourceInfo source, const QRect &rect, const char *fillStream, int size)
{
    source.stream_type = UIData::getInstance()->m_sourceMode;
    const Rules::Open plan = Rules::planOpen(ruleWindows(), m_capacityUsed, source, rect);
    switch (plan.verdict) {
    case Rules::TooManyWindows:
        tell(tr("开窗数量超过上限"));
        return false;
    case Rules::Overlapping:
        tell(tr("禁止叠加"));
        return false;
    case Rules::OverBudget:
    case Rules::OutsideOutput:
        tell(tr("超过开窗能力上限"));
        return false;
    case Rules::Accepted:
        break;
    }
    if (MatrixUnitWindow *first = window(plan.switchedId)) {
        SourceInfo shown = first->sourceInfo();
        shown.stream_type = 1;
        first->changeSourceInfo(shown);
        m_store.storeStreamType(first->m_winId, 1);
    }
    m_capacityUsed = plan.used;
    source.stream_type = plan.streamType;

    const int level = m_windows.isEmpty() ? 0 : m_windows.last().level + 1;
    addStoredWindow(plan.id, rect, level, source, fillStream, size);
    m_store.createWindow(plan.id, rect, level, source);

    if (m_audioMode == 0) {
        takeAudioSource(source, plan.id);
        markAudioWindow();
        m_store.storeAudio(m_audioState);
        emit signalMatrixAudioChange();
    }
    return true;
}

bool PreLayoutMatrixScreen::replaceWindowSource(SourceInfo source, MatrixUnitWindow *w)
{
    if (!w || indexOf(w) < 0)
        return false;
    const Rules::Replace plan = Rules::planReplace(m_windows.size(), m_capacityUsed, w->sourceInfo(), source);
    if (plan.verdict != Rules::Accepted) {
        tell(tr("超过开窗能力上限"));
        return false;
    }
    m_capacityUsed = plan.used;
    source.stream_type = plan.streamType;
    w->changeSourceInfo(source);
    w->changePlaySource(source);
    m_store.storeSource(w->m_winId, source);
    if (w->m_winId == m_audioState.win_id && m_audioMode == 0) {
        takeAudioSource(source, w->m_winId);
        markAudioWindow();
        m_store.storeAudio(m_audioState);
        emit signalMatrixAudioChange();
    }
    return true;
}

void PreLayoutMatrixScreen::loadWindows()
{
    QMutexLocker lock(&m_loadMutex);
    const QVector<PreLayoutMatrixStore::Stored> stored = m_store.load(sourceList());
    for (const PreLayoutMatrixStore::Stored &s : stored) {
        const QRect rect(s.row.left, s.row.top, s.row.width, s.row.height);
        addStoredWindow(s.row.id, rect, s.row.level, s.source, nullptr, 0);
    }
    m_audioState = PreLayoutMatrixStore::idleAudio(m_matrixId, m_ip);
    m_store.readAudio(&m_audioState);
    emit signalMatrixAudioChange();
    if (m_audioState.status == 1 && m_audioState.win_id >= 0)
        markAudioWindow();
    m_capacityUsed = Rules::usage(ruleWindows());
}

void PreLayoutMatrixScreen::removeAllWindows()
{
    for (const WindowItem &item : qAsConst(m_windows)) {
        disconnectWindow(item.window);
        m_store.deleteWindow(item.window->m_winId);
        item.window->hide();
        item.window->deleteLater();
    }
    m_windows.clear();
    m_capacityUsed = 0;
    m_store.clearWindows();
}

void PreLayoutMatrixScreen::clearAllWindows()
{
    removeAllWindows();
}

void PreLayoutMatrixScreen::cleanScreen()
{
    clearAllWindows();
    if (m_audioMode == 0)
        resetAudioState();
}

void PreLayoutMatrixScreen::resetAudioState()
{
    const SQLiteDB::AudioStateInfo idle = PreLayoutMatrixStore::idleAudio(m_matrixId, m_ip);
    m_audioState.win_id = -1;
    m_audioState.status = 0;
    m_audioState.source_type = 0;
    std::memcpy(m_audioState.source_id, idle.source_id, sizeof idle.source_id);
    std::memcpy(m_audioState.source_url, idle.source_url, sizeof idle.source_url);
    std::memcpy(m_audioState.source_name, idle.source_name, sizeof idle.source_name);
    std::memcpy(m_audioState.m_multicast_ip, idle.m_multicast_ip, sizeof idle.m_multicast_ip);
    m_store.storeAudio(m_audioState);
    emit signalMatrixAudioChange();
}

void PreLayoutMatrixScreen::clearAudioState()
{
    m_audioState.win_id = -1;
    m_audioState.status = 0;
    m_audioState.source_type = 0;
    std::memset(m_audioState.source_id, 0, sizeof m_audioState.source_id);
    std::memset(m_audioState.source_url, 0, sizeof m_audioState.source_url);
    emit signalMatrixAudioChange();
}

void PreLayoutMatrixScreen::openFullWithCurrentSource()
{
    const SourceInfo source = selectedSource();
    if (!source.id[0])
        return;
    removeAllWindows();
    resetAudioState();
    openWindow(source, QRect(0, 0, m_geometry.outputWidth(), m_geometry.outputHeight()), nullptr, 0);
}

void PreLayoutMatrixScreen::openOnCellAt(const QPoint &outputPoint, const SourceInfo &source,
                                         const char *fillStream, int size)
{
    QRect cell;
    if (MatrixScreenGeometry::cellAt(m_cells, outputPoint, &cell) && m_geometry.cellInsideOutput(cell))
        openWindow(source, cell, fillStream, size);
}

void PreLayoutMatrixScreen::dropSourceAt(QRect rect, char *fillStream, int size, QPoint globalPos)
{
    Q_UNUSED(rect)
    const SourceInfo source = selectedSource();
    if (!source.id[0] || !m_geometry.isMappable())
        return;
    const QPoint local = mapFromGlobal(globalPos);
    const QPoint at = m_geometry.widgetToOutput(local.x(), local.y());
    for (const WindowItem &item : qAsConst(m_windows)) {
        if (MatrixScreenGeometry::pointInRect(at, item.window->m_virRect)) {
            if (!showsSource(item.window, source))
                replaceWindowSource(source, item.window);
            return;
        }
    }
    openOnCellAt(at, source, fillStream, size);
}

// --- audio --------------------------------------------------------------------------

void PreLayoutMatrixScreen::takeAudioSource(const SourceInfo &source, int windowId)
{
    m_audioState.win_id = windowId;
    m_audioState.status = 1;
    m_audioState.source_type = source.type;
    std::memset(m_audioState.source_id, 0, sizeof m_audioState.source_id);
    std::memset(m_audioState.source_url, 0, sizeof m_audioState.source_url);
    std::memset(m_audioState.source_name, 0, sizeof m_audioState.source_name);
    std::memset(m_audioState.m_multicast_ip, 0, sizeof m_audioState.m_multicast_ip);
    copyUtf8Field(m_audioState.source_id, fieldText(source.id));
    copyUtf8Field(m_audioState.source_url, fieldText(source.media_url));
    copyUtf8Field(m_audioState.source_name, fieldText(source.name));
    copyUtf8Field(m_audioState.m_multicast_ip, fieldText(source.m_multicast_ip));
}

void PreLayoutMatrixScreen::markAudioWindow()
{
    for (const WindowItem &item : qAsConst(m_windows))
        item.window->setAudioStatus(item.window->m_winId == m_audioState.win_id);
}

void PreLayoutMatrixScreen::onAudioChange(int type, int value)
{
    switch (type) {
    case 0:
        if (value <= 0) {
            for (const WindowItem &item : qAsConst(m_windows)) {
                if (item.window->m_winId == m_audioState.win_id)
                    item.window->setAudioStatus(false);
            }
            if (m_audioState.status != 0) {
                m_audioState.status = 0;
                m_store.storeAudio(m_audioState);
                emit signalMatrixAudioChange();
            }
            return;
        }
        if (m_audioState.status != 0)
            return;
        for (const WindowItem &item : qAsConst(m_windows)) {
            if (item.window->isSelected()) {
                takeAudioSource(item.window->sourceInfo(), item.window->m_winId);
                break;
            }
        }
        m_audioState.status = 1;
        if (m_audioState.win_id >= 0)
            markAudioWindow();
        m_store.storeAudio(m_audioState);
        emit signalMatrixAudioChange();
        return;
    case 1:
        if (value != m_audioState.volume) {
            m_audioState.volume = value;
            m_store.storeVolume(m_audioState);
            emit signalMatrixAudioChange();
        }
        return;
    case 2:
        if (value <= 0) {
            if (m_audioState.mute == 1) {
                m_audioState.mute = 0;
                if (m_audioState.win_id >= 0)
                    markAudioWindow();
                m_store.storeMute(m_audioState);
                emit signalMatrixAudioChange();
            }
        } else if (m_audioState.mute == 0) {
            m_audioState.mute = 1;
            m_store.storeMute(m_audioState);
            emit signalMatrixAudioChange();
        }
        return;
    default:
        return;
    }
}

void PreLayoutMatrixScreen::onAudioModeChange(int mode)
{
    if (mode == m_audioMode)
        return;
    m_audioMode = mode;
    SQLiteDB::MatrixOutputTable().updateAudioMode(m_matrixId, m_ip.toLatin1().constData(), mode);
}

// --- window gestures ------------------------------------------------------------------

void PreLayoutMatrixScreen::onTimeout()
{
    m_timer.stop();
    qDebug() << "virScreen gloal rect" << QRect(mapToGlobal(QPoint(0, 0)), size()) << "mousePos" << QCursor::pos();
}

void PreLayoutMatrixScreen::onCloseOneWin()
{
    MatrixUnitWindow *w = senderWindow();
    if (!w)
        return;
    disconnectWindow(w);
    m_store.deleteWindow(w->m_winId);
    if (w->m_winId == m_audioState.win_id && m_audioMode == 0)
        resetAudioState();
    m_capacityUsed = qMax<qint64>(0, m_capacityUsed - Rules::cost(w->sourceInfo()));
    m_windows.remove(indexOf(w));
    w->hide();
    w->deleteLater();
}

void PreLayoutMatrixScreen::onAudioBtnClicked(bool on)
{
    if (!on)
        return;
    const QObject *from = sender();
    for (const WindowItem &item : qAsConst(m_windows)) {
        if (item.window != from)
            item.window->setAudioStatus(false);
    }
}

void PreLayoutMatrixScreen::onWinRectChange()
{
    MatrixUnitWindow *w = senderWindow();
    if (!w || !m_geometry.isMappable() || w->geometry() == w->m_rect)
        return;
    const QRect g = w->geometry();
    const QPoint topLeft = m_geometry.widgetToOutput(g.x(), g.y());
    const QPoint bottomRight = m_geometry.widgetToOutput(g.x() + g.width(), g.y() + g.height());
    const QRect wanted = Rules::floorToStep(QRect(topLeft, QSize(bottomRight.x() - topLeft.x(),
                                                                 bottomRight.y() - topLeft.y())));
    const Rules::Verdict verdict =
        Rules::checkMove(ruleWindows(), w->m_winId, wanted, m_geometry.outputWidth(), m_geometry.outputHeight());
    if (verdict != Rules::Accepted) {
        w->setGeometry(w->m_rect);
        w->updateWinAttr();
        if (verdict == Rules::Overlapping)
            tell(tr("禁止叠加"));
        return;
    }
    w->m_virRect = wanted;
    w->m_rect = m_geometry.outputToWidget(wanted);
    w->setGeometry(w->m_rect);
    w->updateWinAttr();
    m_store.storeRect(w->m_winId, wanted);
}

void PreLayoutMatrixScreen::onWinDoubleClicked()
{
    qDebug() << "void PreLayoutMatrixScreen::onWinDoubleClicked() end";
}

void PreLayoutMatrixScreen::onSelectWindow()
{
    MatrixUnitWindow *w = senderWindow();
    if (!w)
        return;
    for (const WindowItem &item : qAsConst(m_windows))
        item.window->setSelected(item.window == w);
    emit signalClicked();
}

void PreLayoutMatrixScreen::onWinSwitchSrc(QString name)
{
    MatrixUnitWindow *w = senderWindow();
    if (!w)
        return;
    const QList<SourceInfo> sources = sourceList();
    for (const SourceInfo &s : sources) {
        if (fieldText(s.name) == name) {
            if (!showsSource(w, s))
                replaceWindowSource(s, w);
            return;
        }
    }
}

// --- events ---------------------------------------------------------------------------

void PreLayoutMatrixScreen::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressPoint = event->pos();
        m_drawing = true;
        m_bandRect.moveTopLeft(m_pressPoint);
        for (int i = m_windows.size() - 1; i >= 0; --i) {
            if (m_windows.at(i).window->geometry().contains(m_pressPoint)) {
                m_drawing = false;
                break;
            }
        }
    }
    emit signalClicked();
    PreLayoutWallWidget::mousePressEvent(event);
}

void PreLayoutMatrixScreen::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_drawing)
        return;
    m_moved = true;
    const int left = qMin(event->x(), m_pressPoint.x());
    const int top = qMin(event->y(), m_pressPoint.y());
    int w = qAbs(event->x() - m_pressPoint.x());
    int h = qAbs(event->y() - m_pressPoint.y());
    if (left + w > width())
        w = width() - left;
    if (top + h > height())
        h = height() - top;
    m_bandRect = QRect(left, top, w, h);
    m_rubberBand->show();
    m_rubberBand->raise();
    m_rubberBand->setGeometry(m_bandRect);
}

void PreLayoutMatrixScreen::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    if (!m_drawing || !m_moved)
        return;
    if (m_bandRect.width() >= kMinBandSide && m_bandRect.height() >= kMinBandSide) {
        const SourceInfo source = selectedSource();
        if (!source.id[0]) {
            tell(tr("未选择信号源！"));
        } else if (m_geometry.isMappable()) {
            openOnCellAt(m_geometry.widgetToOutput(m_pressPoint.x(), m_pressPoint.y()), source, nullptr, 0);
        }
    }
    m_rubberBand->hide();
    m_drawing = false;
    m_moved = false;
    update();
}

void PreLayoutMatrixScreen::dragEnterEvent(QDragEnterEvent *event)
{
    event->acceptProposedAction();
}

void PreLayoutMatrixScreen::dragMoveEvent(QDragMoveEvent *event)
{
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void PreLayoutMatrixScreen::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (!mime || !mime->hasFormat(QLatin1String(ItemModelDragCodec::kMimeType)))
        return;
    QVector<ItemModelDragRecord> records;
    QString error;
    if (!ItemModelDragCodec::decode(mime->data(QLatin1String(ItemModelDragCodec::kMimeType)), &records, &error)) {
        qWarning() << "drop refused:" << error;
        return;
    }
    if (records.isEmpty())
        return;
    event->setDropAction(Qt::MoveAction);
    event->accept();
    const QString id = records.last().data.value(kSourceIdRole).toString();
    qDebug() << "Screen::dropEvent" << "row: " << records.last().row << "col" << records.last().column
             << " data:" << id;
    SourceInfo source;
    if (id.isEmpty() || !findSource(id, &source))
        return;
    const QPoint point = event->pos();
    for (int i = m_windows.size() - 1; i >= 0; --i) {
        MatrixUnitWindow *w = m_windows.at(i).window;
        if (w->geometry().contains(point)) {
            if (!showsSource(w, source))
                replaceWindowSource(source, w);
            return;
        }
    }
    if (m_geometry.isMappable())
        openOnCellAt(m_geometry.widgetToOutput(point.x(), point.y()), source, nullptr, 0);
}

void PreLayoutMatrixScreen::leaveEvent(QEvent *event)
{
    Q_UNUSED(event)
}

void PreLayoutMatrixScreen::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    if (!m_background.isNull())
        painter.drawImage(rect(), m_background);
    else
        painter.fillRect(rect(), kBackgroundColour);
    if (!m_stateIcon.isNull())
        painter.drawPixmap(QRect(kIconOffset, kIconOffset, kIconSide, kIconSide), m_stateIcon);
    const QString label = labelText();
    if (!label.isEmpty()) {
        QFont font = QApplication::font();
        font.setPointSize(m_fontSize > 0 ? m_fontSize : font.pointSize());
        font.setBold(m_bold != 0);
        painter.setFont(font);
        painter.setPen(QColor(m_textColor));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignVCenter, label);
    }
    QPen dashed(kGridLineColour, 1, Qt::DashLine);
    painter.setPen(dashed);
    painter.drawLines(m_gridLines);
    QPen border(QColor(m_current ? QStringLiteral("#00FF00") : QStringLiteral("#000000")), 2);
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}

void PreLayoutMatrixScreen::placeWindows()
{
    for (const WindowItem &item : qAsConst(m_windows)) {
        const QRect r = m_geometry.outputToWidget(item.window->m_virRect);
        item.window->m_rect = r;
        item.window->setGeometry(r);
    }
}

void PreLayoutMatrixScreen::resizeEvent(QResizeEvent *event)
{
    qDebug() << "old:" << event->oldSize() << "; new:" << event->size();
    PreLayoutWallWidget::resizeEvent(event);
    if (event->size().width() <= 0 || event->size().height() <= 0)
        return;
    m_geometry.setViewSize(width(), height());
    rebuildGridCells();
    if (!m_windowsLoaded) {
        m_windowsLoaded = true;
        loadWindows();
    }
    placeWindows();
}
