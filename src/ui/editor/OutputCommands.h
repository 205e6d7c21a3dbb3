#pragma once

#include <QString>

class Prompts;
class VolvelleWindow;

// What a window sends out of the program: Export Volvelle, Print, Export for
// Making, Print Sheet and the picture Copy puts on the clipboard. Before an
// output of the document as drawn, they ask one fit question.
class OutputCommands
{
public:
    OutputCommands(VolvelleWindow &window, Prompts &prompts);

    void exportVolvelle();
    void print();
    // The fit question comes after its dialog, at the diameter confirmed there.
    void exportForMaking();
    void printSheet();
    // The layer shown, at the canvas's size.
    void copyPicture();

private:
    // True when every cell fits its window or the person goes on; `verb` names the output.
    bool goOnDespiteMisfits(const QString &verb);

    VolvelleWindow &window_;
    Prompts &prompts_;
};
