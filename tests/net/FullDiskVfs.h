#pragma once

#include <sqlite3.h>

// The default SQLite file system for as long as it lives: the real one, except that while
// the disk is "full" every write fails as it would on a full disk.
class FullDiskVfs {
  public:
    FullDiskVfs();
    ~FullDiskVfs();
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    void setFull(bool full);

  private:
    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
};
