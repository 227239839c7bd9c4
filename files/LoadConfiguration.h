// Loading a whole configuration from a parameter file into the store, and so
// into the ECU: the one path both the File menu and the file windows take.
#pragma once

#include <QString>
#include <string>

class ConfCar;
class QWidget;
class TModuloLingua;

// Stopped: the user stopped the writes with "Annulla"; the ECU holds part of
// each configuration, and the message that says so has been shown.
enum class LoadOutcome { Loaded, NameTooLong, Unreadable, Stopped };

// The name as the store keeps it: native separators, in the encoding of file
// names, so the store opens exactly the file the user chose.
std::string StoreFileName(const QString& path);
// The store's file name back as a path for display.
QString PathOfStoreFileName(const std::string& name);

// Gives the store path as its file name and loads the file, repainting window
// first so the screen is not left half drawn. Over a window, the writes are
// shown in a modal progress window that can stop them ("Annulla", Esc), with
// the texts of language (Italian without one). When the name is too long or
// the file cannot be read, the store keeps its configuration and its previous
// file name; the caller says so to the user.
LoadOutcome LoadConfigurationFile(ConfCar& store, const QString& path, QWidget* window,
                                  TModuloLingua* language = nullptr);
