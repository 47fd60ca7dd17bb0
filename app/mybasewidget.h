#pragma once

#include <QString>
#include <QWidget>

// The base of searchable panels: each hides the entries that do not match.
class MyBaseWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MyBaseWidget(QWidget *parent = nullptr);
    ~MyBaseWidget() override;

    virtual void searchText(const QString &text) = 0;
};
