#pragma once

#include "core/document/Disc.h"

#include <QString>

// One column's window in a cover of the wheel (the front face unless moved). The reference corner (boxx, boxy) is
// the first corner and the centre of the turn; extents are along the box's
// own axes. A default-constructed entry is all zero, as arrays grow with;
// Box::newBox() is the shape every new box starts with.
struct Box
{
    float boxx = 0.0f;
    float boxy = 0.0f;
    float boxdx = 0.0f;
    float boxdy = 0.0f;
    float boxorientation = 0.0f;
    QString boxtextfont;
    float boxtextsize = 0.0f;
    bool boxpictureflag = false;
    // The cover the window is cut in; coordinates are as seen from that face.
    // Saved in the page-setup text, so other readers see every window in front.
    Face face = Face::Front;
    // Index of this box's polyline in the list built last; not saved.
    int boxpolylinenumber = -1;

    static Box newBox()
    {
        Box box;
        box.boxx = -0.8f;
        box.boxy = 0.0f;
        box.boxdx = 0.4f;
        box.boxdy = 0.1f;
        return box;
    }

    bool sameSavedFields(const Box &other) const
    {
        return boxx == other.boxx && boxy == other.boxy && boxdx == other.boxdx && boxdy == other.boxdy
               && boxorientation == other.boxorientation && boxtextfont == other.boxtextfont
               && boxtextsize == other.boxtextsize && boxpictureflag == other.boxpictureflag
               && face == other.face;
    }
};
