/*
 * Finds the pictures in the document's cells that could not be read and shows them in one message,
 * one description per line; when there are none it shows nothing.
 */
#include "ui/output/UnreadPicturesNote.h"

#include "core/render/UnreadPictures.h"
#include "ui/prompts/Prompts.h"

void TellUnreadPictures(QWidget *parent, Prompts &prompts, const VolvelleDocument &document)
{
    const std::vector<UnreadPicture> unread = FindUnreadPictures(document);
    if (unread.empty())
        return;
    prompts.showMessage(parent, QStringLiteral("These pictures could not be read and are drawn as \"?\":\n")
                                    + DescribeUnreadPictures(unread).join(QLatin1Char('\n')));
}
