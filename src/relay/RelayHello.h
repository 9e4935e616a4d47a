#pragma once

#include <QString>
#include <optional>

// The first frame of every relay socket, which says who the peer is and which room it wants.
//   host:  {"role":"host","room","secret","join","create"}   ids: 32 lowercase hex digits
//   phone: {"role":"phone","room","join","tab"}              "tab": the page's id of its browser tab
struct RelayHello {
    enum class Role { Host, Phone };
    Role role = Role::Host;
    QString room;
    QString secret;  // host only
    QString join;    // the phone's admission ticket
    QString tab;     // phone only
    bool create = false;

    static std::optional<RelayHello> parse(const QString& frame);
};
