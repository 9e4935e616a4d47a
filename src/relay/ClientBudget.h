#pragma once

#include <QHash>
#include <QString>

// Open connections per client address, so that one client cannot take every socket of the service.
class ClientBudget {
  public:
    explicit ClientBudget(int perClient) : perClient_(perClient) {}

    // Counts one more connection of `client`; false, counting nothing, when it has all it may have.
    bool take(const QString& client);
    void give(const QString& client);

  private:
    int perClient_;
    QHash<QString, int> open_;
};
