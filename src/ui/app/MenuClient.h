#pragma once

#include <QString>

class Menu;

// Something that handles menu commands by item name: the application object
// and each document window. Items sharing a name (the font and size arrays)
// pass the chosen element's index; other items pass 0.
class MenuClient
{
public:
    virtual ~MenuClient() = default;

    virtual bool hasMenuHandler(const QString &name) const = 0;
    // True when the command was handled.
    virtual bool handleMenuCommand(const QString &name, int index) = 0;
    // Enables the items this client makes available beyond the automatic ones.
    virtual void Event_EnableMenuItems(Menu &menu) = 0;
    // Called before any command runs while this client is in front, so text
    // still open in an editor counts as typed.
    virtual void commitPendingEdits() {}
};
