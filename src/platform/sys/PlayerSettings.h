#pragma once
// The player's own settings: what a site sets for its station, never project data (the
// project database's connection, the TCP server policy, the script time limit, the serial
// port map, trace switches).
//
// They live in one INI file, quillmark/player.ini under the user's configuration folder
// ($XDG_CONFIG_HOME, usually ~/.config). Every key can be overridden by an environment
// variable named QUILLMARK_ followed by the key in capitals with "/" as "_": the key
// "tcp/idle_seconds" is overridden by QUILLMARK_TCP_IDLE_SECONDS. The environment wins, then
// the file, then the default given at the call.
//
// Every key the player reads is declared once in the table of PlayerSettings.cpp, with its
// default and one line of help, so that --help and the README list them all; so is every
// variable the player reads from the environment alone.
#include <QString>

#include <vector>

namespace playersettings {

struct Setting {
    const char* key;         // "group/name" in the INI file
    const char* defaultText; // as it would be written in the file; "" for none
    const char* help;        // one line
    // The variable that overrides it, where it is not the one the key names: the switches that
    // lived in the environment alone keep their names (QUILLMARK_HOME for player/home)
    const char* environment = nullptr;
};

// Every setting the player knows, in the order --help lists them
const std::vector<Setting>& All();

// The switches of a run that exist in the environment only (the program folder, unattended
// answers, the offscreen run, ...), and the environment the player reads from others
struct EnvironmentSwitch {
    const char* name;  // "QUILLMARK_HOME"
    const char* help;  // one line, with the default where there is one
};
const std::vector<EnvironmentSwitch>& EnvironmentOnly();
// "QUILLMARK_TCP_IDLE_SECONDS" for "tcp/idle_seconds"; the row's own name where it has one
QString EnvironmentName(const char* key);

// The value as text: environment, file, then the declared default. An unknown key is a
// programming error and asserts in debug builds.
QString Text(const char* key);
// A whole number; a value that is not one is reported once on the log and the default is used
long long Number(const char* key);
// "1", "true", "yes", "on" (any case) are true; "0", "false", "no", "off" false; anything
// else is reported once and the default is used
bool Flag(const char* key);

// Writes a value into the settings file (made when missing); false when it cannot be written.
// The environment still overrides it.
bool Store(const char* key, const QString& value);

// The settings file in use (it need not exist)
QString FilePath();
// Tests and embedding: read another file from now on ("" returns to the default)
void SetFilePath(const QString& path);

} // namespace playersettings
