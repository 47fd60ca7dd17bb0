#pragma once

#include <QFrame>
#include <QRect>
#include <QVector>

#include <functional>

#include "db/gridsettingdata.h"
#include "db/markinfo.h"

class PageWidget;
class QHBoxLayout;

namespace Ui {
class PopLayoutFrame;
}

// The page's grid-layout chooser: a pop-up the size of the page, nearly
// transparent, with a white inner panel that offers every stored grid layout
// as a button (rows of four, centred), takes rows and columns typed in, opens
// the layout manager and clears the wall. A press beside the panel closes it.
class PopLayoutFrame : public QFrame
{
    Q_OBJECT
public:
    explicit PopLayoutFrame(QWidget *parent = nullptr);
    ~PopLayoutFrame() override;

    // "清屏" becomes the page's clear-all.
    void setPage(PageWidget *page);
    // Rebuilds the preset buttons from the stored layouts.
    void loadGrids();
    QSize presetButtonSize() const { return QSize(m_buttonWidth, m_buttonHeight); }
    // The preset rows, in order; tests count and read them.
    const QVector<QHBoxLayout *> &presetRows() const { return m_rows; }

    // Runs the layout manager with the chooser as parent, modally, and says
    // whether layouts were added or removed; tests put a scripted answer in
    // place (null restores the manager).
    using ManagerRunner = std::function<bool(QWidget *parent)>;
    static void setManagerRunner(ManagerRunner runner);

signals:
    void signalGridModeSetting(GridSettingData data, QVector<QRect> &rects, QVector<MarkInfo> &marks);
    void signalExit();

public slots:
    void onSubmitClicked();
    void onSetUserGrid();
    void onAddUserGrid();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void clearPresets();

    Ui::PopLayoutFrame *ui;
    QVector<QHBoxLayout *> m_rows;
    QVector<GridSettingData> m_grids;
    PageWidget *m_page = nullptr;
    QMetaObject::Connection m_clearConnection;
    int m_buttonWidth = 140;
    int m_buttonHeight = 36;
    int m_textSize = 22;
};
