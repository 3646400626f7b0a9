// The page's pieces: escaping, the figures' id prefixes, the date, the
// digest, and the page's promises (nothing fetched, each value's name typed
// with its formula, hostile names as text).

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "HtmlPage.h"
#include "HtmlText.h"
#include "PageIntervals.h"
#include "SvgIds.h"
#include "input/DigestSource.h"

namespace velmora::present {
namespace {

TEST(HtmlEscaped, MarkupQuotesControlsAndBadBytes) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"a<b>&c", "a&lt;b&gt;&amp;c"},
      {"\"it's\"", "&quot;it&#39;s&quot;"},
      {"tab\there\nline", "tab\there\nline"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"esc\x1b del\x7f", "esc\\x1B del\\x7F"},
      {"ctl\x07 ctl\x08 cr\r \x1f", "ctl\\x07 ctl\\x08 cr\\x0D \\x1F"},  // told apart
      {"c1 \xC2\x80 \xC2\x85 \xC2\x9F", "c1 \\u0080 \\u0085 \\u009F"},   // U+0080 to U+009F
      {"edge \xC2\xA0~", "edge \xC2\xA0~"},                              // U+00A0 and ~ kept
      {"nonchar \xEF\xBF\xBE", "nonchar \xEF\xBF\xBD"},                  // U+FFFE
      {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
      {"\xE4\xB8\xAD\xE6\x96\x87 R\xC2\xB2", "\xE4\xB8\xAD\xE6\x96\x87 R\xC2\xB2"},  // kept
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlEscaped(c.in), c.out) << c.in;
}

// Every text between `lead` and the next of the bytes in `ends`.
std::set<std::string> Matches(const std::string& text, const std::string& lead, const char* ends) {
  std::set<std::string> found;
  for (std::size_t at = text.find(lead); at != std::string::npos; at = text.find(lead, at + 1)) {
    const std::size_t start = at + lead.size();
    found.insert(text.substr(start, text.find_first_of(ends, start) - start));
  }
  return found;
}

// What the renderer writes: glyphs and a clip defined once, used by id.
constexpr const char* kFigure =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"480pt\">"
    "<defs><g><g id=\"glyph0-1\"><path d=\"M 1 1\"/></g></g><clipPath id=\"clip1\"><path d=\"M 0 0\"/></clipPath>"
    "</defs><g clip-path=\"url(#clip1)\"><use xlink:href=\"#glyph0-1\" x=\"1\"/><use href=\"#glyph0-1\"/>"
    "<a href=\"#elsewhere\"/></g></svg>";

TEST(InlineSvg, TwoFiguresShareNoIdAndEachUsesItsOwn) {
  const std::string first = InlineSvg(kFigure, "fig1", "Parity plot of a", "desc");
  const std::string second = InlineSvg(kFigure, "fig2", "Parity plot of b", "desc");
  const auto first_ids = Matches(first, " id=\"", "\""), second_ids = Matches(second, " id=\"", "\"");
  EXPECT_EQ(first_ids, (std::set<std::string>{"fig1-glyph0-1", "fig1-clip1", "fig1-title", "fig1-desc"}));
  for (const std::string& id : second_ids) EXPECT_EQ(first_ids.count(id), 0u) << id;
  // Every reference to a defined id stays inside its figure; one to an id
  // the figure does not define is left alone.
  std::set<std::string> used = Matches(second, "href=\"#", "\"");
  used.merge(Matches(second, "url(#", ")"));
  EXPECT_EQ(used, (std::set<std::string>{"fig2-glyph0-1", "fig2-clip1", "elsewhere"}));
  EXPECT_EQ(first.find("<?xml"), std::string::npos);
  EXPECT_NE(first.find("width=\"480pt\" role=\"img\" aria-labelledby=\"fig1-title fig1-desc\"><title"),
            std::string::npos)
      << first;
  EXPECT_NE(first.find("><title id=\"fig1-title\">Parity plot of a</title><desc id=\"fig1-desc\">desc</desc><defs>"),
            std::string::npos)
      << first;
}

TEST(PageDate, FromTheEpochWhenValidElseNow) {
  // 1700000000 s = 19675 days (2023-11-14) and 80000 s (22:13:20).
  EXPECT_EQ(PageDate("1700000000", 0), "2023-11-14T22:13:20Z");
  EXPECT_EQ(PageDate("0", 86400), "1970-01-01T00:00:00Z");
  EXPECT_EQ(PageDate(nullptr, 86400), "1970-01-02T00:00:00Z");
  EXPECT_EQ(PageDate("", 86400), "1970-01-02T00:00:00Z");
  EXPECT_EQ(PageDate("-5", 86400), "1970-01-02T00:00:00Z");
  EXPECT_EQ(PageDate("12x", 86400), "1970-01-02T00:00:00Z");
  EXPECT_EQ(PageDate("253402300800", 86400), "1970-01-02T00:00:00Z");  // beyond 9999
}

TEST(Digest, KnownVectorsAndAChunkedRead) {
  // FIPS 180-2's examples.
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  const std::string text = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  TMemorySource memory(text);
  TDigestSource source(memory, true);
  char buffer[7];
  EXPECT_EQ(source.Read(buffer, sizeof buffer), 7);  // the reader stops early ...
  EXPECT_EQ(source.ReadToTheEnd(), 0);               // ... the rest is hashed too
  EXPECT_EQ(source.Size(), text.size());
  EXPECT_EQ(source.HexDigest(), "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TPage PageWithModel(const std::string& model) {
  TPage page;
  page.title = "t.csv";
  page.version = "1.0.0";
  page.date = "2023-11-14T22:13:20Z";
  TPageInput input;
  input.source.name = "t.csv";
  TPageCell cell;
  cell.model = model;
  cell.agreement.n = 3;
  cell.agreement.exact.r2 = 0.25;
  cell.agreement.exact.ccc = -0.125;
  cell.figure_svg = kFigure;
  input.cells.push_back(cell);
  input.cells.push_back(cell);
  page.inputs.push_back(input);
  return page;
}

TEST(HtmlPage, SelfContainedTypesetAndEscaped) {
  const std::string html = HtmlPage(PageWithModel("<img src=x onerror=alert(1)>"));
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("<img"), std::string::npos);
  EXPECT_NE(html.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
  EXPECT_NE(html.find("content=\"default-src 'none'; style-src 'unsafe-inline'; img-src data:\""), std::string::npos);
  // Values: 4 decimals with a true minus, and the double; undefined as n/a.
  EXPECT_NE(html.find("<td class=\"num\">0.2500</td><td class=\"num mono\">0.25</td>"), std::string::npos);
  EXPECT_NE(html.find("<td class=\"num\">\u22120.1250</td><td class=\"num mono\">-0.125</td>"), std::string::npos);
  EXPECT_NE(html.find("R<sup>2</sup></abbr>"), std::string::npos);
  EXPECT_NE(html.find("<abbr title=\"CCC = 2 s_yp"), std::string::npos);
  // Two figures of the same renderer's bytes, two prefixes.
  EXPECT_NE(html.find("id=\"fig1-glyph0-1\""), std::string::npos);
  EXPECT_NE(html.find("id=\"fig2-glyph0-1\""), std::string::npos);
  // CCC rests on Lin's paper, cited with its DOI; nothing uncited is listed.
  EXPECT_NE(html.find("doi:<a href=\"https://doi.org/10.2307/2532051\">"), std::string::npos);
  EXPECT_EQ(html.find("10.1021/ci000066d"), std::string::npos);  // no Q2F1 on this page
  // The only external addresses are the DOIs' links.
  EXPECT_EQ(Matches(html, " src=\"", "\""), std::set<std::string>{});
  for (const std::string& address : Matches(html, "href=\"", "\"")) {
    EXPECT_TRUE(address.starts_with("#") || address.starts_with("https://doi.org/")) << address;
  }
}

TEST(HtmlPage, IntervalsSharesAndComparisonsOnceResampled) {
  TPage page = PageWithModel("m1");
  TBootstrapIntervals intervals;
  intervals.options.resamples = 200;
  intervals.options.level = 0.9;
  intervals.values.push_back({"r2", 0.25, TBounds{0.125, 0.375}, "", false, 3});
  intervals.values.push_back({"ccc", -0.125, std::nullopt, "undefined", false, 0});
  intervals.holds.push_back({"ccc", 0.5});
  TPageCell& cell = page.inputs[0].cells[0];
  cell.report = TReport{};
  PlaceIntervals(cell, intervals);
  TComparison comparison;
  comparison.models.resize(2);
  comparison.models[1].differences.push_back({"rmse", -0.5, TBounds{-0.75, -0.25}, "", false, 0.875});
  const std::string models[] = {"m1", "m2"};
  page.inputs[0].comparisons = ComparisonRows(models, std::nullopt, comparison, 0.9);
  page.inputs[0].cells[1].model = "m2";
  const std::string html = HtmlPage(page);
  // 197 of 200 resamples define R2: 98.5 %.
  EXPECT_NE(html.find("<th scope=\"col\">90.0 % interval</th>"), std::string::npos);
  EXPECT_NE(html.find("<td class=\"num\">0.1250 \u2013 0.3750</td><td class=\"num\">98.5 %</td>"), std::string::npos);
  EXPECT_NE(html.find("<td class=\"num\">50.0 %</td></tr>"), std::string::npos);  // CCC holds in half
  EXPECT_NE(html.find("m2 \u2212 m1</th>"), std::string::npos);
  EXPECT_NE(html.find("<td class=\"num\">\u22120.5000</td><td class=\"num\">\u22120.7500 \u2013 \u22120.2500</td><td "
                      "class=\"num\">87.5 %</td>"),
            std::string::npos);
  EXPECT_NE(html.find("doi:<a href=\"https://doi.org/10.1080/01621459.1987.10478410\">"), std::string::npos);
}

TEST(HtmlPage, SharesNearAllOrNoneSayHowNear) {
  TPage page = PageWithModel("m1");
  TBootstrapIntervals intervals;
  intervals.options.resamples = 10000;
  intervals.values.push_back({"r2", 0.25, TBounds{0.125, 0.375}, "", false, 1});  // 9999 of 10000 define it
  intervals.holds.push_back({"ccc", 0.9999});
  TPageCell& cell = page.inputs[0].cells[0];
  cell.report = TReport{};
  PlaceIntervals(cell, intervals);
  TComparison comparison;
  comparison.models.resize(2);
  comparison.models[1].differences.push_back({"rmse", -0.5, TBounds{-0.75, -0.25}, "", false, 0.0001});
  const std::string models[] = {"m1", "m2"};
  page.inputs[0].comparisons = ComparisonRows(models, std::nullopt, comparison, 0.95);
  page.inputs[0].cells[1].model = "m2";
  const std::string html = HtmlPage(page);
  EXPECT_NE(html.find("0.3750</td><td class=\"num\">&gt; 99.9 %</td>"), std::string::npos);
  EXPECT_NE(html.find("<td class=\"num\">&gt; 99.9 %</td></tr>"), std::string::npos);  // CCC's share
  EXPECT_NE(html.find("<td class=\"num\">&lt; 0.1 %</td></tr>"), std::string::npos);   // better in
  EXPECT_EQ(html.find("100.0 %"), std::string::npos);
  EXPECT_EQ(html.find(">0.0 %"), std::string::npos);
}

TEST(HtmlFragment, ScopedStyleOwnIdsAndDirectSources) {
  TPageCell cell = PageWithModel("m").inputs[0].cells[0];
  const std::string html = HtmlFragment(cell, ',', "out7");
  EXPECT_TRUE(html.starts_with("<div class=\"velmora-report\">")) << html.substr(0, 40);
  EXPECT_EQ(html.find("<html"), std::string::npos);
  // Every rule of its style applies inside the fragment only.
  const std::size_t style = html.find("<style>") + 7;
  const std::string rules = html.substr(style, html.find("</style>") - style);
  for (std::size_t at = 0; (at = rules.find_first_not_of("\n}", at)) != std::string::npos; at = rules.find('}', at)) {
    EXPECT_EQ(rules.compare(at, 15, ".velmora-report"), 0) << rules.substr(at, 40);
  }
  EXPECT_NE(html.find("id=\"out7-fig1-glyph0-1\""), std::string::npos);
  EXPECT_NE(html.find("<td class=\"num\">0,2500</td>"), std::string::npos);  // the separator given
  EXPECT_NE(html.find("<a href=\"https://doi.org/10.2307/2532051\" title=\"Lin"), std::string::npos);
  EXPECT_EQ(html.find("href=\"#ref-"), std::string::npos);
}

}  // namespace
}  // namespace velmora::present
