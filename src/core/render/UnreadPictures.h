#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class VolvelleDocument;

// A picture-mode cell's name that is drawn as the "?" placeholder, and why.
struct UnreadPicture
{
    QString name;
    QString reason;
};

// Every distinct name in the document's picture-mode cells that gives no
// picture (outside the document's folder, missing, or not a picture that can
// be read), in the order the cells are drawn. Empty cells name nothing and
// are not listed. A picture is judged by its header, without decoding it.
std::vector<UnreadPicture> FindUnreadPictures(const VolvelleDocument &document);

// One line per picture: the name in quotes, then why.
QStringList DescribeUnreadPictures(const std::vector<UnreadPicture> &pictures);
