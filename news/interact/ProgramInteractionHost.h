#pragma once

#include <QString>

// What a screen showing the quiz page can do for it. Every operation is optional: a host
// overrides only those it has (the base does nothing).
class ProgramInteractionHost {
public:
    virtual ~ProgramInteractionHost() = default;
    // true hides the host's share button, false shows it.
    virtual void showSharedBtn(bool /*hidden*/) {}
    // true when the page set a return address beginning with "http".
    virtual void showBackButton(bool /*shown*/) {}
    // Opens that address as a new quiz screen.
    virtual void showDetailInteract(const QString& /*url*/) {}
};
