#pragma once

#include <QRect>
#include <QSize>

// Where the groove, the filled part and the thumb of a picture slider lie, and
// which value a pointer position stands for. Directions: 0 grows to the right,
// 1 downward, 2 to the left, 3 upward.
struct SliderGeometry
{
    enum Direction { LeftToRight = 0, TopToBottom = 1, RightToLeft = 2, BottomToTop = 3 };

    int direction = LeftToRight;
    QRect groove;
    QSize thumb;
    int minimum = 0;
    int maximum = 100;

    static QRect grooveFor(const QSize &widget, int left, int top, int right, int bottom);

    bool horizontal() const { return direction == LeftToRight || direction == RightToLeft; }
    bool knownDirection() const { return direction >= LeftToRight && direction <= BottomToTop; }

    // Room the thumb travels along the slider.
    int span() const;
    // Distance of the thumb from the start of its travel for a value; 0 for an
    // empty range.
    int offsetOf(int value) const;
    // The value whose thumb centre lies at pos (x or y), clamped to the range;
    // the minimum when the thumb has no room to travel.
    int valueAt(int pos) const;
    // Centre of the thumb along the slider (x or y) for a value.
    int thumbCentre(int value) const;
    // Range the thumb centre may take along the slider.
    int lowestCentre() const;
    int highestCentre() const;
    int clampCentre(int pos) const;
    // The filled part and the thumb for a value; false (rectangles untouched)
    // for an unknown direction.
    bool layout(int value, QRect *active, QRect *thumbRect) const;
};
