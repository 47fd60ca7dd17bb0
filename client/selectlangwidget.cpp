/*
 * Shows the language list, passes each new selection to UIData at once, and on a language change
 * event renews its own texts while keeping the selection.
 */
#include "client/selectlangwidget.h"

#include <QComboBox>
#include <QEvent>
#include <QPushButton>

#include "db/uidata.h"

#include "ui_selectlangwidget.h"

SelectLangWidget::SelectLangWidget(QWidget *parent) : QWidget(parent), ui(new Ui::SelectLangWidget)
{
    ui->setupUi(this);
    const int language = UIData::getInstance()->m_languageIndex;
    // An index outside the list falls back to the third entry. The signal is connected only
    // afterwards, so this first selection isn't reported as a choice.
    ui->langCombo->setCurrentIndex(language >= 0 && language < ui->langCombo->count() ? language : 2);
    connect(ui->langCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SelectLangWidget::onLanguageChanged);
    connect(ui->nextBtn, &QPushButton::clicked, this, &SelectLangWidget::exit);
}

SelectLangWidget::~SelectLangWidget()
{
    delete ui;
}

QComboBox *SelectLangWidget::languageBox() const
{
    return ui->langCombo;
}

void SelectLangWidget::onLanguageChanged(int index)
{
    Q_UNUSED(index)
    UIData::getInstance()->setLanguage(ui->langCombo->currentIndex());
}

void SelectLangWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        const int index = ui->langCombo->currentIndex();
        // Without the block, a selection change while the texts are renewed would call setLanguage
        // from inside the language change.
        const QSignalBlocker block(ui->langCombo);
        ui->retranslateUi(this);
        ui->langCombo->setCurrentIndex(index);
    }
    QWidget::changeEvent(event);
}
