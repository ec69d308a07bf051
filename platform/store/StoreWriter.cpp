/*
 * Writes sets of rows to the store file on one background thread. start() leaves the rows in
 * asked_ and wakes run(), which writes them and leaves the result in outcome_, where outcome() or
 * wait() takes it once. mutex_ guards this exchange and changed_ signals in both directions.
 * connection_ is used by the thread alone, so the disk work runs without the lock.
 */
#include "platform/store/StoreWriter.h"

#include "platform/store/SqliteStatement.h"

#include <utility>

struct StoreWriter::Connection {
    explicit Connection(StoreDatabase opened)
        : file(std::move(opened)),
          put(file.db.get(), "INSERT INTO record_value (record, key, value) VALUES (?1, ?2, ?3) "
                             "ON CONFLICT (record, key) DO UPDATE SET value = excluded.value") {}

    // Runs a statement; its result code.
    int exec(const char* sql) {
        if (!file.db) return SQLITE_CANTOPEN;
        return sqlite3_exec(file.db.get(), sql, nullptr, nullptr, nullptr);
    }

    // Whether writes can be tried on this connection: a file opened for writing, with the
    // layout of a store.
    bool canTryWrites() const {
        // The insert cannot be prepared when record_value is missing, as in a new file whose
        // layout could not be written.
        return file.db && put.prepared() && sqlite3_db_readonly(file.db.get(), "main") == 0;
    }

    // Puts one value; the step's result code.
    int putValue(const std::string& record, const std::string& key, const std::string& text) {
        put.restart();
        put.bind(1, record);
        put.bind(2, key);
        put.bind(3, text);
        const int step = put.step();
        put.restart();
        return step;
    }

    // Declared before put, because members are initialized in this order and put is prepared on
    // this handle.
    StoreDatabase file;
    SqliteStatement put;
};

StoreWriter::StoreWriter(std::filesystem::path file, StoreDatabase opened)
    : file_(std::move(file)), opened_(std::move(opened)), thread_([this] { run(); }) {}

StoreWriter::~StoreWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void StoreWriter::start(std::shared_ptr<const StoreRows> rows) {
    {
        std::lock_guard lock(mutex_);
        asked_ = std::move(rows);
        // An outcome nobody took would otherwise make the next wait() return at once with the
        // earlier result.
        outcome_.reset();
    }
    changed_.notify_all();
}

std::optional<std::string> StoreWriter::outcome() {
    std::lock_guard lock(mutex_);
    return std::exchange(outcome_, std::nullopt);
}

std::string StoreWriter::wait() {
    std::unique_lock lock(mutex_);
    // Blocks for good unless a write was started whose outcome is still untaken.
    changed_.wait(lock, [this] { return outcome_.has_value(); });
    return *std::exchange(outcome_, std::nullopt);
}

void StoreWriter::run() {
    connection_ = std::make_unique<Connection>(std::move(opened_));
    // The rows last written are let go here, not where their outcome is taken in.
    std::shared_ptr<const StoreRows> rows;
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || asked_; });
        // Rows asked before the stop are still written; the loop ends only when none are left.
        if (!asked_) break;
        lock.unlock();
        rows.reset();
        lock.lock();
        rows = std::exchange(asked_, nullptr);
        lock.unlock();
        std::string problem = write(*rows);
        lock.lock();
        outcome_ = std::move(problem);
        changed_.notify_all();
    }
    connection_.reset();
}

std::string StoreWriter::write(const StoreRows& rows) {
    reopenIfItCannotWrite();
    // Bound only after the reopening, which may replace the object behind connection_.
    auto& connection = *connection_;
    if (!connection.canTryWrites())
        return connection.file.cannotWrite.empty() ? "the store cannot be written"
                                                   : connection.file.cannotWrite;
    int code = connection.exec("BEGIN IMMEDIATE");
    // code carries the first failure: a failed BEGIN skips the loop, a failed put ends it, and
    // either way COMMIT is passed over.
    for (auto record = rows.begin(); code == SQLITE_OK && record != rows.end(); ++record) {
        for (const auto& [key, text] : record->second) {
            const int step = connection.putValue(record->first, key, text);
            if (step != SQLITE_DONE) {
                code = step;
                break;
            }
        }
    }
    if (code == SQLITE_OK) code = connection.exec("COMMIT");
    if (code == SQLITE_OK) return {};
    // Read before ROLLBACK, which would replace the connection's last error message.
    std::string problem = writeProblem(connection.file.db.get(), code);
    // SQLite may already have rolled back by itself, after a full disk for example, and a second
    // ROLLBACK would fail.
    if (!sqlite3_get_autocommit(connection.file.db.get())) connection.exec("ROLLBACK");
    return problem;
}

void StoreWriter::reopenIfItCannotWrite() {
    if (connection_->canTryWrites()) return;
    StoreDatabase reopened = reopenStoreFile(file_);
    // A file that still cannot be written keeps the connection it has.
    if (!reopened.db || !reopened.cannotWrite.empty()) {
        if (!reopened.cannotWrite.empty()) connection_->file.cannotWrite = reopened.cannotWrite;
        return;
    }
    connection_ = std::make_unique<Connection>(std::move(reopened));
}
