/*
 * Keeps one binding per command, a handler taking an index and an availability test, in a single
 * map; binding again replaces the earlier entry. Menu reads isAvailable when it updates items and
 * calls run when an item is chosen. Plain handlers are wrapped to ignore the index, and offered
 * commands store no handler, so they can be enabled while run reports them unbound.
 */
#include "ui/app/MenuClient.h"

MenuClient::~MenuClient() = default;

bool MenuClient::runs(MenuCommand command) const
{
    return bindings_.count(command) != 0;
}

bool MenuClient::isAvailable(MenuCommand command) const
{
    const auto found = bindings_.find(command);
    return found != bindings_.end() && found->second.available();
}

bool MenuClient::run(MenuCommand command, int index)
{
    const auto found = bindings_.find(command);
    if (found == bindings_.end() || !found->second.handler)
        return false;
    found->second.handler(index);
    return true;
}

void MenuClient::bind(MenuCommand command, std::function<void()> handler, Availability available)
{
    // The wrapper drops the index, so a plain handler sees no difference between array elements.
    bindings_[command] = Binding{[handler = std::move(handler)](int) { handler(); }, std::move(available)};
}

void MenuClient::bindArray(MenuCommand command, std::function<void(int)> handler, Availability available)
{
    bindings_[command] = Binding{std::move(handler), std::move(available)};
}

void MenuClient::offer(MenuCommand command, Availability available)
{
    bindings_[command] = Binding{{}, std::move(available)};
}
