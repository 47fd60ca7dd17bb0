#include "client/placepaging.h"

#include <algorithm>

void PlacePaging::reset(int placeCount, int maxPerPage)
{
    m_placeCount = std::max(0, placeCount);
    m_perPage = std::min(std::max(1, maxPerPage), m_placeCount);
    m_current = 0;
    m_pageCount = m_perPage > 0 ? (m_placeCount + m_perPage - 1) / m_perPage : 0;
}

bool PlacePaging::next()
{
    if (m_current >= m_pageCount - 1)
        return false;
    ++m_current;
    return true;
}

bool PlacePaging::prev()
{
    if (m_current < 1)
        return false;
    --m_current;
    return true;
}

bool PlacePaging::isShown(int index) const
{
    return m_perPage > 0 && index >= m_current * m_perPage && index < (m_current + 1) * m_perPage;
}

QSize PlacePaging::tileSize(double scale)
{
    return QSize(int(scale * 400), int(scale * 225 + kLabelHeight));
}

QSize PlacePaging::listSize(const QSize &tile) const
{
    // The list puts its spacing around every tile, also before the first and
    // after the last, as it does above and below the row; its frame takes 2
    // pixels and it wraps a row that would end on its last pixel column.
    const int n = std::max(1, m_perPage);
    return QSize(kSpacing * (n + 1) + n * tile.width() + 3, tile.height() + 2 * kSpacing + 2);
}

QString PlacePaging::pictureFile(const QString &imageFolder, int index)
{
    return imageFolder + QStringLiteral("/room_") + QString::number(index % kPictureCount + 1) +
           QStringLiteral(".png");
}
