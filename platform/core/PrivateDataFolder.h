#pragma once

#include <QString>

// The data folder holds what is the user's alone (login tokens, the device identifier sent with
// every request, reservations, cached pictures): nobody else on the machine may read it. From the
// start on, what the app makes is private (folders 0700, files 0600), and what an earlier run (or
// an older version) left more open is closed at the start.
namespace PrivateDataFolder {

// Every file and folder this process makes from now on is its user's alone (the process's
// file mode mask shuts out group and others); answers the mask it had.
unsigned makeNewFilesPrivate();
// Makes the folder when it is missing and takes every right of group and others from it and
// from everything in it this user owns, however deep. A root that is a link stands for the
// folder it names; the links inside are not followed: what one leads to outside is not the app's. Answers how many entries were closed.
int closeToOthers(const QString& root);

} // namespace PrivateDataFolder
