#pragma once

#include <QString>

struct Target;

// What the controller needs of the phone remote, which it creates on first use.
class DeskRemote {
  public:
    virtual ~DeskRemote() = default;
    // Ends the pairing, whether or not one runs, and shows `status`.
    virtual void stop(const QString& status) = 0;
    // Withdraws the phone's web grant.
    virtual void revokeWeb() = 0;
    // The phone has a web page session open on this machine.
    virtual bool hasWebSession() const = 0;
    // The target is the web page the phone asked to preview.
    virtual bool isPhonePreview(const Target& target) const = 0;
};
