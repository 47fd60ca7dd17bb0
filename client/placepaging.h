#pragma once

#include <QSize>
#include <QString>

// The paging of the main window's place tiles: a fixed number of tiles per
// page (the configured maximum, or fewer places), pages from 0, and the size
// of a tile and of the list that shows one page.
class PlacePaging
{
public:
    static constexpr int kDefaultMaxPerPage = 4;
    static constexpr int kSpacing = 20;
    static constexpr int kLabelHeight = 30;
    // Place pictures "room_1.png" to "room_32.png", then from 1 again.
    static constexpr int kPictureCount = 32;

    // Starts again at page 0 for this many places; a maximum below 1 counts as 1.
    void reset(int placeCount, int maxPerPage);

    int placeCount() const { return m_placeCount; }
    int perPage() const { return m_perPage; }
    int pageCount() const { return m_pageCount; }
    int currentPage() const { return m_current; }

    // False (nothing changes) on the last page / the first page.
    bool next();
    bool prev();
    // Whether the tile of this index is on the current page.
    bool isShown(int index) const;

    // Tile of scale x 400 by scale x 225 + the label's 30 pixels.
    static QSize tileSize(double scale);
    // The list widget's fixed size for one page of tiles.
    QSize listSize(const QSize &tile) const;
    // "<img folder>/room_<n>.png" for the tile of this index.
    static QString pictureFile(const QString &imageFolder, int index);

private:
    int m_placeCount = 0;
    int m_perPage = 0;
    int m_pageCount = 0;
    int m_current = 0;
};
