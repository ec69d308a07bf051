#pragma once

#include <QHash>
#include <QImage>
#include <algorithm>
#include <utility>
#include <vector>

// Pictures kept by a key that names everything that changes their pixels, the least recently
// used let go first once they hold more than a budget of bytes.
template <typename Key> class PictureCache {
  public:
    explicit PictureCache(qsizetype budget) : budget_(budget) {}

    // The picture kept under the key; a null picture when there is none.
    QImage find(const Key& key) {
        auto it = pictures_.find(key);
        if (it == pictures_.end()) return {};
        it->lastUse = ++clock_;
        return it->image;
    }
    void insert(const Key& key, const QImage& image) {
        if (auto old = pictures_.find(key); old != pictures_.end())
            bytes_ -= old->image.sizeInBytes();
        pictures_.insert(key, {image, ++clock_});
        bytes_ += image.sizeInBytes();
        if (bytes_ > budget_) shrink();
    }
    qsizetype bytes() const { return bytes_; }

  private:
    struct Entry {
        QImage image;
        unsigned long long lastUse; // finds and inserts counted since the start
    };
    // Lets go of the least recently used pictures until a quarter of the budget is free.
    void shrink() {
        std::vector<std::pair<unsigned long long, Key>> byAge;
        for (auto it = pictures_.begin(); it != pictures_.end(); ++it)
            byAge.emplace_back(it->lastUse, it.key());
        std::sort(byAge.begin(), byAge.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [age, key] : byAge) {
            if (bytes_ <= budget_ / 4 * 3) break;
            bytes_ -= pictures_.value(key).image.sizeInBytes();
            pictures_.remove(key);
        }
    }

    qsizetype budget_; // bytes
    QHash<Key, Entry> pictures_;
    qsizetype bytes_ = 0;
    unsigned long long clock_ = 0;
};
