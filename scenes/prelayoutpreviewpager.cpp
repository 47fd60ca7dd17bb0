/*
 * Keeps paging as plain integer arithmetic: setSources starts a new list on its first page without
 * a selection, the two steps move the page, and the row lookups turn a row into an index of the
 * whole list.
 */
#include "scenes/prelayoutpreviewpager.h"

void PreLayoutPreviewPager::setSources(int count, int perPage)
{
    m_count = count > 0 ? count : 0;
    m_perPage = perPage > 0 ? perPage : 1;
    m_page = 0;
    m_selected = -1;
}

int PreLayoutPreviewPager::pageCount() const
{
    // Rounds up: 17 sources at 8 a page give 24 / 8 = 3 pages.
    const int pages = (m_count + m_perPage - 1) / m_perPage;
    return pages > 0 ? pages : 1;
}

bool PreLayoutPreviewPager::next()
{
    if (m_page >= pageCount() - 1)
        return false;
    ++m_page;
    return true;
}

bool PreLayoutPreviewPager::previous()
{
    if (m_page <= 0)
        return false;
    --m_page;
    return true;
}

int PreLayoutPreviewPager::itemsOnPage() const
{
    const int first = m_page * m_perPage;
    const int left = m_count - first;
    if (left <= 0)
        return 0;
    return left < m_perPage ? left : m_perPage;
}

int PreLayoutPreviewPager::sourceAt(int row) const
{
    if (row < 0 || row >= itemsOnPage())
        return -1;
    return m_page * m_perPage + row;
}

void PreLayoutPreviewPager::select(int row)
{
    const int index = sourceAt(row);
    if (index >= 0)
        m_selected = index;
}
