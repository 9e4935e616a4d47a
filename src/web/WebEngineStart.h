#pragma once

class QWebEngineProfile;

// The web engine's settings that must stand before the application object
// exists: without GL integration a shown view crashed unless Qt Quick renders
// in software too, and the engine refuses its sandbox as root.
void prepareWebEngine();

// Starts the engine on a hidden view: the process's first page held the GUI
// thread some 50 ms, later ones 2-4 ms; after this start about 25 ms.
void warmUpWebEngine(QWebEngineProfile& profile);
