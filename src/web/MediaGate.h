#pragma once

class QWebEnginePage;

// Silences a page or lets it play. Suspended means muted, and media that
// starts meanwhile is paused in every frame; lifting the gate resumes what it
// held. The gate lives in a script world of its own, out of the page's reach.
namespace MediaGate {

// Installs the gate, closed, in a new page.
void install(QWebEnginePage& page);
void setSuspended(QWebEnginePage& page, bool suspended);
bool isSuspended(const QWebEnginePage& page);

}  // namespace MediaGate
