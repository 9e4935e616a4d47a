#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The one relay setting: a base address whose host serves both the phone page and the relay socket.
// Only https, except plain http on a loopback host (the hello carries the room's secret and ticket,
// so it never crosses a network in the clear); no path, query, fragment or user part.
class RelayAddress {
  public:
    static std::optional<RelayAddress> parse(const QString& text);

    // The preference key, versioned so a later form of the setting can sit beside this one.
    static inline const QString preferenceKey = QStringLiteral("remoteRelay1");
    static inline const QString invalidText = QStringLiteral("请输入有效的 HTTPS 中转服务地址。");

    QString text() const { return base_.toString(); }
    // The phone page, which the pairing link and the page check open.
    QUrl page() const;
    // The relay's websocket.
    QUrl endpoint() const;

  private:
    explicit RelayAddress(QUrl base) : base_(std::move(base)) {}
    QUrl base_;
};
