/*
 * Offers, at start, the recovery copies a previous run left behind, in a modal dialog listing each
 * with its document name, folder and time. The answer decides what happens: Discard removes every
 * copy, Recover reads each copy and its backdrop into RecoveredDocument values for the caller to
 * open, and any other answer leaves the copies for next time. A copy that cannot be read is
 * reported and skipped, its file kept.
 */
#include "ui/app/RecoveryOffer.h"

#include "core/document/VolvelleFile.h"
#include "core/files/SafeFiles.h"
#include "ui/prompts/Prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QString nameOf(const QString &documentPath)
{
    // An empty path means the document was never saved.
    return documentPath.isEmpty() ? QStringLiteral("Untitled Volvelle") : QFileInfo(documentPath).fileName();
}

QString describe(const RecoveryStore::LeftOver &leftOver)
{
    // The time is written in the user's locale, short form.
    const QString when = QLocale().toString(leftOver.written, QLocale::ShortFormat);
    if (leftOver.documentPath.isEmpty())
        return QObject::tr("%1 (never saved), as it was at %2").arg(nameOf(leftOver.documentPath), when);
    return QObject::tr("%1 (in %2), as it was at %3")
        .arg(nameOf(leftOver.documentPath), QDir::toNativeSeparators(QFileInfo(leftOver.documentPath).path()),
             when);
}

} // namespace

RecoveryOfferDialog::RecoveryOfferDialog(const std::vector<RecoveryStore::LeftOver> &leftOvers, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("RecoveryOffer"));
    setWindowTitle(tr("Recover Documents"));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(tr("Orbiscribe did not end normally. These documents had changes that were not "
                               "saved; a recovery copy of each was kept:"));
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *list = new QListWidget;
    int widest = 0;
    for (const RecoveryStore::LeftOver &leftOver : leftOvers) {
        list->addItem(describe(leftOver));
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->item(list->count() - 1)->text()));
    }
    // Wide enough to read each line whole (up to a limit), a few lines high.
    list->setMinimumWidth(std::clamp(widest + 40, 360, 760));
    // Between 5 and 12 text lines high.
    list->setMinimumHeight(list->fontMetrics().height() * 5);
    list->setMaximumHeight(list->fontMetrics().height() * 12);
    layout->addWidget(list);
    auto *hint = new QLabel(tr("Recover opens them with their changes, to be saved or closed. Discard throws the "
                               "copies away. Later keeps them and asks again at the next start."));
    hint->setWordWrap(true);
    layout->addWidget(hint);

    recover_ = new QPushButton(QStringLiteral("Recover"));
    discard_ = new QPushButton(QStringLiteral("Discard"));
    later_ = new QPushButton(QStringLiteral("Later"));
    recover_->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(discard_);
    buttons->addWidget(later_);
    buttons->addWidget(recover_);
    layout->addLayout(buttons);
    // done ends the dialog's exec with the answer as its result code.
    connect(recover_, &QPushButton::clicked, this, [this] { done(Recover); });
    connect(discard_, &QPushButton::clicked, this, [this] { done(Discard); });
    connect(later_, &QPushButton::clicked, this, [this] { done(Later); });
}

QPushButton *RecoveryOfferDialog::button(Answer answer) const
{
    switch (answer) {
    case Recover:
        return recover_;
    case Discard:
        return discard_;
    case Later:
        break;
    }
    // Later, and any value outside the three answers, gives the Later button.
    return later_;
}

std::vector<RecoveredDocument> OfferRecovery(RecoveryStore &store, Prompts &prompts, QWidget *parent)
{
    std::vector<RecoveredDocument> recovered;
    // The list is read once, so the copies acted on are exactly the ones shown.
    const std::vector<RecoveryStore::LeftOver> leftOvers = store.leftOvers();
    if (leftOvers.empty())
        return recovered;
    RecoveryOfferDialog dialog(leftOvers, parent);
    const int answer = prompts.execDialog(dialog);
    if (answer == RecoveryOfferDialog::Discard) {
        for (const RecoveryStore::LeftOver &leftOver : leftOvers)
            store.remove(leftOver.copyPath);
        return recovered;
    }
    // Later, or closing the dialog any other way, keeps every copy.
    if (answer != RecoveryOfferDialog::Recover)
        return recovered;
    // Recovered copies are not removed here; each copyPath goes along in the result for the
    // caller.
    for (const RecoveryStore::LeftOver &leftOver : leftOvers) {
        QFile file;
        std::optional<RecoveryCopy> copy;
        // Either a failed open or an unreadable copy leaves copy empty and leads to the message.
        if (OpenRegularFile(file, leftOver.copyPath))
            copy = RecoveryCopyFile::readFrom(file);
        if (!copy) {
            prompts.showMessage(parent, QObject::tr("The recovery copy of %1 could not be read; it is kept in %2")
                                            .arg(nameOf(leftOver.documentPath),
                                                 QDir::toNativeSeparators(leftOver.copyPath)));
            continue;
        }
        // The backdrop path is resolved against the document path stored in the copy, and must be
        // read before contents is moved on the next line.
        QImage backimage = VolvelleFile::loadBackdrop(copy->contents.backdropPath, copy->documentPath);
        recovered.push_back({leftOver.copyPath, copy->documentPath, std::move(copy->contents), std::move(backimage)});
    }
    return recovered;
}
