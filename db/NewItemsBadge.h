#pragma once

// Whatever shows how many new database items arrived (the panel's badge).
class NewItemsBadge {
  public:
    virtual ~NewItemsBadge() = default;
    virtual void iShowNewNum(int count) = 0;
};
