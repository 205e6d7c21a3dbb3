#pragma once

#include "ui/app/MenuCommand.h"

#include <functional>
#include <map>

class Menu;
class QUndoStack;

// Something that runs menu commands: the application object and each window.
// It binds each command it runs to a handler and to the question whether the
// command is available now, read from its own state when the menus update.
// Items of an array (fonts, sizes, recent documents) pass the chosen element's
// index; other items pass 0.
class MenuClient
{
public:
    virtual ~MenuClient();

    bool runs(MenuCommand command) const;
    bool isAvailable(MenuCommand command) const;
    // Runs the command's handler whether or not it is available now; false when unbound.
    bool run(MenuCommand command, int index = 0);

    // Called before any command runs while this client is in front, so text
    // still open in an editor counts as typed.
    virtual void commitPendingEdits() {}
    // True while an editor holds typed text that is not yet a step.
    virtual bool holdsUnrecordedTyping() const { return false; }
    // The history Undo and Redo act on while this client is in front.
    virtual QUndoStack *undoStack() { return nullptr; }
    // Check marks that follow this client's state, set after enabling.
    virtual void showStateIn(Menu &) {}

protected:
    using Availability = std::function<bool()>;
    static bool always() { return true; }

    void bind(MenuCommand command, std::function<void()> handler, Availability available = always);
    void bindArray(MenuCommand command, std::function<void(int)> handler, Availability available = always);
    // An item this client enables but does not run: a submenu, or Quit,
    // which the menu runs itself.
    void offer(MenuCommand command, Availability available = always);

private:
    struct Binding
    {
        std::function<void(int)> handler;
        Availability available;
    };
    std::map<MenuCommand, Binding> bindings_;
};
