#pragma once

#include "platform/db/Database.h"

#include <QString>

#include <functional>

namespace qv {

// The connections the award updates write their registers through.
//
// A register the updates write is opened once and kept while the operator
// logs: each QSO then costs its statements and a commit, not an open (schema
// read, journal set-up) and a synced commit per register. A kept register
// commits through a write-ahead log with synchronous NORMAL on a local disk:
// a commit is not flushed to the disk by itself, so a power cut may lose the
// last few commits, but it never leaves a damaged file (a program crash loses
// nothing: the log is replayed at the next open).
//
// The kept connections are checked at every use:
// - a file replaced or restored at the register's name (another file now at
//   the path) is let go without writing anything into either file, a log the
//   old file left beside the name is removed, and the new file is opened;
// - a file made unwritable is let go, so the update fails as an open would;
// - a file of another log folder than the one open is let go.
// When the updates pause (a few seconds without one, while the event loop
// runs), at the program's end and on release(), every kept log is folded into
// its file and every connection closed: the register files are then whole on
// their own again, and nothing of the award folder stays open.
class RegisterConnections {
public:
    // The kept connection to the register at path (an existing file, never
    // created here), opened when none is kept or the kept one may no longer be
    // used. prepare runs on each fresh connection and again whenever the
    // file's schema changed since (another connection rebuilt a table); it
    // may raise, and the connection is then not kept. Raises as Database::open.
    static DatabasePtr forUpdate(const QString& path, const std::function<void(Database&)>& prepare = {});

    // For a look-up in a register the updates also write: the kept
    // connection, or a read-only connection of its own when the file cannot
    // be written (a read-only register still answers look-ups).
    static DatabasePtr forReading(const QString& path);

    // Folds every kept log into its file and closes every kept connection
    // (an open batch is committed first).
    static void release();

    // How many connections are kept now.
    static int keptCount();

    // How long the updates may pause before the kept connections are released.
    static constexpr int IdleReleaseMs = 3000;
};

// A run of many updates (a whole log checked again) that each register
// writes in one transaction: its first update begins the transaction, the
// batch's end commits every register's. Nested batches join the outer one.
class RegisterBatch {
public:
    RegisterBatch();
    // Commits what is left open; a commit that fails is rolled back and
    // logged (use commit() to learn of it).
    ~RegisterBatch();
    RegisterBatch(const RegisterBatch&) = delete;
    RegisterBatch& operator=(const RegisterBatch&) = delete;

    // Commits every register's transaction now (the next update begins a new
    // one). False when a register's commit failed: that register's writes of
    // the batch are rolled back and error says which and why.
    bool commit(QString* error = nullptr);

private:
    bool outer_ = false;
};

// While one stands, what the updates write is seen by the updates that
// follow (a question asked once, a slot counted once) and by nobody else, and
// none of it stays: each register's writes are rolled back at its end, also
// when the kept connections are let go before (and a crash leaves nothing).
// The award checks before a save run in one: their writes happen for real
// only once the QSO is stored (AwardPlan). Nested rehearsals join the outer.
class RegisterRehearsal {
public:
    RegisterRehearsal();
    ~RegisterRehearsal();
    RegisterRehearsal(const RegisterRehearsal&) = delete;
    RegisterRehearsal& operator=(const RegisterRehearsal&) = delete;

private:
    bool outer_ = false;
};

} // namespace qv
