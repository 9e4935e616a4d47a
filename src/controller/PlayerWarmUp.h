#pragma once

#include <QUrl>

class MediaPlayer;

// The first pipeline of a process takes about five times as long to its first
// picture as every later one (plugins, decoder and converter start-up). At
// start-up the player therefore prerolls a short hidden clip on its spare
// pipeline and converts its first frame, so the evening's first cut is as
// quick as the others. The clip is never an item: nothing is shown.
void warmUp(MediaPlayer& player);

// The hidden clip, written once per process to a temporary file the
// pipelines can open; empty when it cannot be written.
QUrl warmUpClip();
