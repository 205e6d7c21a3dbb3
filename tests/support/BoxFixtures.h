#pragma once

#include "core/document/Box.h"

// A box with the given corner, extents and turn, everything else as a new
// array entry has it.
inline Box makeBox(float x, float y, float dx, float dy, float turn = 0.0f)
{
    Box box;
    box.boxx = x;
    box.boxy = y;
    box.boxdx = dx;
    box.boxdy = dy;
    box.boxorientation = turn;
    return box;
}
