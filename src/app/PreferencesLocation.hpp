// Where the player's preferences database lives: the folder given with --data-dir, else the user's data
// folder ($XDG_DATA_HOME/verdel-mahjong, else ~/.local/share/verdel-mahjong).
#pragma once

#include <memory>

#include "app/CommandLine.hpp"
#include "platform/Application.hpp"
#include "platform/PreferencesStore.hpp"

namespace verdel::app {

// Opens the store. Without --data-dir, `useDefaultFolder` decides between the user's data folder and a store
// in memory (batch runs leave the player's files alone). What happens to a damaged or unwritable file is
// reported through `application`, which must outlive the store.
std::unique_ptr<platform::PreferencesStore> OpenPreferences(const CommandLine& options, bool useDefaultFolder,
                                                            const platform::Application& application);

}  // namespace verdel::app
