#pragma once

// What a window's canvas shows, chosen in the View menu.
enum class LayerView {
    Front,     // the front layer, for editing
    Text,      // the text layer
    Assembled, // the text disc turned under the front disc with its windows cut out
};
