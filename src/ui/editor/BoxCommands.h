#pragma once

#include "core/document/Box.h"
#include "core/undo/DocumentCommands.h"
#include "ui/app/MenuCommand.h"

#include <functional>

class Menu;
class Prompts;
class QString;
class VolvelleWindow;

// The commands that change the selected box or the columns: its font, size
// and picture mode (checked in the shared menus), Box Geometry, Zero Angle,
// Move to Other Face, and Insert, Delete and Set Name of a column. Each change
// is one step.
class BoxCommands
{
public:
    BoxCommands(VolvelleWindow &window, Menu &menu, Prompts &prompts);

    // A new box with the font, size and picture mode the menus have checked,
    // on the face the window shows.
    Box newBoxFromMenus() const;
    // Checks the box's font, size and picture mode in the menus.
    void showFormatOf(const Box &box) const;

    void chooseFont(int index);
    void chooseSize(int index);
    // Follows the Show Picture item, which has flipped itself when chosen.
    void followShowPicture();
    void editGeometry();
    void zeroAngle();
    // The selected box goes to the other cover, its coordinates kept: its
    // place as seen from its new side.
    void moveToOtherFace();
    void insertColumn();
    void deleteColumn();
    void renameColumn();

private:
    bool hasSelectedBox() const;
    // Checks item `index` of the array alone and applies its caption to the selected box.
    void checkOnlyAndApply(MenuCommand array, int index, BoxEdit edit,
                           const std::function<void(Box &, const QString &)> &apply);

    VolvelleWindow &window_;
    Menu &menu_;
    Prompts &prompts_;
};
