#pragma once

#include "core/document/VolvelleDocument.h"
#include "core/recovery/RecoveryStore.h"

#include <QDialog>
#include <QImage>
#include <vector>

class Prompts;
class QPushButton;

// Asks what to do with the documents whose recovery copies a run that did
// not end normally left behind: reopen them ("Recover"), throw the copies
// away ("Discard"), or keep them and ask at the next start ("Later", also
// what closing the dialog means).
class RecoveryOfferDialog : public QDialog
{
    Q_OBJECT

public:
    enum Answer { Later = QDialog::Rejected, Recover = QDialog::Accepted, Discard = 2 };

    RecoveryOfferDialog(const std::vector<RecoveryStore::LeftOver> &leftOvers, QWidget *parent = nullptr);

    QPushButton *button(Answer answer) const;

private:
    QPushButton *recover_ = nullptr;
    QPushButton *discard_ = nullptr;
    QPushButton *later_ = nullptr;
};

// A document read back from its recovery copy, for a window to show.
struct RecoveredDocument
{
    QString copyPath;
    QString documentPath; // "" for a document never saved
    DocumentContents contents;
    QImage backimage;
};

// Offers the left-over copies, if there are any, and carries out the answer:
// Discard removes them, Later leaves them, Recover reads them back (a copy
// that cannot be read is reported and left where it is).
std::vector<RecoveredDocument> OfferRecovery(RecoveryStore &store, Prompts &prompts, QWidget *parent);
