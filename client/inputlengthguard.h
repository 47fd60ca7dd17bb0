#pragma once

#include <QObject>

class QLineEdit;
class QString;

// Keeps what is typed into an account's name or password field within the
// characters its record takes (the login takes as many). A password is
// masked: without a word, the operator would take the cut-off characters for
// a part of it, so a cut password is told once, until the field is below the
// limit again.
class InputLengthGuard : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxChars = 16;

    InputLengthGuard(QLineEdit *edit, bool masked, QObject *parent);

private:
    void onTextChanged(const QString &text);

    QLineEdit *m_edit;
    bool m_masked;
    bool m_cutTold = false;
};
