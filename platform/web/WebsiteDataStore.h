#pragma once

// The web engine's stored site data: cookies, HTTP cache and visited links of the profile
// every web view of the app uses.
class WebsiteDataStore final {
public:
    // Removes all of it; without a web engine, nothing.
    static void removeAllData();
};
