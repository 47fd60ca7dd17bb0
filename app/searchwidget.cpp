/*
 * Combines a line edit, a clear action inside it and a search button, and reports searches through
 * signalSearch(). The button sends the current text, whatever it is; emptying the line sends an
 * empty search at once, while other edits wait for the button. Styling calls are passed on to the
 * button, and setBtnPosition() arranges the two widgets in a row.
 */
#include "app/searchwidget.h"

#include <QAction>
#include <QDebug>
#include <QHBoxLayout>
#include <QIcon>

#include "app/appicons.h"
#include "app/myqbutton.h"

#include "ui_searchwidget.h"

SearchWidget::SearchWidget(QWidget *parent) : QWidget(parent), ui(new Ui::SearchWidget)
{
    initAppIcons();
    ui->setupUi(this);
    connect(ui->lineEdit, &QLineEdit::textChanged, this, &SearchWidget::slotTextChanged);
    m_clearAction = ui->lineEdit->addAction(QIcon(QStringLiteral(":Resources/img/icon/close.png")),
                                            QLineEdit::TrailingPosition);
    connect(m_clearAction, &QAction::triggered, this, &SearchWidget::slotOperateActTrigged);
    connect(ui->pushButton, &QPushButton::clicked, this, &SearchWidget::onSearchBtnClicked);
}

SearchWidget::~SearchWidget()
{
    disconnect(ui->pushButton, nullptr, this, nullptr);
    // Frees the struct of pointers; the widgets themselves are children and go with the QWidget
    // destructor.
    delete ui;
}

QLineEdit *SearchWidget::lineEdit() const
{
    return ui->lineEdit;
}

MyQButton *SearchWidget::button() const
{
    return ui->pushButton;
}

void SearchWidget::setBtnBgStyle(const QString &normalBkColor, const QString &pressBkColor,
                                 const QString &normalImagePath, const QString &pressImagePath)
{
    ui->pushButton->setBgStyle(normalBkColor, pressBkColor, normalImagePath, pressImagePath);
}

void SearchWidget::setBtnTextStyle(const QString &text, int fontSize, int bold, const QString &normalColor,
                                   const QString &pressColor)
{
    ui->pushButton->setTextStyle(text, fontSize, bold, normalColor, pressColor);
}

void SearchWidget::setBtnWidth(int width)
{
    // Zero or a negative width leaves the button as it is.
    if (width > 0)
        ui->pushButton->setFixedWidth(width);
}

void SearchWidget::setBtnPosition(int position)
{
    // Stored before the checks, so it holds the last value passed even when the arrangement stays
    // the same.
    m_btnPosition = position;
    if (position != 0 && position != 1)
        return;
    // A widget holds one layout: a second call keeps the first arrangement.
    if (layout())
        return;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    // 0 puts the button before the line edit, 1 after it.
    if (position == 0) {
        row->addWidget(ui->pushButton);
        row->addWidget(ui->lineEdit);
    } else {
        row->addWidget(ui->lineEdit);
        row->addWidget(ui->pushButton);
    }
}

void SearchWidget::onSearchBtnClicked()
{
    emit signalSearch(ui->lineEdit->text());
}

void SearchWidget::slotOperateActTrigged()
{
    qDebug() << "slotOperateActTrigged";
    ui->lineEdit->clear();
    // Clearing a line that is already empty emits no textChanged, so in that case the search comes
    // from here.
    emit signalSearch(ui->lineEdit->text());
}

void SearchWidget::slotTextChanged(const QString &text)
{
    // textChanged also fires for changes made by code, so a setText() with an empty string on a
    // filled line starts a search too.
    if (text.isEmpty())
        emit signalSearch(text);
    qDebug() << "slotTextChanged" << text;
}
