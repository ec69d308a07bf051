#pragma once

#include "bench/LabConditions.h"
#include "bench/iReportQuery.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class LocalStore;

// The recorder of the lab report: every action on the bench is recorded here, turned into
// numbered lines of coloured text and kept in the store "ReportSO3".
class iReport {
  public:
    static constexpr const char* kStore = "ReportSO3";

    explicit iReport(LabConditions core);

    LabConditions core;
    std::vector<iReportQuery> dlist;
    std::string MainTxt;  // text before the lines of dlist
    int StepStart = 0;    // the number before the first numbered line
    int Step = 0;         // the last number given out
    std::string ddate;    // day/month/year
    std::string PlainTxt; // the mail form of the last report built
    // Where the report is kept, and the panel's per-type counters kept with it; the report
    // is not kept while there is no store.
    LocalStore* ReportSo = nullptr;
    const std::map<std::string, int>* counters = nullptr;

    void NewAction(const std::string& action, std::optional<std::string> a = std::nullopt,
                   std::optional<std::string> b = std::nullopt,
                   std::optional<std::string> c = std::nullopt,
                   std::optional<std::string> d = std::nullopt);
    void NewAction(iReportQuery action);
    // A "Set lab" action with the world's temperature, atmosphere number and speed.
    iReportQuery labConditions() const;
    // Starts a new report, dated today, with the lab's conditions as its first line.
    void NewReport();
    // The report as shown: MainTxt and one line for each action.
    std::string DoReport();
    void save();

    // Today as the report dates it: day/month/year without leading zeros.
    static std::string today();
};
