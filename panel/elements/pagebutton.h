#pragma once

#include <QString>
#include <QStringList>

#include "app/myqbutton.h"

// A page button that links to another page (kind 0) or opens a pop-up
// page over its own (any other kind).
class PageButton : public MyQButton
{
    Q_OBJECT
public:
    explicit PageButton(QWidget *parent = nullptr) : MyQButton(parent) {}

    void setFuncType(int type) { m_funcType = type; }
    void setGotoPage(const QString &page) { m_gotoPage = page; }
    int funcType() const { return m_funcType; }
    QString gotoPage() const { return m_gotoPage; }

private:
    int m_funcType = 0;
    QString m_gotoPage;
};
