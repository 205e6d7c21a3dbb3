#pragma once

#include "core/document/Disc.h"

#include <optional>

// What a window's canvas shows, chosen in the View menu.
enum class LayerView {
    Front,     // the front layer, for editing
    Text,      // the text layer
    Assembled, // the text disc turned under the front disc with its windows cut out
    Back,      // the back cover, as seen with the wheel turned over, for editing
};

// The one disc a view shows flat; none for the assembled wheel.
inline std::optional<Disc> ShownDisc(LayerView view)
{
    switch (view) {
    case LayerView::Front:
        return Disc::Front;
    case LayerView::Text:
        return Disc::Text;
    case LayerView::Back:
        return Disc::Back;
    case LayerView::Assembled:
        break;
    }
    return std::nullopt;
}
