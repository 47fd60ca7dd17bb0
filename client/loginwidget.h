#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace Ui {
class LoginWidget;
}

// The fields of the login: user name, password, the local address the
// device channels use, the language and "remember password". Choosing an
// address or a language takes effect at once, before the login is
// confirmed.
class LoginWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LoginWidget(QWidget *parent = nullptr);
    ~LoginWidget() override;

    bool isRemember() const;
    QString getUserName() const;
    QString getPassword() const;
    QString getLocalIp() const;

    void setAccount(const QString &name, const QString &password, bool remember);
    // The remembered account: its name, the box ticked, the password field
    // empty (the remembered token stands in for it until something is typed).
    void setRememberedAccount(const QString &name);

    QLineEdit *userNameEdit() const;
    QLineEdit *passwordEdit() const;
    QComboBox *localIpBox() const;
    QComboBox *languageBox() const;
    QCheckBox *rememberBox() const;
    QPushButton *submitButton() const;
    QPushButton *cancelButton() const;

signals:
    void submit();
    void cancel();
    void openServer(bool open);
    void signalCurrentIndexChanged();

public slots:
    void onOpenServer();
    // The local address: selectedNicIp and GlobalData's local communication
    // address both become the chosen text.
    void onCurrentIndexChanged(int index);
    // The language of the item's data: stored, the translator swapped, the
    // captions translated again.
    void onLanguageChanged(int index);

protected:
    void changeEvent(QEvent *event) override;

private:
    void fillLocalAddresses();
    void fillLanguages();

    Ui::LoginWidget *ui;
};
