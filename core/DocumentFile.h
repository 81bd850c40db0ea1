#pragma once

#include <QByteArray>
#include <QString>

// A document fetched from the server (a card receipt, a report) saved into the user's
// Documents folder under its own name and opened with the desktop's viewer.
//
// The file is written through QSaveFile: it replaces an older file of the same name only
// once it is complete, and only a file this call wrote is opened. A fetch that brought
// nothing, or a write that failed, opens nothing (and leaves an older file as it was). When
// no viewer takes the file the user is told where it was saved, so the document is not lost
// from sight.
class DocumentFile {
public:
    static QString path(const QString& name); // <Documents>/<name>
    // Empty bytes write nothing. True when written and handed to the viewer.
    static bool saveAndOpen(const QString& name, const QByteArray& bytes);
    // What the user is told when no viewer opens the file at path.
    static QString notOpened(const QString& path);
};
