#pragma once

// The layout and paging state of a page's source preview list, free of
// widgets: the tile and list sizes for a frame size, and which source each
// row shows as the operator pages and searches. The list keeps a fixed
// number of rows, the tiles per page, so a search that finds more sources
// than the first fill still fills a whole page; rows without a source are
// hidden.
class PreviewPager
{
public:
    struct Sizes
    {
        int tileWidth = 0;
        int tileHeight = 0;
        int listWidth = 0;
        int listHeight = 0;
    };

    static constexpr int kDefaultTilesPerPage = 5;
    static constexpr int kDefaultPageTurnSize = 30;
    static constexpr int kBorder = 1;
    static constexpr int kMargin = 5;
    static constexpr int kLayoutSpacing = 5;
    static constexpr int kListSpacing = 2;

    // The key values as the source tab takes them: "show_item_num" of 0 or
    // less gives 5, "page_turn_height" of exactly 0 gives 30.
    static int tilesPerPageFromKey(int value) { return value > 0 ? value : kDefaultTilesPerPage; }
    static int pageTurnSizeFromKey(int value) { return value == 0 ? kDefaultPageTurnSize : value; }

    // A vertical list is a column with the buttons above and below, a
    // horizontal one a row with the buttons left and right. Sizes of 0 tiles
    // per page give 0-length tiles rather than a division by zero.
    static Sizes computeSizes(bool vertical, int frameWidth, int frameHeight, int pageTurnSize, int tilesPerPage);

    explicit PreviewPager(int tilesPerPage = kDefaultTilesPerPage);

    int rowCount() const { return m_tilesPerPage; }
    int tilesPerPage() const { return m_tilesPerPage; }
    int sourceCount() const { return m_sourceCount; }
    int pageCount() const { return m_pageCount; }
    int currentPage() const { return m_page; }
    // Rows showing a source on the current page (the first ones).
    int visibleRows() const;
    bool isRowVisible(int row) const { return row >= 0 && row < visibleRows(); }
    // The index, in the source list, of what the row shows; -1 when hidden.
    int sourceIndexOfRow(int row) const;
    bool prevPainted() const { return m_prevPainted; }
    bool nextPainted() const { return m_nextPainted; }

    // A new source list (the fill or a search): first page shown.
    void reset(int sourceCount);
    // False, changing nothing, when there is no page in that direction.
    bool next();
    bool prev();

private:
    void paintButtons();

    int m_tilesPerPage = kDefaultTilesPerPage;
    int m_sourceCount = 0;
    int m_pageCount = 0;
    int m_page = 0;
    bool m_prevPainted = false;
    bool m_nextPainted = false;
};
