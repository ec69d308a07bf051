// corvane-lab reads lab files as the app does, shows them as JSON and draws them.
#include "tests/fixtures/FileText.h"
#include "tests/fixtures/ProgramRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// One whole record: '_' parts its fields, '~' the parts of a content, and '*' ends it, so a test
// can append further records directly. It reads as id1 at 300, 600, holding H2O of mass 50 at 25
// degrees and depth 1.
constexpr const char* kGood = "id1_300_600_iDevice_Beaker1_cDevice_false_H2O~50~25~1^_Beaker1*";
// Follows the last record. The first '$' ends the apparatus and the second an empty list of
// equations; then come the count 0, temperature 25, atmosphere 1, speed 1 and explosions allowed.
constexpr const char* kSettings = "$$0$25$1$1$1";

// The line of `text` that holds `part`; empty when none does.
std::string lineWith(const std::string& text, const std::string& part) {
    const auto at = text.find(part);
    if (at == std::string::npos) return {};
    const auto begin = text.rfind('\n', at) + 1; // npos + 1 is the start
    // On a last line without a newline, find gives npos; the length is then larger than what
    // remains, and substr stops at the end of the text.
    return text.substr(begin, text.find('\n', at) - begin);
}

// corvane-lab's render runs the app: a limit for the two together.
const ProgramSetup kToolSetup{.limit = 120s};

class LabToolTest : public ::testing::Test {
  protected:
    // Runs corvane-lab with the arguments, FILE standing for a file holding `text`.
    ProgramRun lab(const std::vector<std::string>& args, const std::string& text) {
        const auto file = folder / "lab.corvane";
        // Binary mode keeps bytes such as \xff\xfe as given, and the unnamed stream closes here,
        // before the tool reads the file. Each call overwrites the file of the call before.
        std::ofstream(file, std::ios::binary) << text << '\n';
        std::vector<std::string> argv{CORVANE_LAB_TOOL};
        // Only an argument that is exactly "FILE" is replaced, so a test that leaves it out runs
        // the tool without a file.
        for (const std::string& arg : args) argv.push_back(arg == "FILE" ? file.string() : arg);
        return runProgram(argv, kToolSetup);
    }
    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The process id keeps test processes that run at the same time out of each other's folder;
    // within one process TearDown removes it between tests.
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                         ("corvane-lab-test-" + std::to_string(::getpid()));
};

TEST_F(LabToolTest, AGoodLabListsWhatLoadsAndPasses) {
    const auto run =
        lab({"check", "FILE"}, std::string(kGood) +
                                   "id2_500_640_iHeater1_Heater_cHeater_true_Alcohol lamp1*"
                                   "id3_700_600_iDevice_Boiler_cDevice_true__Boiler1*"
                                   "id4_600_500_iTube_Tube_cTube_id1_id3*$AgI$1$25$1$1$1");
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    // The same true field reads as "lit" for the heater and "lid on" for the boiler; the beaker's
    // false adds no word. The newline before "ok" makes sure it stands on a line of its own.
    for (const char* line :
         {"apparatus id1: iDevice Beaker1 at 300, 600 \"Beaker1\", 1 contents entries",
          "apparatus id2: iHeater1 Heater at 500, 640 \"Alcohol lamp1\", lit",
          "apparatus id3: iDevice Boiler at 700, 600 \"Boiler1\", lid on, 0 contents entries",
          "apparatus id4: iTube Tube at 600, 500, linking id1 and id3",
          "strip: 1 equations of \"AgI\"", "\nok\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

// One damaged piece after a good container: check names it, exits 1 and still lists the
// container.
TEST_F(LabToolTest, CheckNamesEveryRecordItWouldPassOver) {
    // Pairs a damaged record with words from the message it must cause. A tube fails both with an
    // empty end and with an end, id9, that is not on the bench. A second id1 is passed over while
    // the first stays. "nan" and "inf" have cases of their own because common number parsers
    // accept them.
    const struct {
        const char* damaged;
        const char* named;
    } cases[] = {
        {"id2_310_600_iTube_Tube_cTube__id1*", "not linked at both ends"},
        {"id2_310_600_iTube_Tube_cTube_id1_id9*", "tube id2: it names no pair of containers"},
        {"id2_310_600_iBurette_Burette_cDevice_false__Burette1*", "view kind \"iBurette\""},
        {"id2_310_600_iDevice_Beaker1_cFlask_false__Beaker2*", "model kind \"cFlask\""},
        {"id2_310_600_iDevice_Retort_cDevice_false__Retort1*", "container type \"Retort\""},
        {"id2_3x0_600_iDevice_Beaker1_cDevice_false__Beaker2*", "its position"},
        {"id2_310_600_iDevice_Beaker1_cDevice_false*", "too few fields"},
        {"id2_310_600_iDevice_Beaker1_cDevice_false_Unobtainium~5~25~1^_Beaker2*",
         "the substance \"Unobtainium\" is unknown"},
        {"id1_700_600_iDevice_Beaker1_cDevice_false__Beaker9*", "id1: a view of that name"},
        {"id2_310_600_iDevice_Beaker1_cDevice_false_H2O~nan~25~1^_Beaker2*", "its mass"},
        {"id2_310_600_iDevice_Beaker1_cDevice_false_H2O~-5~25~1^_Beaker2*", "its mass"},
        {"id2_310_600_iDevice_Beaker1_cDevice_false_H2O~5~-300~1^_Beaker2*", "its temperature"},
        {"id2_310_600_iDevice_Beaker1_cDevice_false_H2O~5~inf~1^_Beaker2*", "its temperature"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damaged);
        // The damaged record sits between a good one and good settings, so anything reported comes
        // from it.
        const auto run = lab({"check", "FILE"}, std::string(kGood) + c.damaged + kSettings);
        EXPECT_EQ(run.code, 1) << run.err;
        EXPECT_NE(run.out.find("apparatus id1: iDevice Beaker1"), std::string::npos) << run.out;
        // lineWith gives an empty string when the words are missing, which fails starts_with too:
        // one check covers a missing message and one on the wrong kind of line.
        EXPECT_TRUE(lineWith(run.out, c.named).starts_with("passed over: ")) << run.out;
        // The count must be exactly 1, so one damaged record is not reported twice. The leading
        // newline keeps a count such as 11 from matching.
        EXPECT_NE(run.out.find("\n1 passed over\n"), std::string::npos) << run.out;
    }
}

TEST_F(LabToolTest, UnreadableSettingsAreNamedAndTheCurrentOnesKept) {
    // "hot", "9" and "-1" stand where temperature, atmosphere and speed belong, and each is passed
    // over by itself: the final 1 is still read as explosions allowed.
    const auto run = lab({"check", "FILE"}, std::string(kGood) + "$$0$hot$9$-1$1");
    EXPECT_EQ(run.code, 1);
    for (const char* named :
         {"settings: room temperature the current one, atmosphere the current one, speed the "
          "current one, explosions allowed",
          "passed over: the room temperature \"hot\"", "passed over: the atmosphere \"9\"",
          "passed over: the speed \"-1\""})
        EXPECT_NE(run.out.find(named), std::string::npos) << named << "\n" << run.out;
}

TEST_F(LabToolTest, FilesThatHoldNoLabAreRefusedAndNothingCrashes) {
    // Plain text, bytes that are not UTF-8, line breaks between separators, settings cut short,
    // separators without content, and 70000 separators in a row.
    for (const std::string& text :
         {std::string("no lab"), std::string("\xff\xfe$$$$$$"), std::string("a$b\n$c$d$e$f$g"),
          std::string("$$0$25"), std::string("*****$______$~~^^$$$$"), std::string(70000, '$')}) {
        // Cut to 20 characters so that the longest case does not flood the failure message.
        SCOPED_TRACE(text.substr(0, 20));
        const auto run = lab({"check", "FILE"}, text);
        EXPECT_EQ(run.code, 1) << run.err;
    }
    // Exit 2 marks a wrong command line, whatever the file holds: check without a file, show with
    // the --shot it does not take, and render without the --shot it needs.
    EXPECT_EQ(lab({"check"}, "").code, 2);
    EXPECT_EQ(lab({"show", "FILE", "--shot", "x.png"}, kSettings).code, 2);
    EXPECT_EQ(lab({"render", "FILE"}, kSettings).code, 2);
}

TEST_F(LabToolTest, ShowGivesTheBenchAsJson) {
    const auto run = lab({"show", "FILE"},
                         std::string(kGood) +
                             "id2_700_600_iDevice_Boiler_cDevice_true_Fe~3~25~2^_Boiler1*"
                             "id3_600_500_iTube_Tube_cTube_id1_id2*$AgI,Ag2S_HNO3$2$21.5$3$2$0");
    // Stops here on failure, because the parse below throws on text that is not JSON.
    ASSERT_EQ(run.code, 0) << run.err;
    const auto bench = nlohmann::json::parse(run.out);
    // Comparing parsed values leaves key order and spacing free, while a missing or extra key
    // still fails. The tube carries no displayName, lid or contents; its ends appear under "links"
    // instead.
    const auto expected = nlohmann::json::parse(R"({
      "apparatus": [
        {"name": "id1", "x": 300.0, "y": 600.0, "viewKind": "iDevice", "modelType": "Beaker1",
         "modelKind": "cDevice", "displayName": "Beaker1", "lid": false,
         "contents": [{"substance": "H2O", "mass": 50.0, "temp": 25.0, "depth": 1}]},
        {"name": "id2", "x": 700.0, "y": 600.0, "viewKind": "iDevice", "modelType": "Boiler",
         "modelKind": "cDevice", "displayName": "Boiler1", "lid": true,
         "contents": [{"substance": "Fe", "mass": 3.0, "temp": 25.0, "depth": 2}]},
        {"name": "id3", "x": 600.0, "y": 500.0, "viewKind": "iTube", "modelType": "Tube",
         "modelKind": "cTube"}],
      "links": [{"tube": "id3", "from": "id1", "to": "id2"}],
      "strip": {"ids": ["AgI", "Ag2S_HNO3"], "count": 2},
      "settings": {"sTemp": 21.5, "sAtmN": 3, "cSpeed": 2.0, "sExp": false},
      "passedOver": []})");
    EXPECT_EQ(bench, expected) << bench.dump(2);
}

TEST_F(LabToolTest, RenderWritesThePictureOfTheBench) {
    // Inside the test's folder, so TearDown removes the picture as well.
    const auto shot = folder / "bench.png";
    const auto run =
        lab({"render", "FILE", "--shot", shot.string()},
            std::string(kGood) + "id2_520_640_iHeater1_Heater_cHeater_true_Lamp1*" + kSettings);
    ASSERT_EQ(run.code, 0) << run.err;
    // A PNG file starts with the byte 0x89 followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(fileText(shot).substr(1, 3), "PNG");
}

TEST_F(LabToolTest, RenderWithoutTheAppBesideItSaysSo) {
    // A copy in the test's folder has no app next to it, unlike the tool where it was built. On
    // POSIX systems copy_file carries the permissions over, so the copy can be run.
    const auto alone = folder / "corvane-lab";
    std::filesystem::copy_file(CORVANE_LAB_TOOL, alone);
    const auto file = folder / "lab.corvane";
    std::ofstream(file) << kSettings << '\n';
    // Calls runProgram directly because lab() always starts CORVANE_LAB_TOOL, not the copy.
    const auto run =
        runProgram({alone.string(), "render", file.string(), "--shot", "x.png"}, kToolSetup);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("the app corvane is not beside"), std::string::npos) << run.err;
}

} // namespace
