#pragma once

#include <QDialog>

class QLabel;

// Stands in for a settings dialog this build does not have yet: its title
// names the setting, the text says it is not available.
class UnavailableSettingDialog : public QDialog
{
    Q_OBJECT
public:
    explicit UnavailableSettingDialog(const QString &setting, QWidget *parent = nullptr);
    ~UnavailableSettingDialog() override;

    QLabel *textLabel() const { return m_text; }

private:
    QLabel *m_text = nullptr;
};
