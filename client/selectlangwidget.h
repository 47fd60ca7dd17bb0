#pragma once

#include <QWidget>

class QComboBox;

namespace Ui {
class SelectLangWidget;
}

// Chooses the interface language before anything else is set up; "next"
// ends the page.
class SelectLangWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SelectLangWidget(QWidget *parent = nullptr);
    ~SelectLangWidget() override;

    QComboBox *languageBox() const;

signals:
    void exit();

public slots:
    void onLanguageChanged(int index);

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::SelectLangWidget *ui;
};
