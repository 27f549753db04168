#pragma once

// The web engine's stored site data: cookies and visited links of the profile (which keeps no
// HTTP cache) every web view of the app uses.
class WebsiteDataStore final {
public:
    // Removes all of it; nothing when the engine was never loaded in this run (its profile
    // keeps nothing on disk) or is not available.
    static void removeAllData();
};
