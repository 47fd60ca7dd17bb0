#pragma once

#include <QPixmap>
#include <QPushButton>
#include <QString>

// A push button that paints itself completely: a background colour or a
// picture and a centred text, each with a normal and a pressed variant, plus a
// persistent selected state that shows the pressed variant. The base of the
// control-panel element buttons.
class MyQButton : public QPushButton
{
    Q_OBJECT
public:
    explicit MyQButton(QWidget *parent = nullptr);
    ~MyQButton() override;

    void setBgStyle(const QString &normalBkColor, const QString &pressBkColor, const QString &normalImagePath,
                    const QString &pressImagePath);
    void setTextStyle(const QString &text, int fontSize, int bold, const QString &normalColor,
                      const QString &pressColor);
    void setPressText(const QString &text);
    void setButtonText(const QString &text);
    void appendText(const QString &text);
    void deleteText(const QString &text);
    void clearText();
    void setGroupId(int id);
    void setSelfLocking(int locking);
    void setPressEffect(int effect);
    void setWordWrap(int wrap);
    void setPaintDisabled(int disabled);
    // On (the default) the picture is stretched over the button; off it is
    // scaled to fit inside, its aspect ratio kept, and centred.
    void setFillStretch(bool stretch);
    bool fillStretch() const { return m_fillStretch; }

    int groupId() const { return m_groupId; }
    int selfLocking() const { return m_selfLocking; }
    int pressEffect() const { return m_pressEffect; }
    int paintDisabled() const { return m_paintDisabled; }
    bool isSelected() const { return m_selected; }
    QString currentText() const { return m_currentText; }
    QString normalText() const { return m_normalText; }
    QString pressText() const { return m_pressText; }
    QString currentBkColor() const { return m_currentBkColor; }
    QString currentTextColor() const { return m_currentTextColor; }
    // Font pixel size as painted: the configured size times the screen scale.
    int paintedPixelSize() const;

    // The text as painted: with vertical text each character on a line of its
    // own, between an empty first and last line.
    static QString layoutText(const QString &text, bool vertical);

signals:
    void signalOnPress();
    void signalOnRelease();
    void signalUpdate();

public slots:
    void onHover(bool bFlag);
    void onPress();
    void onRelease();
    void onSelect(bool bFlag);
    void onUpdate();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyPressedLook();
    void applyNormalLook();
    void connectPressEffect(bool on);
    void turnPressEffectOffFor(int value);

    bool m_pressGuard = false;
    bool m_releaseGuard = false;
    QPixmap m_picture;
    QString m_currentBkColor = QStringLiteral("#ffffff");
    QString m_normalBkColor = QStringLiteral("#ffffff");
    QString m_pressBkColor = QStringLiteral("#ecf5ff");
    QString m_normalImagePath;
    QString m_pressImagePath;
    QString m_hoverImagePath;
    bool m_hoverHighlight = false;
    int m_pressEffect = 1;
    int m_groupId = 0;
    int m_selfLocking = 0;
    int m_verticalText = 0;
    int m_fontSize = 12;
    int m_bold = 0;
    bool m_selected = false;
    QString m_normalTextColor = QStringLiteral("#606266");
    QString m_pressTextColor = QStringLiteral("#409eff");
    QString m_currentTextColor;
    QString m_currentText;
    QString m_normalText;
    QString m_pressText;
    int m_paintDisabled = 0;
    bool m_fillStretch = true;
};
