// The viewer's page of a shared lab: what it lists, how it escapes the lab's texts, and the
// page for ids that name no lab.
#include "server/LabStoreOpen.h"
#include "server/WebRequest.h"
#include "server/viewer/BenchPicture.h"
#include "server/viewer/HtmlText.h"
#include "server/viewer/Viewer.h"
#include "server/viewer/ViewerRoutes.h"
#include "server/viewer/ViewerTables.h"
#include "tests/server/viewer/ViewerFixture.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// Asks a Viewer for pages of labs held in a map and searches the HTML for snippets; a test changes
// a lab by rewriting its text under this id and asking again. The viewer fetches the text through
// a callback, takes the names of substances and reactions from the ViewerTables, and links a
// picture that is not drawn here. Rows published to a store show on a page only after the tables
// have caught up with that store. Two tests go without the fixture and call the subscript markup
// and the choice of the public address directly.
constexpr const char* kId = "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9";
// The og:image and og:url addresses are built on this base, port included, while the page's own
// img keeps a relative address.
constexpr const char* kBase = "https://labs.example:8443";

// Two vessels with oxygen, water, dissolved salt, steam and zinc, a lit lamp, a tube between
// the vessels, two equations, and every setting away from its default.
constexpr const char* kLab =
    "id1_300_600_iDevice_Beaker1_cDevice_false_O2~0.05~25~0^H2O~50~25~1^NaCl~5.5~25~1^_"
    "Beaker(250mL)1*"
    "id2_600_600_iDevice_Boiler_cDevice_true_H2O~20.25~101.5~0^Zn~3~25~1^_Flask1*"
    "id3_600_650_iHeater1_Heater_cHeater_true_Alcohol lamp1*"
    "id4_450_500_iTube_Tube_cTube_id1_id2*"
    "$HCl_NaOH,C_O2$2$30$2$2$0";

// The order of the members matters: the viewer is built from the tables and the pictures, so both
// must be declared before it. Each test gets a fresh fixture, so changes to the labs do not carry
// over.
class ViewerPageTest : public ::testing::Test {
  protected:
    ViewerReply page(const std::string& id) const { return viewer.page(id, kBase); }

    ViewerTables tables;
    std::map<std::string, std::string> labs{{kId, kLab}};
    // No app exists at this path, so no test here can come to depend on a drawn picture.
    BenchPicture pictures{"/nonexistent/corvane", ViewerFixture::scratchFolder("page")};
    // The callback captures the fixture, not a copy of the map, so a text changed after the viewer
    // was built is found on the next call. The return type is spelled out because the two returns
    // differ in type.
    Viewer viewer{[this](const std::string& id) -> std::optional<std::string> {
                      const auto lab = labs.find(id);
                      if (lab == labs.end()) return std::nullopt;
                      return lab->second;
                  },
                  tables.tables(), pictures};
};

TEST_F(ViewerPageTest, ListsApparatusContentsEquationsAndSettings) {
    const ViewerReply reply = page(kId);
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "text/html; charset=utf-8");
    // A few rows traced from the lab text: "H2O~20.25~101.5~0" is 20.25 g at 101.5 ℃ and shows as
    // gas, while "H2O~50~25~1" is liquid. The same flag "true" reads "lid on" for a flask and
    // "lit" for a lamp. The tail "$2$30$2$2$0" ends with 30 ℃, protective gas, speed 2 and
    // explosions off. The description is an attribute and cannot hold tags, so its formulas use
    // the characters ₂ instead of sub elements.
    const char* expected[] = {
        "<h3>Beaker(250mL)1<span class=\"tag\">open</span></h3>",
        "<h3>Flask1<span class=\"tag on\">lid on</span></h3>",
        "<h3>Alcohol lamp1<span class=\"tag on\">lit</span></h3>",
        "Links Beaker(250mL)1 and Flask1",
        "<p class=\"kind\">Holds 250 mL</p>",
        "<td>O<sub>2</sub><span class=\"name\">Oxygen</span></td><td class=\"num\">0.05 g</td>"
        "<td class=\"num\">25 ℃</td><td>gas</td>",
        "<td>H<sub>2</sub>O<span class=\"name\">Water</span></td><td class=\"num\">50 g</td>"
        "<td class=\"num\">25 ℃</td><td>liquid</td>",
        "<td>NaCl<span class=\"name\">Sodium chloride</span></td><td class=\"num\">5.5 g</td>"
        "<td class=\"num\">25 ℃</td><td>dissolved</td>",
        "<td class=\"num\">20.25 g</td><td class=\"num\">101.5 ℃</td><td>gas</td>",
        "<td>Zn<span class=\"name\">Zinc</span></td><td class=\"num\">3 g</td>"
        "<td class=\"num\">25 ℃</td><td>solid</td>",
        "<li>HCl + NaOH = H<sub>2</sub>O + NaCl</li>",
        "<li>2C + O<sub>2</sub> = 2CO</li>",
        "<dt>Room temperature</dt><dd>30 ℃</dd>",
        "<dt>Atmosphere</dt><dd>Protective Gas</dd>",
        "<dt>Simulation speed</dt><dd>2 ×</dd>",
        "<dt>Explosions</dt><dd>off</dd>",
        R"(<img src="viewer/0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9.png")",
        R"(<meta name="viewport" content="width=device-width, initial-scale=1">)",
        R"(<meta property="og:type" content="website">)",
        R"(<meta property="og:title" content="A lab shared from Corvane">)",
        "<meta property=\"og:image\" content=\"https://labs.example:8443/viewer/"
        "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9.png\">",
        "<meta property=\"og:url\" content=\"https://labs.example:8443/viewer?id="
        "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9\">",
        "<meta property=\"og:description\" content=\"On the bench: Beaker(250mL)1, Flask1, "
        "Alcohol lamp1. HCl + NaOH = H₂O + NaCl. 2C + O₂ = 2CO.\">",
        "@media (max-width: 600px)",
    };
    for (const char* snippet : expected)
        EXPECT_NE(reply.body.find(snippet), std::string::npos) << snippet;
    // The page has to work without any script, which also makes a script element from a lab's text
    // easy to notice.
    EXPECT_EQ(reply.body.find("<script"), std::string::npos);
}

TEST_F(ViewerPageTest, AnEmptyBenchAndAShortLabStillMakeAPage) {
    // Nothing stands before the first "$" and nothing between the first two, so there is neither
    // apparatus nor reaction.
    labs[kId] = "$$0$25$1$1$1";
    EXPECT_NE(page(kId).body.find("The bench is empty."), std::string::npos);
    EXPECT_NE(page(kId).body.find("No reaction was found."), std::string::npos);
    // This text stops after the apparatus, without any settings: the room temperature shows a
    // dash, not a made-up number. The two underscores in a row are a beaker with no contents.
    labs[kId] = "id1_300_600_iDevice_Beaker1_cDevice_false__Beaker1*";
    const ViewerReply reply = page(kId);
    ASSERT_EQ(reply.status, 200);
    EXPECT_NE(reply.body.find("<p class=\"empty\">Empty</p>"), std::string::npos);
    EXPECT_NE(reply.body.find("<dt>Room temperature</dt><dd>—</dd>"), std::string::npos);
}

// In the water's layer, as every record of a stirred beaker is, only what dissolves is shown
// dissolved; settings show as the lab text keeps them, to hundredths.
TEST_F(ViewerPageTest, MatterInTheWatersLayerIsDissolvedOnlyWhenItDissolves) {
    // All four substances carry layer 1, yet only NaCl may be called dissolved; sodium and iron
    // stay solid. The room temperature 1e-300 rounds to 0 and the speed 2.123456 to 2.12.
    labs[kId] = "id1_300_600_iDevice_Beaker1_cDevice_false_H2O~50~25~1^Na~2~25~1^NaCl~3~25~1^"
                "Fe~4~25~1^_Beaker1*$$0$1e-300$1$2.123456$1";
    const std::string body = page(kId).body;
    const char* shown[] = {
        "<td>Na<span class=\"name\">Sodium</span></td><td class=\"num\">2 g</td>"
        "<td class=\"num\">25 ℃</td><td>solid</td>",
        "<td>Fe<span class=\"name\">Iron</span></td><td class=\"num\">4 g</td>"
        "<td class=\"num\">25 ℃</td><td>solid</td>",
        "<td>NaCl<span class=\"name\">Sodium chloride</span></td><td class=\"num\">3 g</td>"
        "<td class=\"num\">25 ℃</td><td>dissolved</td>",
        "<dt>Room temperature</dt><dd>0 ℃</dd>",
        "<dt>Simulation speed</dt><dd>2.12 ×</dd>",
    };
    for (const char* text : shown) EXPECT_NE(body.find(text), std::string::npos) << text;
}

TEST_F(ViewerPageTest, MarkupFromTheLabShowsAsText) {
    // Markup sits in three places that reach the page by different ways: a substance's name, an
    // apparatus's name and a reaction's name.
    labs[kId] = "id1_300_600_iDevice_Beaker1_cDevice_false_<img src=x onerror=alert(1)>~5~25~1^_"
                "<script>alert(\"uid\")</script>*"
                "$<b>x</b>_y$1$25$1$1$1";
    const std::string body = page(kId).body;
    // The page's own image tag starts with a quoted address, so it does not match the first of
    // these.
    for (const char* raw : {"<img src=x", "<script>", "<b>x", "alert(\"uid\")"})
        EXPECT_EQ(body.find(raw), std::string::npos) << raw;
    // The last snippet is inside a content attribute, where an unescaped quote would end the value
    // early.
    const char* shown[] = {
        "&lt;img src=x onerror=alert(1)&gt;",
        "<h3>&lt;script&gt;alert(&quot;uid&quot;)&lt;/script&gt;",
        "<li>&lt;b&gt;x&lt;/b&gt;_y</li>",
        "content=\"On the bench: &lt;script&gt;alert(&quot;uid&quot;)&lt;/script&gt;.",
    };
    for (const char* text : shown) EXPECT_NE(body.find(text), std::string::npos) << text;
}

TEST_F(ViewerPageTest, IdsThatNameNoLabGetTheFriendlyNotFoundPage) {
    const std::string ids[] = {
        "11111111-2222-3333-4444-555555555555", // well formed, never shared
        "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9", // small letters
        "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F",  // one short
        "0A1B2C3D44E5F-6071-8293-A4B5C6D7E8F9", // a digit for a dash
        "../../../../etc/passwd",
        "",
    };
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        // The page and the picture must refuse an id alike, with the full page and not a bare
        // error.
        for (const ViewerReply& reply : {page(id), viewer.picture(id + ".png")}) {
            EXPECT_EQ(reply.status, 404);
            EXPECT_NE(reply.body.find("This lab is not here"), std::string::npos);
            EXPECT_NE(reply.body.find("<header>"), std::string::npos);
        }
    }
    // The id is that of a stored lab here; only the missing or wrong ending makes these a 404.
    EXPECT_EQ(viewer.picture(kId).status, 404);
    EXPECT_EQ(viewer.picture(std::string(kId) + ".jpg").status, 404);
}

TEST(HtmlTextTest, FormulasAndEquationsWriteTheirSubscripts) {
    // A pointer to the function under test, so that one table serves both.
    struct Case {
        std::string (*make)(std::string_view);
        const char* text;
        const char* html;
    };
    // In a formula, digits after a letter or a bracket become subscripts and leading ones stay, as
    // the first 2 of "2H2O" does. The other function leaves plain digits alone and turns only
    // subscript characters into tags, a run such as ₁₂ into a single one. The cut-off text is the
    // first two of the three bytes of ₂.
    const Case cases[] = {
        {HtmlText::formula, "Fe(NO3)3", "Fe(NO<sub>3</sub>)<sub>3</sub>"},
        {HtmlText::formula, "C12H22O11", "C<sub>12</sub>H<sub>22</sub>O<sub>11</sub>"},
        {HtmlText::formula, "2H2O", "2H<sub>2</sub>O"},
        {HtmlText::formula, "H2SO4_", "H<sub>2</sub>SO<sub>4</sub>_"},
        {HtmlText::formula, "a<1", "a&lt;1"},
        {HtmlText::subscripts, "2Ag + Br₂ = 2AgBr", "2Ag + Br<sub>2</sub> = 2AgBr"},
        {HtmlText::subscripts, "C₁₂H₂₂O₁₁", "C<sub>12</sub>H<sub>22</sub>O<sub>11</sub>"},
        {HtmlText::subscripts, "x & 'y' ₂", "x &amp; &#39;y&#39; <sub>2</sub>"},
        {HtmlText::subscripts, "\xE2\x82", "\xE2\x82"}, // a cut-off character stays as it is
    };
    for (const Case& c : cases) EXPECT_EQ(c.make(c.text), c.html) << c.text;
}

TEST_F(ViewerPageTest, SubstancesAndReactionsPublishedToTheServiceAreNamed) {
    const auto folder = ViewerFixture::scratchFolder("published");
    const auto store = openLabStore(folder.string(), std::nullopt);
    labs[kId] = "id1_300_600_iDevice_Beaker1_cDevice_false_Vx~2~25~1^_Beaker1*$Ag_Vx$1$25$1$1$1";
    // The store is still empty, so the reaction has no equation yet and shows under its bare key.
    tables.catchUp(*store);
    EXPECT_NE(page(kId).body.find("<li>Ag_Vx</li>"), std::string::npos) << "not published yet";

    store->publish({"Vx~Vx~500~~3~~~~100~900~80~0~~~~~255~1~~~~~2~~~~~~~~Vexium"},
                   {"Ag_Vx~Ag_Vx~2_1~1_1~AgCl~2~0_1000~0.1~0.5~s~~~~2~~"});
    tables.catchUp(*store);
    // Catching up again with nothing new must leave the rows already taken in place.
    tables.catchUp(*store);
    const std::string body = page(kId).body;
    EXPECT_NE(body.find("<td>Vx<span class=\"name\">Vexium</span></td>"), std::string::npos);
    // The row's "2_1" gives the amounts of Ag and Vx, and the 2 after AgCl that of the product.
    EXPECT_NE(body.find("<li>2Ag + Vx = 2AgCl</li>"), std::string::npos);
}

TEST(ViewerRoutesTest, ThePreviewAddressesTakeTheRequestsHostWhenItIsOne) {
    struct Case {
        std::optional<std::string> host;
        const char* base;
    };
    // The host ends up in the page's preview addresses, so one with a quote, a bracket of markup
    // or a space is dropped for the fixed local address. An IPv6 host in square brackets is kept
    // with its port.
    const Case cases[] = {
        {"labs.example:8080", "http://labs.example:8080"},
        {"[::1]:8080", "http://[::1]:8080"},
        {"evil.example\"><script>", "http://127.0.0.1"},
        {"a b", "http://127.0.0.1"},
        {"", "http://127.0.0.1"},
        {std::nullopt, "http://127.0.0.1"},
    };
    for (const Case& c : cases) {
        WebRequest request;
        // With no value the header is left out altogether, which is a different case from the
        // empty host.
        if (c.host) request.headers["host"] = *c.host;
        EXPECT_EQ(publicBase(request), c.base) << c.host.value_or("(none)");
    }
}

} // namespace
