// A sample for the check of comments and throws: a clean header.
#pragma once

#include <QString>

// The login screen: the user's name, or empty when nobody logged in.
class Login {
public:
    [[nodiscard]] QString user() const; // NOTE: NOW and YESTERDAY are no findings
};
