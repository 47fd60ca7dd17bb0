#pragma once

#include "app/mybasewidget.h"
#include "db/sourceinfo.h"

class QListWidget;
class QListWidgetItem;

// A plain list of sources; a click makes the clicked one the selected
// source. Each item keeps its record by value.
class SrcListWidget : public MyBaseWidget
{
    Q_OBJECT
public:
    explicit SrcListWidget(QWidget *parent = nullptr);
    ~SrcListWidget() override;

    QListWidgetItem *addSource(const SourceInfo &source);
    QListWidget *list() const { return m_list; }
    // Hides the sources whose name does not contain the text (any case).
    void searchText(const QString &text) override;

public slots:
    void onItemClicked(const QListWidgetItem *item);

private:
    QListWidget *m_list = nullptr;
};
