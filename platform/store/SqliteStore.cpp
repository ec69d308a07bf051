#include "platform/store/SqliteStore.h"

#include "platform/store/SqliteStatement.h"
#include "platform/store/StoreFile.h"

struct SqliteStore::Database {
    explicit Database(StoreDatabase opened)
        : file(std::move(opened)),
          read(file.db.get(), "SELECT key, value FROM record_value WHERE record = ?1"),
          write(file.db.get(), "INSERT INTO record_value (record, key, value) VALUES (?1, ?2, ?3) "
                               "ON CONFLICT (record, key) DO UPDATE SET value = excluded.value") {}

    bool exec(const char* sql) {
        return sqlite3_exec(file.db.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    StoreDatabase file;
    SqliteStatement read;
    SqliteStatement write;
};

std::filesystem::path SqliteStore::fileIn(const std::filesystem::path& dataFolder) {
    return dataFolder / "store.sqlite3";
}

SqliteStore::SqliteStore(const std::filesystem::path& file, std::ostream& messages)
    : database_(std::make_unique<Database>(openStoreFile(file, messages))), messages_(messages) {}

SqliteStore::~SqliteStore() = default;

bool SqliteStore::persistent() const {
    return database_->file.persistent;
}

nlohmann::json& SqliteStore::cached(const std::string& record) const {
    if (auto it = records_.find(record); it != records_.end()) return it->second;
    auto values = nlohmann::json::object();
    auto& read = database_->read;
    read.restart();
    read.bind(1, record);
    while (read.step() == SQLITE_ROW) {
        auto value = nlohmann::json::parse(read.text(1), nullptr, false);
        if (!value.is_discarded()) values[read.text(0)] = std::move(value);
    }
    read.restart();
    return records_[record] = std::move(values);
}

nlohmann::json SqliteStore::values(const std::string& record) const {
    return cached(record);
}

void SqliteStore::set(const std::string& record, const std::string& key, nlohmann::json value) {
    cached(record)[key] = std::move(value);
    unflushed_[record].insert(key);
}

bool SqliteStore::flush(const std::string& record) {
    auto changed = unflushed_.find(record);
    if (changed == unflushed_.end()) return true;
    const auto& values = cached(record);
    auto& write = database_->write;
    bool written = database_->exec("BEGIN IMMEDIATE");
    for (auto key = changed->second.begin(); written && key != changed->second.end(); ++key) {
        write.restart();
        write.bind(1, record);
        write.bind(2, *key);
        // Text that is not UTF-8 is kept with replacement characters rather than failing.
        write.bind(3,
                   values.at(*key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        written = write.step() == SQLITE_DONE;
    }
    write.restart();
    written = written && database_->exec("COMMIT");
    if (!written) {
        if (!failing_)
            messages_ << "corvane: could not write the record " << record
                      << " to the store: " << sqlite3_errmsg(database_->file.db.get()) << "\n";
        failing_ = true;
        database_->exec("ROLLBACK");
        return false;
    }
    failing_ = false;
    unflushed_.erase(changed);
    return true;
}
