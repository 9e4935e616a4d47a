/*
 * Moves sockets from the silent list to the greeted set and picks which one must close when a
 * client exceeds its budget.
 */
#include "ClientBudget.h"

ClientBudget::Admission ClientBudget::take(const QString& client, Socket socket) {
    Client& entry = clients_[client];
    Admission admission;
    if (entry.open() >= perClient_ && entry.silent.isEmpty()) return admission;
    // With perClient 4, the ninth connection takes this branch; the check above has already
    // ensured a silent socket exists, so takeFirst() has something to take.
    if (entry.open() >= 2 * perClient_) admission.displaced = entry.silent.takeFirst();
    entry.silent.append(socket);
    admission.admitted = true;
    return admission;
}

ClientBudget::Socket ClientBudget::greeted(const QString& client, Socket socket) {
    auto it = clients_.find(client);
    if (it == clients_.end() || !it->silent.removeOne(socket)) return nullptr;
    it->greeted.insert(socket);
    if (it->open() <= perClient_ || it->silent.isEmpty()) return nullptr;
    return it->silent.takeFirst();
}

void ClientBudget::give(const QString& client, Socket socket) {
    auto it = clients_.find(client);
    if (it == clients_.end()) return;
    if (!it->silent.removeOne(socket)) it->greeted.remove(socket);
    if (it->open() == 0) clients_.erase(it);
}
