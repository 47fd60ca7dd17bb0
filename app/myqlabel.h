/*
 * Declares a label that holds two stored variants and one set of current values. The style setters
 * fill the variants and make the normal one current, onSelect swaps in the other, and painting
 * reads the current values. Feedback takes the same path, as onFeedBackByteArray ends in onSelect.
 */
#pragma once

#include <QByteArray>
#include <QLabel>
#include <QPixmap>
#include <QString>

#include "app/feedbackinfo.h"

// A control-panel label that paints itself: a background colour or picture and
// a centred text, each with a normal and a selected variant. Page commands or
// central-control feedback (through a page script function) select it.
class MyQLabel : public QLabel
{
    Q_OBJECT
public:
    explicit MyQLabel(QWidget *parent = nullptr);
    ~MyQLabel() override;

    // Set it before feedback arrives: onFeedBackByteArray() evaluates incoming bytes against this
    // stored copy.
    void setFeedbackInfo(const FeedbackInfo &info) { m_feedbackInfo = info; }
    const FeedbackInfo &feedbackInfo() const { return m_feedbackInfo; }

    void setBgStyle(const QString &normalBkColor, const QString &selectBkColor, const QString &normalImagePath,
                    const QString &selectImagePath);
    void setTextStyle(const QString &text, int fontSize, int bold, const QString &normalColor,
                      const QString &selectColor);
    void setLabelText(const QString &text);
    // Replaces the text of the selected variant alone, where setLabelText() replaces both.
    void setPressText(const QString &text);
    void appendText(const QString &text);
    void deleteText(const QString &text);
    void clearText();

    bool isSelected() const { return m_selected; }
    QString currentText() const { return m_currentText; }
    QString currentTextColor() const { return m_currentTextColor; }
    QString currentBkColor() const { return m_currentBkColor; }
    QString currentImagePath() const { return m_currentImagePath; }
    // The size before the screen scale, which paintEvent() applies; the painted size can differ.
    int fontPixelSize() const { return m_fontSize; }

public slots:
    void onSelect(bool bFlag);
    void onFeedBackByteArray(int feedback_uuid, int feedback_event_uuid, const QByteArray &ba);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    FeedbackInfo m_feedbackInfo;
    QString m_normalBkColor;
    QString m_selectBkColor;
    QString m_normalImagePath;
    QString m_selectImagePath;
    QString m_normalTextColor;
    QString m_selectTextColor;
    QString m_normalText;
    QString m_selectText;
    bool m_selected = false;
    QString m_currentTextColor = QStringLiteral("#000000");
    QString m_currentText;
    QString m_currentBkColor;
    // The path m_picture was loaded from; both change together.
    QString m_currentImagePath;
    QPixmap m_picture;
    // Weight and size are shared by the two variants: selecting changes text, colours and picture
    // only.
    int m_bold = 0;
    int m_fontSize = 12;
};
