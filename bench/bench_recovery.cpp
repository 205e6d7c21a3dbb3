#include "Registration.h"
#include "ResultTable.h"
#include "Timing.h"
#include "Yardsticks.h"

#include "core/document/VolvelleDocument.h"
#include "core/recovery/RecoveryKeeper.h"
#include "core/recovery/RecoveryStore.h"
#include "core/undo/DocumentHistory.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// What a recovery copy costs the window's thread: the snapshot handed to the
// store's worker (its "main_ms"), the writing itself being the worker's.
void recoveryCopy(benchmark::State &state)
{
    QTemporaryDir folder;
    VolvelleDocument document;
    Yardsticks::makeCalendar(document);
    DocumentHistory history(document);
    document.setModified(true);
    RecoveryStore store(folder.filePath(QStringLiteral("recovery")));
    RecoveryKeeper keeper(store, document, history);
    Timing::measure(state, [&] { keeper.writeNow(); });
    store.waitForIdle();
    QFile copy(keeper.copyPath());
    if (!copy.open(QIODevice::ReadOnly) || !RecoveryCopyFile::readFrom(copy))
        state.SkipWithError("no readable recovery copy was written");
}

} // namespace

void registerRecoveryBenchmarks(ResultTable &table)
{
    Timing::add("calendar/recovery", recoveryCopy);
    table.addRow({"calendar 365x6", "recovery copy, window's thread", "calendar/recovery"});
}
