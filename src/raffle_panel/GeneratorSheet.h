#pragma once

class QDialog;
class QWidget;
class RafflePanel;

// The ticket generator sheet for the panel's raffle; its save adds the
// generated numbers to the roster.
QDialog* makeGeneratorSheet(RafflePanel& panel, QWidget* parent);
