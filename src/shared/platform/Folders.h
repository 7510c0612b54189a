#pragma once

#include <QString>

namespace platform {

// The program folder: where the executables and their read-only resources are
// (QCoreApplication::applicationDirPath() unless a test set another).
QString programFolder();
// Overrides the program folder; an empty path restores the real one.
void setProgramFolder(const QString& folder);

// The writable data folder shared by both programs: logs, letters, exchange files,
// printouts. It is the installation settings' [folders] data= when given, else
// <GenericDataLocation>/TorvanSuite (one folder for both programs, as they once shared
// their program folder). Created when asked for.
QString dataFolder();
// Files and folders the programs create (databases, printouts, logs) are for their owner only,
// or for their owner and the installation's group when the data folder carries the set-group-ID
// bit (chmod 2770, owned by that group: the README's shared workstation). Sets the process's
// file-creation mask accordingly; each program calls it first thing.
void protectNewFiles();

// Overrides the data folder (tests); an empty path restores the rule above.
void setDataFolder(const QString& folder);

// The path of the file in folder whose name equals name without regard to letter case
// (an exact match wins); empty when there is none. Only files count, not folders.
QString findFileNoCase(const QString& folder, const QString& name);

// A path no file of its folder has yet: the path itself when it is free, else the same name with
// a number added before its extension ("parts.pdf", "parts-2.pdf", "parts-3.pdf", ...). A path that
// is itself such a numbered name of an existing file counts on from that file's name.
QString unusedFilePath(const QString& path);

// A file of the data folder by its original name: the existing file that matches without
// regard to case, else the path the file would get.
QString dataFile(const QString& name);
// Same for the program folder.
QString programFile(const QString& name);

} // namespace platform
