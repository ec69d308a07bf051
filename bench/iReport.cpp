/*
 * Records bench actions and turns them into the report text. Each NewAction appends to dlist and
 * saves, and saving rebuilds the text from the entire list through DoReport, so numbering and
 * wording follow from dlist, MainTxt and StepStart alone.
 */
#include "bench/iReport.h"

#include "bench/ActionType.h"
#include "bench/NumberText.h"
#include "bench/ReportLine.h"
#include "platform/store/LocalStore.h"

#include <chrono>

iReport::iReport(LabConditions lab) : core(lab), ddate(today()) {}

std::string iReport::today() {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts from 0 and tm_year from 1900, so January is written as 1 and a tm_year of 100
    // as 2000.
    return std::to_string(local.tm_mday) + "/" + std::to_string(local.tm_mon + 1) + "/" +
           std::to_string(local.tm_year + 1900);
}

void iReport::NewAction(const std::string& action, std::optional<std::string> a,
                        std::optional<std::string> b, std::optional<std::string> c,
                        std::optional<std::string> d) {
    // The braces build an iReportQuery, which selects the overload below instead of calling this
    // one again.
    NewAction({action, std::move(a), std::move(b), std::move(c), std::move(d)});
}

void iReport::NewAction(iReportQuery action) {
    dlist.push_back(std::move(action));
    save();
}

iReportQuery iReport::labConditions() const {
    return {ActionType::SETLAB, numberText(core.sTemp), numberText(core.sAtmN),
            numberText(core.cSpeed), std::nullopt};
}

void iReport::NewReport() {
    StepStart = 0;
    dlist.clear();
    ddate = today();
    MainTxt.clear();
    // Pushed directly and not through NewAction, so the store keeps the former report until an
    // action is recorded.
    dlist.push_back(labConditions()); // kept with the next action
}

std::string iReport::DoReport() {
    // Numbering restarts on every build, so building twice gives the same numbers. The lines are
    // not added to MainTxt, which would repeat them in the next build.
    Step = StepStart;
    std::string lines = kMarkGrey1;
    for (const iReportQuery& action : dlist) lines += reportLine(action, Step) + "\n";
    std::string result = MainTxt + lines;
    PlainTxt = "Lab Report\n" + ddate + "\n\n" + result;
    return result;
}

void iReport::save() {
    if (!ReportSo) return;
    // DoReport also sets Step, so it has to run before Step is stored below. Without a store it is
    // not run here, and PlainTxt and Step stay as they were.
    ReportSo->set(kStore, "Main", DoReport());
    if (counters)
        for (const auto& [type, count] : *counters) ReportSo->set(kStore, type, count);
    ReportSo->set(kStore, "Step", Step);
    ReportSo->flush(kStore);
}
