/*
 * Keeps two complete looks side by side, one set of fields for on and one for off, and a third,
 * current set beside them. The accessors return only the current set and the status, so callers
 * read the look in force and not the configured pair. Colours are held as text and not as QColor.
 */
#pragma once

#include <QPixmap>
#include <QPushButton>
#include <QString>

// A self-painted two-state button: an on and an off look (colour or picture,
// text, text colour, size and weight) that toggles on each click and reports
// the new state.
class MyStatusButton : public QPushButton
{
    Q_OBJECT
public:
    explicit MyStatusButton(QWidget *parent = nullptr);
    ~MyStatusButton() override;

    void setBgStyle(const QString &onBkColor, const QString &offBkColor, const QString &onImagePath,
                    const QString &offImagePath);
    void setOnTextStyle(const QString &text, int fontSize, int bold, const QString &color);
    void setOffTextStyle(const QString &text, int fontSize, int bold, const QString &color);
    void setExtraParams(int a, int b, int c, const QString &s1, const QString &s2);
    void setStatus(int status);

    int status() const { return m_status; }
    QString currentBkColor() const { return m_currentBkColor; }
    QString currentText() const { return m_currentText; }
    QString currentTextColor() const { return m_currentTextColor; }
    int currentFontSize() const { return m_currentFontSize; }
    int currentBold() const { return m_currentBold; }

signals:
    void signalStatusChange(int status);

public slots:
    // Being a public slot, this can be called or connected directly as well as reached through a
    // click.
    void onClicked();

protected:
    // Overriding this replaces QPushButton's own drawing, so nothing of the native button appears
    // unless the override paints it.
    void paintEvent(QPaintEvent *event) override;

private:
    void applyLook();

    QString m_onBkColor = QStringLiteral("#ffffff");
    QString m_onImagePath;
    QString m_offBkColor = QStringLiteral("#ecf5ff");
    QString m_offImagePath;
    int m_onFontSize = 12;
    int m_onBold = 0;
    QString m_onTextColor = QStringLiteral("#606266");
    QString m_onText;
    int m_offFontSize = 12;
    int m_offBold = 0;
    QString m_offTextColor = QStringLiteral("#409eff");
    QString m_offText;
    int m_extraInt1 = 0;
    int m_extraInt2 = 0;
    int m_extraInt3 = 0;
    QString m_extraText1;
    QString m_extraText2;
    QPixmap m_picture;
    // The three current strings have no initialiser, so they are null until assigned, unlike the
    // on and off colours above.
    QString m_currentBkColor;
    QString m_currentTextColor;
    QString m_currentText;
    int m_currentBold = 0;
    int m_currentFontSize = 12;
    int m_status = 1;
    int m_radius = 4;
};
