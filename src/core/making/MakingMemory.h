#pragma once

#include "core/making/MadeWheel.h"
#include "core/making/PngEncoder.h"

#include <QString>

// What Export for Making was last asked for: kept per document (by its path)
// and as the last choice anywhere, in the platform's settings, so the dialog
// opens as it was left.
struct MakingChoices
{
    MadeFormat format = MadeFormat::Svg;
    MadeLayer layer = MadeLayer::Front;
    int pngPixels = DefaultPng;
    QString folder; // where the last file went; empty when none yet
    bool oneSided = false; // a double-sided wheel's sheet for a cutting machine, not two-sided printing
};

// The choices last made for this document, else the last made anywhere, else
// the defaults. An unsaved document (empty path) gets the last anywhere.
MakingChoices RecallMakingChoices(const QString &documentPath);
void RememberMakingChoices(const QString &documentPath, const MakingChoices &choices);
