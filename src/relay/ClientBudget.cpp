#include "ClientBudget.h"

bool ClientBudget::take(const QString& client) {
    int& count = open_[client];
    if (count >= perClient_) return false;
    ++count;
    return true;
}

void ClientBudget::give(const QString& client) {
    auto it = open_.find(client);
    if (it == open_.end()) return;
    if (--*it <= 0) open_.erase(it);
}
