#pragma once

#include "platform/store/StoreFile.h"

#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// Changed values as they are written: by record, then key, the value's JSON text.
using StoreRows = std::map<std::string, std::map<std::string, std::string>>;

// Writes rows into a store file on a thread of its own, over a connection of its own, so
// that whoever asks goes on while the disk works. Each write is one transaction (all rows or
// none); one write goes on at a time. A file that cannot be written is opened again before
// each write, so that a write succeeds as soon as the file can take it.
class StoreWriter {
  public:
    // Takes over the connection of the file, which is used on the writer's thread from now on.
    StoreWriter(std::filesystem::path file, StoreDatabase opened);
    // Finishes the write that goes on.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Starts writing the rows, which stay as they are until the write ends; only while no
    // write goes on.
    void start(std::shared_ptr<const StoreRows> rows);
    // The outcome of the write that ended: why it failed, or empty when it succeeded. None
    // while it goes on. Each outcome is handed out once.
    std::optional<std::string> outcome();
    // Waits for the write that goes on to end; its outcome.
    std::string wait();

  private:
    struct Connection;
    void run();
    // On the thread: writes the rows in one transaction; why it failed, or empty.
    std::string write(const StoreRows& rows);
    void reopenIfItCannotWrite();

    std::filesystem::path file_;
    StoreDatabase opened_;                   // until the thread takes it over
    std::unique_ptr<Connection> connection_; // used on the thread only
    std::mutex mutex_;                       // guards the three below
    std::condition_variable changed_;
    std::shared_ptr<const StoreRows> asked_; // rows to write, until the thread takes them
    std::optional<std::string> outcome_;     // of the write that ended, until handed out
    bool stopping_ = false;
    std::thread thread_;
};
