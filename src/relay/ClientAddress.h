#pragma once

#include <QHostAddress>
#include <QString>

// The key under which the relay counts a client's sockets and rooms: an IPv4 address as it is (an
// IPv4-mapped IPv6 address too), an IPv6 address by its /64, since one home or phone network gets a
// whole /64 and picks addresses from it at will.
QString clientKey(const QHostAddress& address);
