/*
 * Shows the login fields and passes clicks and Enter on as its own signals; it checks nothing
 * itself. The constructor fills the address and language lists first and connects their handlers
 * last, so filling runs no handler. After that a choice in either list acts at once: an address
 * goes to chooseLocalNic and then out as signalCurrentIndexChanged, a language goes to UIData and
 * the captions are set again. The ui object is created and deleted here, and the getters hand out
 * pointers into it, valid as long as the widget lives.
 */
#include "client/loginwidget.h"

#include <QEvent>
#include <QList>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "net/selectednicip.h"

#include "ui_loginwidget.h"

LoginWidget::LoginWidget(QWidget *parent) : QWidget(parent), ui(new Ui::LoginWidget)
{
    ui->setupUi(this);
    fillLocalAddresses();
    fillLanguages();
    connect(ui->pushButtonSubmit, &QPushButton::clicked, this, &LoginWidget::submit);
    connect(ui->pushButtonCancel, &QPushButton::clicked, this, &LoginWidget::cancel);
    // Enter in a field confirms, as the default button does in a dialog.
    connect(ui->lineEditUserName, &QLineEdit::returnPressed, this, &LoginWidget::submit);
    connect(ui->lineEditPassword, &QLineEdit::returnPressed, this, &LoginWidget::submit);
    connect(ui->comboBoxLocalIp, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LoginWidget::onCurrentIndexChanged);
    connect(ui->comboBoxLanguage, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LoginWidget::onLanguageChanged);
}

LoginWidget::~LoginWidget()
{
    delete ui;
}

void LoginWidget::fillLocalAddresses()
{
    QList<QString> addresses;
    GlobalData::getLocalIpList(addresses);
    {
        // Adding the first item to an empty combo box makes it current and emits
        // currentIndexChanged; the block holds that back until the real choice is made below.
        const QSignalBlocker block(ui->comboBoxLocalIp);
        for (const QString &ip : qAsConst(addresses))
            ui->comboBoxLocalIp->addItem(ip);
        // findText gives -1 for an address that is no longer in the list, and then entry 0 is
        // taken. With three addresses and the stored one last, chosen is 2.
        const int chosen = selectedNicIp.isEmpty() ? -1 : ui->comboBoxLocalIp->findText(selectedNicIp);
        ui->comboBoxLocalIp->setCurrentIndex(chosen >= 0 ? chosen : 0);
    }
    // Nothing chosen before (or gone): the first address is the choice.
    if (ui->comboBoxLocalIp->count() > 0 && ui->comboBoxLocalIp->currentText() != selectedNicIp)
        chooseLocalNic(ui->comboBoxLocalIp->currentText());
}

void LoginWidget::fillLanguages()
{
    // Each language under its own name, the same in every language.
    static const char *const kNames[] = {"简体中文", "繁體中文", "English", "Русский"};
    const QSignalBlocker block(ui->comboBoxLanguage);
    for (int index = 0; index < 4; ++index)
        ui->comboBoxLanguage->addItem(QString::fromUtf8(kNames[index]), index);
    // The item data is the language number itself, 0 to 3. A stored number outside that range
    // finds nothing and falls back to 2, English.
    const int current = ui->comboBoxLanguage->findData(UIData::getInstance()->m_languageIndex);
    ui->comboBoxLanguage->setCurrentIndex(current >= 0 ? current : 2);
}

bool LoginWidget::isRemember() const
{
    return ui->checkBoxRemember->isChecked();
}

QString LoginWidget::getUserName() const
{
    return ui->lineEditUserName->text();
}

QString LoginWidget::getPassword() const
{
    return ui->lineEditPassword->text();
}

QString LoginWidget::getLocalIp() const
{
    return ui->comboBoxLocalIp->currentText();
}

void LoginWidget::setAccount(const QString &name, const QString &password, bool remember)
{
    ui->lineEditUserName->setText(name);
    ui->lineEditPassword->setText(password);
    ui->checkBoxRemember->setChecked(remember);
}

void LoginWidget::setRememberedAccount(const QString &name)
{
    // The placeholder shows only while the field is empty, so the password is cleared here as
    // well.
    setAccount(name, QString(), true);
    ui->lineEditPassword->setPlaceholderText(tr("已记住密码"));
}

QLineEdit *LoginWidget::userNameEdit() const { return ui->lineEditUserName; }
QLineEdit *LoginWidget::passwordEdit() const { return ui->lineEditPassword; }
QComboBox *LoginWidget::localIpBox() const { return ui->comboBoxLocalIp; }
QComboBox *LoginWidget::languageBox() const { return ui->comboBoxLanguage; }
QCheckBox *LoginWidget::rememberBox() const { return ui->checkBoxRemember; }
QPushButton *LoginWidget::submitButton() const { return ui->pushButtonSubmit; }
QPushButton *LoginWidget::cancelButton() const { return ui->pushButtonCancel; }

void LoginWidget::onOpenServer()
{
    emit openServer(true);
}

void LoginWidget::onCurrentIndexChanged(int index)
{
    Q_UNUSED(index)
    // Set before the signal, so that its receivers read the new address.
    chooseLocalNic(ui->comboBoxLocalIp->currentText());
    emit signalCurrentIndexChanged();
}

void LoginWidget::onLanguageChanged(int index)
{
    const QVariant language = ui->comboBoxLanguage->itemData(index);
    // An index of -1, which a combo box reports when nothing is selected, has no data and changes
    // no language.
    if (!language.isValid())
        return;
    UIData::getInstance()->setLanguage(language.toInt());
    // After setLanguage, so that the captions are looked up in the language just chosen.
    ui->retranslateUi(this);
}

void LoginWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
