/*
 * Does the size and page arithmetic of the preview list; reset sets the source count, next and
 * prev move the page, and the row queries derive from both.
 */
#include "panel/elements/previewpager.h"

#include <algorithm>

PreviewPager::Sizes PreviewPager::computeSizes(bool vertical, int frameWidth, int frameHeight, int pageTurnSize,
                                               int tilesPerPage)
{
    Sizes s;
    const int along = vertical ? frameHeight : frameWidth;
    const int across = (vertical ? frameWidth : frameHeight) - 2 * kMargin;
    // A column 200 wide and 600 high with buttons of 30 and 5 tiles gives 600 + 2 - 80 = 522 for
    // the list, tiles of 522 / 5 - 1 = 103, and 190 across.
    const int length = along + 2 * kBorder - 2 * (pageTurnSize + kMargin + kLayoutSpacing);
    const int tileLength = tilesPerPage > 0 ? length / tilesPerPage - 1 : 0;
    if (vertical) {
        s.tileWidth = across;
        s.tileHeight = tileLength;
        s.listWidth = across;
        s.listHeight = length;
    } else {
        s.tileHeight = across;
        s.tileWidth = tileLength;
        s.listWidth = length;
        s.listHeight = across;
    }
    return s;
}

// Keeping the count above 0 protects the division in reset.
PreviewPager::PreviewPager(int tilesPerPage) : m_tilesPerPage(tilesPerPage > 0 ? tilesPerPage : kDefaultTilesPerPage) {}

int PreviewPager::visibleRows() const
{
    if (m_pageCount == 0)
        return 0;
    // The last page may be short: 12 sources at 5 per page leave 2.
    return std::min(m_tilesPerPage, m_sourceCount - m_tilesPerPage * m_page);
}

int PreviewPager::sourceIndexOfRow(int row) const
{
    return isRowVisible(row) ? m_tilesPerPage * m_page + row : -1;
}

void PreviewPager::reset(int sourceCount)
{
    m_sourceCount = std::max(0, sourceCount);
    // Rounds up: 12 sources make 3 pages, none make 0.
    m_pageCount = (m_sourceCount + m_tilesPerPage - 1) / m_tilesPerPage;
    m_page = 0;
    paintButtons();
}

bool PreviewPager::next()
{
    // Without pages this compares 0 with -1 and refuses.
    if (m_page >= m_pageCount - 1)
        return false;
    ++m_page;
    paintButtons();
    return true;
}

bool PreviewPager::prev()
{
    if (m_page <= 0)
        return false;
    --m_page;
    paintButtons();
    return true;
}

void PreviewPager::paintButtons()
{
    m_prevPainted = m_page > 0;
    m_nextPainted = m_page < m_pageCount - 1;
}
