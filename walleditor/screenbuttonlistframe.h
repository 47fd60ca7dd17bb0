#pragma once

#include <QString>
#include <QVector>
#include <QWidget>

#include "walleditor/wallbuttoninfo.h"

class QListWidget;
class QListWidgetItem;
class MyQButton;
class MyStatusButton;

namespace Ui {
class ScreenButtonListFrame;
}

// The wall selection strip of a control-panel page: one button per splicing
// wall and matrix of the place that the user may use (optionally only those
// a list of keys "w_<id>" / "m_<id>" names, and only one kind), a fixed
// number per page with two page-turn buttons. A click on another wall than
// the one chosen last reports its (type, id). Splicing walls come first.
class ScreenButtonListFrame : public QWidget
{
    Q_OBJECT
public:
    // The roles of a list item, from Qt::UserRole up: +1 id, +2 type,
    // +3 place id, +4 sort, +5 name.
    enum Role {
        IdRole = Qt::UserRole + 1,
        TypeRole,
        PlaceRole,
        SortRole,
        NameRole,
    };

    explicit ScreenButtonListFrame(QWidget *parent = nullptr);
    ~ScreenButtonListFrame() override;

    void setFrameSize(int width, int height);
    void setTurnButtonSize(int size) { m_turnBtnSize = size; }
    void setPrevBtnTextStyle(const QString &text, const QString &normalColor, const QString &pressColor);
    void setNextBtnTextStyle(const QString &text, const QString &normalColor, const QString &pressColor);
    void setPrevBtnBgStyle(const QString &normalBkColor, const QString &pressBkColor, const QString &normalImage,
                           const QString &pressImage);
    void setNextBtnBgStyle(const QString &normalBkColor, const QString &pressBkColor, const QString &normalImage,
                           const QString &pressImage);
    void setButtonStyle(int fontSize, int bold, const QString &normalColor, const QString &pressColor,
                        const QString &normalBkColor, const QString &pressBkColor, const QString &normalImage,
                        const QString &pressImage);
    void setBackgroundColor(const QString &colour);
    void setOrientation(int v);
    void setWallIds(const QString &ids) { m_wallIds = ids; }
    void loadPlace(int placeId, int perPage);
    void updateItemSize();

    // --- what the page and tests read ---
    const QVector<WallButtonInfo> &entries() const { return m_vecWallButton; }
    MyStatusButton *button(int row) const { return m_buttons.value(row); }
    QListWidgetItem *currentItem() const { return m_curItem; }
    int currentPage() const { return m_curPage; }
    int pageCount() const { return m_pageCount; }
    int itemWidth() const { return m_itemWidth; }
    int itemHeight() const { return m_itemHeight; }
    QListWidget *listWidget() const;
    MyQButton *prevButton() const;
    MyQButton *nextButton() const;

    // Set by the page from its element's "classify_index": 0 both kinds,
    // 1 splicing walls only, 2 matrices only.
    int m_classify = 0;

signals:
    void signalsSelWall(int type, int id);

public slots:
    void onPrevClicked();
    void onNextClicked();
    void onBtnClicked();
    void onButtonStatus(int which, int value);
    void onListStatus(int visible);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int turnSpace() const { return 2 * (m_turnBtnSize + m_spacing); }
    void computeItemSize();
    void applyListSize();
    void styleButton(MyStatusButton *button, const QString &name);
    void showPageRows();

    int m_orientation = 1;
    QString m_bgColor;
    int m_turnBtnSize = 30;
    int m_btnFontSize = 12;
    int m_btnBold = 0;
    QString m_itemNormalColor;
    QString m_itemPressColor;
    QString m_itemNormalBkColor;
    QString m_itemPressBkColor;
    QString m_itemNormalImage;
    QString m_itemPressImage;
    int m_itemsPerPage = 5;
    int m_curPage = 0;
    int m_pageCount = 0;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    int m_spacing = 5;
    int m_itemWidth = 0;
    int m_itemHeight = 0;
    int m_placeId = 0;
    QVector<WallButtonInfo> m_vecWallButton;
    // The wall buttons in list order: a button finds its item by its row.
    QVector<MyStatusButton *> m_buttons;
    QListWidgetItem *m_curItem = nullptr;
    QString m_wallIds;
    Ui::ScreenButtonListFrame *ui;
};
