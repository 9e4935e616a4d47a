#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <limits>

// One run of an outside program without a shell and without a controlling
// terminal (a program that asks for a password then fails instead of waiting
// for ever). The program leads its own process group, so that stopping it
// also stops the children it started (soffice.bin outlives its launcher).
struct ProgramCall {
    QString program;
    QStringList arguments;
    int seconds = 60;         // then the whole group is killed
    QString folder{};         // the working folder, else ours
    QString input{};          // a file for standard input, else the null device
    bool keepOutput = false;  // standard output to memory, else to the null device
    bool keepErrors = false;  // standard error to memory, else to the null device
    qint64 outputLimit = std::numeric_limits<qint64>::max();
    // Bytes of address space for the program and what it starts, none when 0:
    // past it an allocation fails and the program ends instead of the machine
    // running out of memory.
    qint64 memoryLimit = 0;
    // TMPDIR for the program, else the caller's: a folder that goes away with
    // the run takes whatever a killed program left in it.
    QString temporaryFolder{};
    const std::atomic_bool* stop = nullptr;
};

struct ProgramRun {
    enum class Ending { exited, crashed, timedOut, stopped, overLimit };
    Ending ending = Ending::exited;
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;

    bool succeeded() const { return ending == Ending::exited && exitCode == 0; }
};

// Blocks the calling thread until the program ends, is stopped or passes its
// output limit; its output is read as it comes, so a full pipe never blocks
// it. Throws ShowError naming the program when it cannot be started.
ProgramRun runProgram(const ProgramCall& call);
