/*
 * Changes the look of push buttons, group boxes and table widgets and leaves the rest to
 * QProxyStyle. polish and unpolish set and undo changes on the widget itself, with dynamic
 * properties recording what there is to undo. For group boxes, sizeFromContents reserves the room,
 * subControlRect divides it into title, check box, frame and contents, and drawComplexControl asks
 * subControlRect for those places before it paints, so layout and painting agree.
 */
#include "app/appstyle.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionGroupBox>
#include <QTableWidget>

namespace {
// Push buttons.
constexpr int kButtonPadding = 10;
constexpr int kButtonMinContentsHeight = 24;
// The platform style's own button frame, as a style sheet counts it.
constexpr int kButtonFrame = 1;
const char kMinHeightSet[] = "_trivane_min_height";

// Group boxes.
constexpr int kGroupMarginTop = 12;
constexpr int kGroupBorder = 1;
constexpr int kGroupRadius = 3;
constexpr int kTitleLeft = 8;
constexpr int kTitlePadding = 3;
const QColor kGroupBorderColor(0xc8, 0xc8, 0xc8);

// Tables.
const QColor kGridColor(0xd8, 0xd8, 0xd8);
const QColor kSelectionColor(0x3d, 0x7f, 0xc4);
// Holds the palette a table had set for itself, or false when it had none.
const char kPaletteSet[] = "_trivane_palette";

// A plain QTableView does not match and keeps the platform's grid and selection colours.
bool isTable(const QWidget *widget)
{
    return qobject_cast<const QTableWidget *>(widget) != nullptr;
}
} // namespace

AppStyle::AppStyle() : QProxyStyle() {}

void AppStyle::install()
{
    // QApplication takes ownership of the style.
    QApplication::setStyle(new AppStyle);
}

void AppStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    if (qobject_cast<QPushButton *>(widget)) {
        // 24 + 2 * 1 = 26 pixels, the least height sizeFromContents gives, so a layout cannot
        // squeeze the button below it.
        widget->setMinimumHeight(kButtonMinContentsHeight + 2 * kButtonFrame);
        widget->setProperty(kMinHeightSet, true);
    } else if (isTable(widget)) {
        // Saved on the first polish only: on a repeated one the palette already carries the
        // selection colour and would be mistaken for the table's own.
        if (!widget->property(kPaletteSet).isValid())
            widget->setProperty(kPaletteSet, widget->testAttribute(Qt::WA_SetPalette) ? QVariant(widget->palette())
                                                                                          : QVariant(false));
        QPalette palette = widget->palette();
        // Set in the three groups alike, so the selection keeps its colour when the window is
        // inactive or the table disabled.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Highlight, kSelectionColor);
        widget->setPalette(palette);
    }
}

void AppStyle::unpolish(QWidget *widget)
{
    if (widget->property(kMinHeightSet).toBool()) {
        widget->setMinimumHeight(0);
        widget->setProperty(kMinHeightSet, QVariant());
    }
    const QVariant palette = widget->property(kPaletteSet);
    if (palette.isValid()) {
        // A saved false does not convert to a palette; the default-constructed one then clears the
        // table's own colours, so it inherits them again.
        widget->setPalette(palette.canConvert<QPalette>() ? palette.value<QPalette>() : QPalette());
        // An invalid value removes the property, so a later polish saves the palette afresh.
        widget->setProperty(kPaletteSet, QVariant());
    }
    QProxyStyle::unpolish(widget);
}

QSize AppStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                                 const QWidget *widget) const
{
    switch (type) {
    case CT_PushButton: {
        // Contents of 60 by 16 are raised to 60 by 24 and become 60 + 2 * (10 + 1) = 82 by 24 + 2
        // = 26.
        const QSize inner = contents.expandedTo(QSize(0, kButtonMinContentsHeight));
        return inner + QSize(2 * (kButtonPadding + kButtonFrame), 2 * kButtonFrame);
    }
    case CT_GroupBox:
        // Contents of 100 by 50 become 102 by 64: one pixel of border per side, and 12 more above
        // for the title.
        return contents + QSize(2 * kGroupBorder, kGroupMarginTop + 2 * kGroupBorder);
    default:
        return QProxyStyle::sizeFromContents(type, option, contents, widget);
    }
}

QRect AppStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                               const QWidget *widget) const
{
    const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
    if (control != CC_GroupBox || !box)
        return QProxyStyle::subControlRect(control, option, sub, widget);
    // The title starts at the top of the box, outside the frame, and reaches down across the
    // frame's top line when it is taller than 12 pixels.
    const QRect frame = option->rect.adjusted(0, kGroupMarginTop, 0, 0);
    switch (sub) {
    case SC_GroupBoxFrame:
        return frame;
    case SC_GroupBoxContents:
        return frame.adjusted(kGroupBorder, kGroupBorder, -kGroupBorder, -kGroupBorder);
    default: {
        // The title: its text, after the check box when there is one, at the
        // top of the box, its padding on either side.
        int width = option->fontMetrics.horizontalAdvance(box->text);
        int height = option->fontMetrics.height();
        const int spacing = pixelMetric(PM_CheckBoxLabelSpacing, option, widget);
        const int indicatorWidth = pixelMetric(PM_IndicatorWidth, option, widget);
        const int indicatorHeight = pixelMetric(PM_IndicatorHeight, option, widget);
        const bool checkable = box->subControls & SC_GroupBoxCheckBox;
        if (checkable) {
            width += indicatorWidth + spacing;
            height = qMax(height, indicatorHeight);
        }
        const int outer = width + 2 * kTitlePadding;
        QRect title;
        // In a box 200 wide at x = 0 with outer = 60, a centred title starts at (200 - 60) / 2 =
        // 70. For a right-aligned one, right() is the last pixel inside, 199, hence the + 1: it
        // starts at 200 - 8 - 60 = 132 and leaves 8 pixels free.
        if (box->textAlignment & Qt::AlignHCenter)
            title = QRect(option->rect.left() + (option->rect.width() - outer) / 2, option->rect.top(), outer, height);
        else if (box->textAlignment & Qt::AlignRight)
            title = QRect(option->rect.right() + 1 - kTitleLeft - outer, option->rect.top(), outer, height);
        else
            title = QRect(option->rect.left() + kTitleLeft, option->rect.top(), outer, height);
        // In a right-to-left layout this mirrors the title within the box: 8 pixels from the left
        // edge become 8 from the right.
        title = visualRect(option->direction, option->rect, title);
        const QRect inner = title.adjusted(kTitlePadding, 0, -kTitlePadding, 0);
        if (!checkable)
            return inner;
        if (sub == SC_GroupBoxCheckBox)
            return QRect(inner.left(), inner.center().y() - indicatorHeight / 2, indicatorWidth, indicatorHeight);
        QRect label = inner;
        // setLeft moves one edge and keeps the right one, so exactly the text's width remains
        // after the indicator and spacing are taken off.
        label.setLeft(inner.left() + indicatorWidth + spacing);
        label.setTop(inner.center().y() - option->fontMetrics.height() / 2);
        return label;
    }
    }
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                  const QWidget *widget) const
{
    const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
    if (control != CC_GroupBox || !box) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const bool checkable = box->subControls & SC_GroupBoxCheckBox;
    const bool hasTitle = checkable || !box->text.isEmpty();
    QRect label;
    QRect check;
    painter->save();
    if (hasTitle) {
        label = subControlRect(CC_GroupBox, option, SC_GroupBoxLabel, widget);
        // At least the room the title with a space after it takes.
        label.setSize(label.size().expandedTo(
            QSize(option->fontMetrics.size(Qt::TextShowMnemonic, box->text + QLatin1Char(' ')).width(),
                  option->fontMetrics.height())));
        QRect title = label;
        if (checkable) {
            check = subControlRect(CC_GroupBox, option, SC_GroupBoxCheckBox, widget);
            title = check.united(label);
        }
        // The frame is kept out of the title's area by the clip instead of being painted over, so
        // the background behind the title stays as it is. The padding removed from the label by
        // subControlRect is added back here to leave a gap on either side of the text.
        painter->setClipRegion(QRegion(option->rect) - title.adjusted(-kTitlePadding, 0, kTitlePadding, 0));
    }
    // The frame: straight lines on the outer pixels, joined by quarter
    // circles of the corner radius.
    const QRect frame = subControlRect(CC_GroupBox, option, SC_GroupBoxFrame, widget);
    const int r = kGroupRadius;
    painter->setPen(QPen(kGroupBorderColor, kGroupBorder));
    painter->setBrush(Qt::NoBrush);
    painter->drawLine(frame.left() + r, frame.top(), frame.right() - r, frame.top());
    painter->drawLine(frame.left() + r, frame.bottom(), frame.right() - r, frame.bottom());
    painter->drawLine(frame.left(), frame.top() + r, frame.left(), frame.bottom() - r);
    painter->drawLine(frame.right(), frame.top() + r, frame.right(), frame.bottom() - r);
    // Switched on after the straight lines, which lie on whole pixels and stay sharp without it.
    painter->setRenderHint(QPainter::Antialiasing, true);
    // An antialiased line is centred on its path, so it must run through pixel centres to fill one
    // pixel. For a frame covering columns 0 to 99, QRectF ends at 100 and the adjustment gives
    // 99.5, the middle of column 99.
    const QRectF f = QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal d = 2 * r;
    // Angles are in sixteenths of a degree, anticlockwise from three o'clock: from 90 over another
    // 90 degrees is the top left corner.
    painter->drawArc(QRectF(f.left(), f.top(), d, d), 90 * 16, 90 * 16);
    painter->drawArc(QRectF(f.right() - d, f.top(), d, d), 0, 90 * 16);
    painter->drawArc(QRectF(f.left(), f.bottom() - d, d, d), 180 * 16, 90 * 16);
    painter->drawArc(QRectF(f.right() - d, f.bottom() - d, d, d), 270 * 16, 90 * 16);
    // This also drops the clip, which would otherwise hide the check box and the title drawn next.
    painter->restore();

    if (checkable) {
        QStyleOptionButton indicator;
        // Takes over common fields such as state and palette. The copied rectangle is that of the
        // whole group box, so the check box's own has to be set afterwards.
        indicator.QStyleOption::operator=(*box);
        indicator.rect = check;
        drawPrimitive(PE_IndicatorCheckBox, &indicator, painter, widget);
    }
    if (!box->text.isEmpty()) {
        int alignment = int(Qt::AlignCenter | Qt::TextShowMnemonic);
        // The ampersand of a shortcut is left out of the text either way; this flag just drops the
        // underline.
        if (!styleHint(SH_UnderlineShortcut, option, widget, nullptr))
            alignment |= Qt::TextHideMnemonic;
        QPalette palette = box->palette;
        if (box->textColor.isValid())
            palette.setColor(QPalette::WindowText, box->textColor);
        drawItemText(painter, label, alignment, palette, box->state & State_Enabled, box->text, QPalette::WindowText);
        if (box->state & State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(*box);
            focus.rect = label;
            drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
        }
    }
}

int AppStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                        QStyleHintReturn *returnData) const
{
    if (hint == SH_Table_GridLineColor && isTable(widget))
        return int(kGridColor.rgba());
    // Other hints, and the grid colour of other widgets, come from the platform style.
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
