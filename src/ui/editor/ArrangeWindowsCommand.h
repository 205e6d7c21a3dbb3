#pragma once

#include <QString>

class DocumentHistory;
class Prompts;
class QWidget;
class VolvelleDocument;

// Columns ▸ Arrange Windows: works out both arrangements at the making
// diameter, previews the chosen one on the canvas while the dialog is open,
// and records what the user takes as one step ("Arrange Windows"): the
// arrangement, or, when it does not fit, the smallest diameter or the
// largest text size that fits together with the arrangement for it.
// Cancel puts every box back. `offer` is shown above the choices when the
// program offers the command on its own. True when the document changed.
bool RunArrangeWindows(QWidget *parent, VolvelleDocument &document, DocumentHistory &history, Prompts &prompts,
                       const QString &offer = QString());

// After Import Data: offers to arrange when every window still sits where
// the program put it. True when the document changed.
bool OfferArrangeAfterImport(QWidget *parent, VolvelleDocument &document, DocumentHistory &history,
                             Prompts &prompts);
