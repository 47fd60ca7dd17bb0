#pragma once

#include <QProxyStyle>

// The program's own look of push buttons, group boxes and tables, drawn by
// the platform's style with these changes:
// - push buttons: 10 pixels of padding left and right, at least 24 pixels
//   of contents height;
// - group boxes: a 1-pixel #c8c8c8 frame with rounded corners 12 pixels
//   below the top, the title on the frame's top line, 8 pixels from the left
//   with 3 pixels of space on either side;
// - tables: #d8d8d8 grid lines and a #3d7fc4 selection.
// Sizes and places are those a style sheet with these rules gives, so
// that a window looks and is laid out the same, while widgets the rules do
// not touch keep the platform style's speed. The application style sheet
// (GlobalData::initStyleSheet) is applied over it as before.
class AppStyle : public QProxyStyle
{
public:
    AppStyle();

    // Makes a new AppStyle the application's style.
    static void install();

    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                           const QWidget *widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;
};
