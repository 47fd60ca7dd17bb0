#pragma once

#include <QString>
#include <QWidget>

class QAction;
class QLineEdit;
class MyQButton;

namespace Ui {
class SearchWidget;
}

// The search box of the control-panel pages: a line edit and a search button.
// A text is searched when the button is pressed; erasing or clearing the text
// resets the search at once (an empty search).
class SearchWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SearchWidget(QWidget *parent = nullptr);
    ~SearchWidget() override;

    void setBtnBgStyle(const QString &normalBkColor, const QString &pressBkColor, const QString &normalImagePath,
                       const QString &pressImagePath);
    void setBtnTextStyle(const QString &text, int fontSize, int bold, const QString &normalColor,
                         const QString &pressColor);
    void setBtnWidth(int width);
    // 0: button then line edit in a row; 1: line edit then button; any other
    // value: no layout (the form's fixed places).
    void setBtnPosition(int position);
    int btnPosition() const { return m_btnPosition; }

    QLineEdit *lineEdit() const;
    MyQButton *button() const;
    QAction *clearAction() const { return m_clearAction; }

signals:
    void signalSearch(QString text);

public slots:
    void slotTextChanged(const QString &text);
    void slotOperateActTrigged();
    void onSearchBtnClicked();

private:
    Ui::SearchWidget *ui;
    QAction *m_clearAction = nullptr;
    int m_btnPosition = 0;
};
