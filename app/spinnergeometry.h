#pragma once

// The bars of the busy wheel for a square of the given side.
struct SpinnerGeometry
{
    int outerRadius = 0;
    int innerRadius = 0;
    int barLength = 0;
    int barWidth = 0;
    int cornerRadius = 0;

    static SpinnerGeometry forSide(int side);
};
