/*
 * Wraps the markup of a viewer page in a complete HTML document with its style sheet built in, so
 * a page needs no second request for its look and a saved copy keeps it. The style lays "main" out
 * as a grid of two columns in the ratio 3 to 2, which "wide" blocks span, and as a single column
 * at 600 px or less. Its class names, such as "apparatus", "tag on" and "num", are the ones
 * ViewerPage writes into its markup, so a class renamed on one side must be renamed on the other.
 */
#include "server/viewer/PageFrame.h"

#include "server/viewer/HtmlText.h"

namespace {

// The colours of the app's art: the slate of the panel, its teal and amber marks and the pale
// glass blue; type sizes in rem, so that a phone's text setting is kept.
constexpr const char* kStyle = R"(
:root { --slate-0: #212e3c; --slate-1: #2d3e50; --slate-2: #34475b; --slate-3: #40566d;
  --teal: #2ec4b6; --amber: #ffb547; --glass: #dff3ff; --paper: #eef3f7; }
* { box-sizing: border-box; }
html { background: var(--slate-0); color: var(--paper);
  font: 1.05rem/1.5 "DejaVu Sans", system-ui, sans-serif; }
body { margin: 0; min-height: 100vh;
  background: linear-gradient(180deg, var(--slate-2) 0, var(--slate-0) 22rem) no-repeat; }
header { display: flex; align-items: baseline; gap: 0.75rem; padding: 0.9rem 1.25rem;
  border-bottom: 3px solid var(--teal); background: var(--slate-1); }
header .app { font-weight: bold; font-size: 1.35rem; color: var(--teal); letter-spacing: 0.02em; }
header .what { color: var(--glass); opacity: 0.85; }
main { max-width: 72rem; margin: 0 auto; padding: 1.25rem; display: grid; gap: 1.25rem;
  grid-template-columns: minmax(0, 3fr) minmax(0, 2fr); align-items: start; }
.wide { grid-column: 1 / -1; }
figure { margin: 0; }
figure img { display: block; width: 100%; height: auto; border-radius: 0.9rem;
  background: var(--slate-1); box-shadow: 0 0.4rem 1.5rem rgba(0, 0, 0, 0.45); }
section { background: var(--slate-1); border-radius: 0.9rem; padding: 1rem 1.1rem; }
h1 { margin: 0 0 0.25rem; font-size: 1.6rem; }
h2 { margin: 0 0 0.6rem; font-size: 1.15rem; color: var(--amber); }
h3 { margin: 0; font-size: 1.05rem; }
.side { display: grid; gap: 1.25rem; }
.cards { display: grid; gap: 0.9rem; grid-template-columns: repeat(auto-fill, minmax(19rem, 1fr)); }
.apparatus { background: var(--slate-2); border-radius: 0.7rem; padding: 0.75rem 0.9rem;
  border-left: 4px solid var(--teal); }
.kind { color: var(--glass); opacity: 0.75; font-size: 0.9rem; }
.tag { display: inline-block; margin-left: 0.4rem; padding: 0 0.5rem; border-radius: 1rem;
  font-size: 0.8rem; background: var(--slate-3); color: var(--paper); vertical-align: 0.1rem; }
.tag.on { background: var(--amber); color: var(--slate-0); }
table { width: 100%; border-collapse: collapse; margin-top: 0.4rem; font-size: 0.95rem; }
th { text-align: left; font-weight: normal; color: var(--glass); opacity: 0.75; font-size: 0.8rem; }
th, td { padding: 0.2rem 0.4rem 0.2rem 0; }
td.num { white-space: nowrap; text-align: right; padding-right: 0.9rem; }
th.num { text-align: right; padding-right: 0.9rem; }
td .name { display: block; font-size: 0.8rem; color: var(--glass); opacity: 0.75; }
.empty { color: var(--glass); opacity: 0.75; margin: 0.3rem 0 0; }
ol { margin: 0; padding-left: 1.6rem; }
ol li { padding: 0.2rem 0; font-size: 1.1rem; }
sub { font-size: 0.72em; line-height: 0; }
dl { display: grid; grid-template-columns: auto 1fr; gap: 0.3rem 1rem; margin: 0; }
dt { color: var(--glass); opacity: 0.75; }
dd { margin: 0; }
.lost { text-align: center; padding: 3rem 1rem; }
.lost p { color: var(--glass); }
footer { text-align: center; padding: 1rem; font-size: 0.85rem; color: var(--glass); opacity: 0.6; }
@media (max-width: 600px) {
  main, .side { grid-template-columns: minmax(0, 1fr); padding: 0.75rem; gap: 0.9rem; }
  .side { padding: 0; }
  .cards { grid-template-columns: minmax(0, 1fr); }
  header { padding: 0.75rem 0.9rem; }
  figure img { border-radius: 0.6rem; }
}
)";

} // namespace

// The title is escaped here, while head and body go in as they come, so a caller must already have
// escaped any lab text in them. A title such as "A & B" is passed plain; escaping it beforehand
// would show the entity's letters to the reader. An empty head, as the error pages pass, adds
// nothing between the title and the style. The body must close the elements it opens, since the
// footer follows it directly.
std::string pageFrame(const std::string& title, const std::string& head, const std::string& body) {
    // The charset stands before the title because the browser has to know the encoding before it
    // reads a "·" there. The style comes after the head, so its rules win over equally specific
    // ones a caller puts in the head.
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           HtmlText::escape(title) + "</title>\n" + head + "<style>" + kStyle +
           "</style>\n</head>\n<body>\n<header><span class=\"app\">Corvane</span>"
           "<span class=\"what\">virtual chemistry lab</span></header>\n" +
           body +
           "<footer>Made with the Corvane virtual chemistry lab</footer>\n</body>\n</html>\n";
}
