#pragma once

#include <QString>
#include <functional>

class QIODevice;

// Saves over a regular file that has other names (hard links). Renaming a new
// file over it, as other saves do, would leave the other names showing the old
// content, so the file is rewritten in place instead, as safely as that can be:
//  1. `write` fills a copy beside the file, which is flushed to the disk; any
//     failure here leaves the file untouched.
//  2. The file is rewritten from that copy and flushed. Should this fail (a
//     full disk while the file grows), its old content is put back.
//  3. The copy is removed. A crash or power cut during step 2 leaves the copy
//     (named FILE.saving-XXXXXX) beside the file, whole.
// False, with the reason, on any failure.
bool RewriteLinkedFile(const QString &path, const std::function<bool(QIODevice &)> &write, QString &reason);
