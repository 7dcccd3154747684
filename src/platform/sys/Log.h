#pragma once
// The player's log. Every message of the player goes through Qt's logging (qDebug, qInfo,
// qWarning, qCritical) and leaves as one line with a time stamp and a level, in one message
// pattern:
//
//     2024-03-05 08:07:09.123 warning: the database does not answer ...
//
// Lines go to standard error; a message of several lines is written as one. When standard
// error is the systemd journal's stream (the service manager says so in JOURNAL_STREAM, the
// device and inode of the stream it connected, which must be the ones of our standard error),
// each line starts with the journal's priority prefix ("<3>" error, "<4>" warning, "<6>" info,
// "<7>" debug, as sd-daemon(3) describes) so that the journal files it under its level. The
// journal keeps its own time of each line besides ours.
//
// QT_MESSAGE_PATTERN in the environment replaces the pattern, as everywhere in Qt.
namespace playerlog {

// The pattern and the handler, for the whole process; called first thing by the program
void Install();
// Whether the lines carry the journal's priority prefix
bool WritesToJournal();

} // namespace playerlog
