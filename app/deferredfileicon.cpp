/*
 * Builds icons whose file is read at the first request that needs a picture or a size. Such
 * requests go through loaded(), which fills a cached QIcon once, and are then passed on to that
 * icon. The null check is the exception: it looks at the cache if filled and otherwise just for
 * the file, so setting an icon does not load it.
 */
#include "app/deferredfileicon.h"

#include <QFile>
#include <QPainter>

DeferredFileIcon::DeferredFileIcon(const QString &fileName) : m_fileName(fileName) {}

QIcon DeferredFileIcon::icon(const QString &fileName)
{
    return QIcon(new DeferredFileIcon(fileName));
}

const QIcon &DeferredFileIcon::loaded() const
{
    if (!m_loaded) {
        m_icon = QIcon(m_fileName);
        // Set even when the file gave a null icon, so a missing file is not tried again at every
        // paint.
        m_loaded = true;
    }
    return m_icon;
}

void DeferredFileIcon::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize DeferredFileIcon::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return loaded().actualSize(size, mode, state);
}

QPixmap DeferredFileIcon::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return loaded().pixmap(size, mode, state);
}

QList<QSize> DeferredFileIcon::availableSizes(QIcon::Mode mode, QIcon::State state) const
{
    return loaded().availableSizes(mode, state);
}

QString DeferredFileIcon::key() const
{
    return QStringLiteral("DeferredFileIcon");
}

QIconEngine *DeferredFileIcon::clone() const
{
    // The copy takes over the cache, so cloning a loaded engine costs no second read and cloning
    // an unloaded one triggers none.
    auto *copy = new DeferredFileIcon(m_fileName);
    copy->m_icon = m_icon;
    copy->m_loaded = m_loaded;
    return copy;
}

void DeferredFileIcon::virtual_hook(int id, void *data)
{
    switch (id) {
    case QIconEngine::IsNullHook:
        // Asked as soon as the icon is set: a missing file gives a null icon,
        // as QIcon(fileName) does, without the file being read.
        *reinterpret_cast<bool *>(data) = m_loaded ? m_icon.isNull() : !QFile::exists(m_fileName);
        break;
    case QIconEngine::ScaledPixmapHook: {
        auto *arg = reinterpret_cast<QIconEngine::ScaledPixmapArgument *>(data);
        const QIcon &icon = loaded();
        // The requested size is divided by the scale: 64x64 at scale 2 asks the icon for 32x32.
        arg->pixmap = icon.pixmap(arg->size / arg->scale, arg->mode, arg->state);
        break;
    }
    default:
        QIconEngine::virtual_hook(id, data);
        break;
    }
}
