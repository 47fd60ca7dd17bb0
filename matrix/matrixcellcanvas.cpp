/*
 * Free functions over a window list that the caller owns and keeps from bottom to top; nothing is
 * cached here, so each call sees the list as it is. Positions come in two kinds: m_virRect holds
 * the rectangle in output pixels, while m_rect and the widget geometry hold what
 * MatrixScreenGeometry makes of it. The placing functions convert in that one direction. The
 * source functions turn a drop into an ID and an ID into a source record, and the drawing
 * functions work on a painter that is already open.
 */
#include "matrix/matrixcellcanvas.h"

#include <cstring>

#include <QApplication>
#include <QColor>
#include <QDebug>
#include <QFont>
#include <QMimeData>
#include <QPainter>
#include <QPen>

#include "db/uidata.h"
#include "app/utf8text.h"
#include "net/devsmantain.h"
#include "video/winvideowidget.h"
#include "walleditor/itemmodeldragcodec.h"
#include "matrix/matrixscreengeometry.h"
#include "matrix/matrixunitwindow.h"

namespace {
const char kOnlineIcon[] = ":/Resources/img/icon/pc.png";
const char kOfflineIcon[] = ":/Resources/img/icon/pc_offline.png";
const QColor kGridLineColour(100, 100, 100);
// The role of a source list's items that holds the source id.
constexpr int kSourceIdRole = Qt::UserRole;
// Left, horizontally and vertically centred at once: the text ends centred.
constexpr int kTitleAlignment = Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignVCenter;
} // namespace

namespace MatrixCellCanvas {

int indexOf(const QVector<MatrixWindowItem> &items, const MatrixUnitWindow *window)
{
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).window == window)
            return i;
    }
    return -1;
}

// Follows the window pointer of each item it passes, so no entry of the list may be null. The same
// holds for the other loops here that read window fields.
MatrixUnitWindow *windowById(const QVector<MatrixWindowItem> &items, int id)
{
    for (const MatrixWindowItem &item : items) {
        if (item.window->m_winId == id)
            return item.window;
    }
    return nullptr;
}

MatrixUnitWindow *windowUnder(const QVector<MatrixWindowItem> &items, const QPoint &point)
{
    // Walks from the end because the last item lies on top: if the windows at index 0 and 2 both
    // hold the point, index 2 is returned.
    for (int i = items.size() - 1; i >= 0; --i) {
        if (items.at(i).window->geometry().contains(point))
            return items.at(i).window;
    }
    return nullptr;
}

MatrixUnitWindow *windowAtOutput(const QVector<MatrixWindowItem> &items, const QPoint &outputPoint)
{
    // Walks from the front, so where windows overlap the lower one is returned, the opposite of
    // windowUnder(). The test uses output pixels and does not depend on the size of the canvas.
    for (const MatrixWindowItem &item : items) {
        if (MatrixScreenGeometry::pointInRect(outputPoint, item.window->m_virRect))
            return item.window;
    }
    return nullptr;
}

int nextLevel(const QVector<MatrixWindowItem> &items)
{
    // Looks at the last item alone, so the list has to be sorted by level. Gaps stay: levels 0, 1
    // and 5 give 6, and an empty list gives 0.
    return items.isEmpty() ? 0 : items.last().level + 1;
}

void placeWindows(const QVector<MatrixWindowItem> &items, const MatrixScreenGeometry &geometry)
{
    // m_virRect is read and left alone, so placing the windows again after each resize adds up no
    // rounding errors. m_rect has to follow the widget geometry at once.
    for (const MatrixWindowItem &item : items) {
        const QRect r = geometry.outputToWidget(item.window->m_virRect);
        item.window->setGeometry(r);
        item.window->m_rect = r;
    }
}

void applyPreviewSetting(MatrixUnitWindow *window)
{
    // Works in one direction: a setting other than 0 does not turn a preview on. Without a video
    // widget, m_bPreview keeps its value too.
    if (UIData::getInstance()->getPreviewVal(1) == 0 && window->videoWidget()) {
        window->m_bPreview = false;
        window->videoWidget()->hide();
    }
}

void placeNewWindow(MatrixUnitWindow *window, const MatrixScreenGeometry &geometry, const QRect &outputRect,
                    int outputWidth, int outputHeight)
{
    // Takes the rectangle in output pixels and derives the widget rectangle from it, as
    // placeWindows() does later, so a new window does not jump at the next resize.
    const QRect widgetRect = geometry.outputToWidget(outputRect);
    window->setGeometry(widgetRect);
    window->m_rect = widgetRect;
    window->m_virRect = outputRect;
    // The virtual size and the cell size are both the size of this one output.
    window->m_virWidth = window->m_cellWidth = outputWidth;
    window->m_virHeight = window->m_cellHeight = outputHeight;
    // Called last, when the rectangles and sizes above already hold their new values.
    window->updateWinAttr();
}

void fillFirstPicture(MatrixUnitWindow *window, const char *data, int size)
{
    if (data && size != 0) {
        qDebug() << "fill stream size:" << size;
        window->fillStream(data, size);
    }
}

void markAudioWindow(const QVector<MatrixWindowItem> &items, int winId)
{
    // Sets every window, on or off, so an ID that no window has clears all the marks.
    for (const MatrixWindowItem &item : items)
        item.window->setAudioStatus(item.window->m_winId == winId);
}

void unmarkAudioWindow(const QVector<MatrixWindowItem> &items, int winId)
{
    // Touches only the window with this ID; a mark on another window stays, unlike in
    // markAudioWindow().
    for (const MatrixWindowItem &item : items) {
        if (item.window->m_winId == winId)
            item.window->setAudioStatus(false);
    }
}

void keepAudioButton(const QVector<MatrixWindowItem> &items, const QObject *pressed)
{
    // Compares addresses only. The pressed window keeps the state it has, and a null pointer turns
    // all of them off.
    for (const MatrixWindowItem &item : items) {
        if (item.window != pressed)
            item.window->setAudioStatus(false);
    }
}

void takeAudioSource(SQLiteDB::AudioStateInfo *state, const SourceInfo &source, int winId)
{
    // Fields not set here, such as the volume and the wall ID, keep their values, so the state
    // must be filled in before the call.
    state->win_id = winId;
    state->status = 1;
    state->source_type = source.type;
    // Zeroes the whole fields first, so that no bytes of a longer earlier text remain behind a
    // shorter new one.
    std::memset(state->source_id, 0, sizeof state->source_id);
    std::memset(state->source_url, 0, sizeof state->source_url);
    std::memset(state->source_name, 0, sizeof state->source_name);
    std::memset(state->m_multicast_ip, 0, sizeof state->m_multicast_ip);
    copyUtf8Field(state->source_id, fieldText(source.id));
    copyUtf8Field(state->source_url, fieldText(source.media_url));
    copyUtf8Field(state->source_name, fieldText(source.name));
    copyUtf8Field(state->m_multicast_ip, fieldText(source.m_multicast_ip));
}

QList<SourceInfo> userSources()
{
    return DevsMantain::getInstance()->userSources();
}

bool findUserSource(const QString &id, SourceInfo *out)
{
    // The local list has to outlive the pointer found in it, which is why the record is copied out
    // before returning. A null out only asks whether the source exists; without a match, out is
    // left as it was.
    const QList<SourceInfo> sources = userSources();
    const SourceInfo *found = findSourceById(sources, id);
    if (found && out)
        *out = *found;
    return found;
}

bool showsSource(const MatrixUnitWindow *window, const SourceInfo &source)
{
    // Both parts must match: a window that shows the same source in another stream type than
    // m_sourceMode does not count.
    return fieldText(window->sourceInfo().id) == fieldText(source.id)
           && window->sourceInfo().stream_type == UIData::getInstance()->m_sourceMode;
}

bool droppedItem(const QMimeData *mime, ItemModelDragRecord *last)
{
    // A drag of another format is turned down silently here; only data that claims this format and
    // cannot be decoded gets the warning below.
    if (!mime || !mime->hasFormat(QLatin1String(ItemModelDragCodec::kMimeType)))
        return false;
    QVector<ItemModelDragRecord> records;
    QString error;
    if (!ItemModelDragCodec::decode(mime->data(QLatin1String(ItemModelDragCodec::kMimeType)), &records, &error)) {
        qWarning() << "drop refused:" << error;
        return false;
    }
    // last() needs at least one record, and a decoded list may be empty.
    if (records.isEmpty())
        return false;
    *last = records.last();
    return true;
}

QString sourceIdOf(const ItemModelDragRecord &item)
{
    // An item without this role gives an empty ID.
    return item.data.value(kSourceIdRole).toString();
}

QString outputTitle(const QString &name, const QString &ip)
{
    // The empty text makes paintTitle() return without drawing.
    if (ip.isEmpty())
        return QString();
    return name.isEmpty() ? ip : name + QLatin1Char('-') + ip;
}

QString stateIconPath(bool online)
{
    return QString::fromLatin1(online ? kOnlineIcon : kOfflineIcon);
}

void paintTitle(QPainter &painter, const QRect &rect, const QString &title, const QString &colour, int pointSize,
                bool bold)
{
    if (title.isEmpty())
        return;
    // Starts from the application font and changes only size and weight. The painter keeps this
    // font and pen afterwards.
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    painter.setFont(font);
    painter.setPen(QColor(colour));
    painter.drawText(rect, kTitleAlignment, title);
}

void paintGridAndBorder(QPainter &painter, const QVector<QLine> &gridLines, bool current, const QRect &border)
{
    // The grid goes first, so that the wider border covers the ends of its lines.
    painter.setPen(QPen(kGridLineColour, 1, Qt::DashLine));
    painter.drawLines(gridLines);
    painter.setPen(QPen(QColor(current ? QStringLiteral("#00FF00") : QStringLiteral("#000000")), 2));
    // A brush left on the painter would make drawRect() fill the rectangle over what is already
    // drawn.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(border);
}

} // namespace MatrixCellCanvas
