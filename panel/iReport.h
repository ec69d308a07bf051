#pragma once

#include "panel/iReportQuery.h"

#include <string>
#include <vector>

class cDomain;

// The recorder of the lab report: every action on the bench is recorded here.
class iReport {
  public:
    explicit iReport(cDomain& domain);

    std::vector<iReportQuery> dlist;
    int StepStart = 0;
    std::string ddate;
    std::string MainTxt;

    void NewAction(const std::string& action, std::optional<std::string> a = std::nullopt,
                   std::optional<std::string> b = std::nullopt,
                   std::optional<std::string> c = std::nullopt,
                   std::optional<std::string> d = std::nullopt);
    // Starts a new report with today's date and the lab's conditions.
    void NewReport();

  private:
    cDomain& domain_;
};
