/*
 * Settles on a path first and opens the store second, so an empty path is what selects the store
 * without a file.
 */
#include "PreferencesLocation.hpp"

namespace verdel::app {

std::unique_ptr<platform::PreferencesStore> OpenPreferences(const CommandLine& options, bool useDefaultFolder,
                                                            const platform::Application& application) {
    std::filesystem::path path;
    // A given --data-dir wins even when useDefaultFolder is false.
    if (!options.dataDir.empty())
        path = std::filesystem::path(options.dataDir) / "preferences.sqlite";
    else if (useDefaultFolder)
        path = platform::PreferencesStore::DefaultPath();
    if (path.empty()) return std::make_unique<platform::PreferencesStore>();
    return std::make_unique<platform::PreferencesStore>(
        path, [&application](const std::string& line) { application.Report(line); });
}

}  // namespace verdel::app
