#pragma once

// The pages of the preset-layout preview list, apart from any widget: n
// sources shown s at a time, the current page (0-based) moving by one
// within [0, page count - 1], and the selected source as an index into the
// whole list (-1 when none), so a selection stays marked on its own page.
class PreLayoutPreviewPager
{
public:
    // perPage below 1 counts as 1.
    void setSources(int count, int perPage);
    int count() const { return m_count; }
    int perPage() const { return m_perPage; }
    // At least 1, also without sources.
    int pageCount() const;
    int page() const { return m_page; }
    // Each false (and nothing changes) at the first or last page.
    bool next();
    bool previous();
    // How many items of the current page show a source.
    int itemsOnPage() const;
    // The source shown by an item of the current page, or -1.
    int sourceAt(int row) const;
    // An item without a source changes nothing.
    void select(int row);
    int selected() const { return m_selected; }
    bool isSelected(int row) const { return m_selected >= 0 && sourceAt(row) == m_selected; }

private:
    int m_count = 0;
    int m_perPage = 1;
    int m_page = 0;
    int m_selected = -1;
};
