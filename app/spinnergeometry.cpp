#include "app/spinnergeometry.h"

SpinnerGeometry SpinnerGeometry::forSide(int side)
{
    SpinnerGeometry g;
    g.outerRadius = int((side - 1) * 0.5);
    g.innerRadius = int((side - 1) * 0.5 * 0.32);
    g.barLength = g.outerRadius - g.innerRadius;
    // Small wheels get relatively thicker bars so they stay visible.
    g.barWidth = int(g.barLength * (side > 32 ? 0.23 : 0.35));
    g.cornerRadius = g.barWidth / 2;
    return g;
}
