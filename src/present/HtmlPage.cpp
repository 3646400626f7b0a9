#include "HtmlPage.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <set>
#include <string_view>

#include "Definitions.h"
#include "HtmlText.h"
#include "SvgIds.h"
#include "numeric/Failure.h"
#include "resample/ShareText.h"
#include "text/Ascii.h"
#include "text/NumberText.h"

namespace velmora::present {

namespace {

constexpr const char* kStyle = R"(
body{font-family:"DejaVu Sans","Liberation Sans",Arial,sans-serif;margin:1.5em auto;max-width:72em;padding:0 1em;
color:#1a1a1a;line-height:1.4}
h1{font-size:1.6em}h2{font-size:1.3em;border-bottom:1px solid #999;margin-top:1.6em}h3{font-size:1.1em}
table{border-collapse:collapse;margin:.6em 0 1em;break-inside:avoid;page-break-inside:avoid}
caption{text-align:left;font-weight:bold;padding:.2em 0}
th,td{border:1px solid #bbb;padding:.2em .5em;text-align:left;vertical-align:top}
thead th{background:#eee}td.num{text-align:right;font-variant-numeric:tabular-nums}
code,.mono{font-family:"DejaVu Sans Mono","Liberation Mono",monospace;font-size:.9em;overflow-wrap:anywhere}
abbr[title]{text-decoration:underline dotted}
.pass{color:#0b6b1f}.fail{color:#a11212}.undecided{color:#555}
.verdict{font-weight:bold;white-space:nowrap}
figure{margin:1em 0;break-inside:avoid;page-break-inside:avoid}
figure svg{display:block;width:100%;max-width:480px;height:auto}figure.study svg{max-width:none}
figcaption{font-size:.9em;color:#333}
.problem{border-left:4px solid #a11212;padding-left:.6em}
table.summary .ci{display:block;font-size:.8em;color:#444;white-space:nowrap}table.summary td:last-child{white-space:nowrap}
details.cell{border-top:1px solid #ccc;margin:.4em 0}details.cell>summary{cursor:pointer;padding:.3em 0}
details.cell>summary h3{display:inline;margin:0}
dt{font-weight:bold;margin-top:.5em}dd{margin-left:1.5em}
@page{size:A4;margin:15mm}
@media print{body{max-width:none;margin:0;font-size:10pt}h2{break-after:avoid}
figure svg{max-width:120mm;max-height:120mm}a{color:inherit;text-decoration:none}
figure.study svg{max-width:100%;max-height:250mm}details::details-content{content-visibility:visible;display:block}table.summary{font-size:9pt}}
)";

// The same rules for a fragment placed in another page (a notebook's cell):
// each scoped to the fragment's own element.
constexpr const char* kFragmentStyle = R"(
.velmora-report table{border-collapse:collapse;margin:.6em 0 1em}
.velmora-report caption{text-align:left;font-weight:bold;padding:.2em 0}
.velmora-report th,.velmora-report td{border:1px solid #bbb;padding:.2em .5em;text-align:left;vertical-align:top}
.velmora-report thead th{background:#eee}.velmora-report td.num{text-align:right}
.velmora-report .mono{font-family:monospace}.velmora-report .verdict{font-weight:bold;white-space:nowrap}
.velmora-report .pass{color:#0b6b1f}.velmora-report .fail{color:#a11212}.velmora-report .undecided{color:#555}
.velmora-report figure svg{display:block;width:100%;max-width:480px;height:auto}
)";

std::string Esc(std::string_view text) { return HtmlEscaped(text); }

// The shortest text that reads back to the double.
std::string Shortest(double value) {
  if (!std::isfinite(value)) return value != value ? "NaN" : (value < 0 ? "\u2212\u221e" : "\u221e");
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

// A value with 4 decimals as the report prints it, a true minus sign.
std::string Rounded(double value, char separator) {
  std::string text = FormatResult(value, 4, separator);
  if (!text.empty() && text.front() == '-') text.replace(0, 1, "\u2212");
  return text;
}

// A level as a percentage with one decimal.
std::string Percent(double level, char separator) { return FormatResult(level * 100, 1, separator) + " %"; }

class TPageWriter {
 public:
  explicit TPageWriter(const TPage& page) : page_(page) {}

  // One cell's tables and figure in an element of their own, for another
  // page: ids under `prefix`, links to the papers themselves.
  std::string Fragment(const TPageCell& cell, std::string_view prefix) {
    fragment_prefix_ = prefix;
    out_ += "<div class=\"velmora-report\">\n<style>" + std::string(kFragmentStyle) + "</style>\n";
    Cell(cell);
    out_ += "<p>Sources:";
    for (const TReference& reference : References()) {
      if (!cited_.contains(std::string(reference.key))) continue;
      out_ += " " + Link(reference.key);
    }
    out_ += "</p>\n</div>\n";
    return std::move(out_);
  }

  std::string Write() {
    out_ += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    out_ +=
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; "
        "img-src data:\">\n";
    out_ += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    out_ += "<meta name=\"generator\" content=\"velmora-stats " + Esc(page_.version) + "\">\n";
    out_ += "<title>" + Esc(page_.title) + " \u2014 validation report</title>\n<style>" + std::string(kStyle) +
            "</style>\n</head>\n<body>\n";
    out_ += "<header>\n<h1>" + Esc(page_.title) + "</h1>\n<p>Validation report made by velmora-stats " +
            Esc(page_.version) + " on <time datetime=\"" + Esc(page_.date) + "\">" + Esc(page_.date) +
            "</time>.</p>\n</header>\n<main>\n";
    Summary();
    for (std::size_t i = 0; i < page_.inputs.size(); ++i) Input(page_.inputs[i], i);
    Definitions();
    ReferencesSection();
    Provenance();
    out_ += "</main>\n</body>\n</html>\n";
    return std::move(out_);
  }

 private:
  // The typeset name of a value with its formula on hover.
  std::string Name(std::string_view name) {
    const TMetric* metric = MetricNamed(name);
    if (!metric) return Esc(name);
    used_.insert(std::string(name));
    Cite(metric->references);
    return "<abbr title=\"" + Esc(metric->formula) + "\">" + std::string(metric->html) + "</abbr>";
  }
  void Cite(std::span<const std::string_view> keys) {
    for (std::string_view key : keys) cited_.insert(std::string(key));
  }
  std::string Link(std::string_view key) {
    cited_.insert(std::string(key));
    const TReference* reference = ReferenceNamed(key);
    if (fragment_prefix_ && reference) {
      return "<a href=\"https://doi.org/" + Esc(reference->doi) + "\" title=\"" + Esc(reference->citation) + "\">[" +
             std::string(key) + "]</a>";
    }
    return "<a href=\"#ref-" + std::string(key) + "\">[" + std::string(key) + "]</a>";
  }

  std::string Number(const std::optional<double>& value) const {
    return value ? Rounded(*value, page_.separator) : std::string("n/a");
  }

  bool HasIntervals(const TPageCell& cell) const { return !cell.intervals.empty(); }

  std::string IntervalCells(const TPageCell& cell, std::string_view name) const {
    if (!HasIntervals(cell)) return "";
    const auto found = cell.intervals.find(std::string(name));
    if (found == cell.intervals.end()) return "<td></td><td></td>";
    const TPageInterval& interval = found->second;
    std::string text = "<td class=\"num\">" + Rounded(interval.low, page_.separator) + " \u2013 " +
                       Rounded(interval.high, page_.separator) + "</td><td class=\"num\">";
    if (interval.share) text += Esc(ShareText(*interval.share, page_.separator));
    return text + "</td>";
  }

  // One row of a value: name, 4 decimals, the double, the reason when
  // undefined, its interval.
  void ValueRow(const TPageCell& cell, std::string_view name, const std::optional<double>& value,
                TUndefined why = TUndefined::None) {
    out_ += "<tr><th scope=\"row\">" + Name(name) + "</th>";
    if (value) {
      out_ += "<td class=\"num\">" + Number(value) + "</td><td class=\"num mono\">" + Shortest(*value) + "</td>";
    } else {
      std::string reason = UndefinedText(why);
      // A study's training set is the others' reference, with none of its own.
      if (why == TUndefined::NoTraining) {
        // A fragment is a notebook's, whose call takes the set as train=.
        reason = cell.role == "training" ? "a value of the test sets, measured against this set"
                 : fragment_prefix_      ? "needs the training set (train=)"
                                         : "needs the training set (--train)";
      }
      out_ += "<td class=\"num\">n/a</td><td>" + Esc(reason.empty() ? std::string("undefined") : reason) + "</td>";
    }
    out_ += IntervalCells(cell, name) + "</tr>\n";
  }
  void TextRow(std::string_view name, const std::string& text) {
    out_ += "<tr><th scope=\"row\">" + Name(name) + "</th><td class=\"num\">" + text + "</td><td></td></tr>\n";
  }

  void ValueHead(const TPageCell& cell) {
    out_ += "<thead><tr><th scope=\"col\">Value</th><th scope=\"col\">Rounded</th><th scope=\"col\">Double</th>";
    if (HasIntervals(cell)) {
      const double level = cell.intervals.begin()->second.level;
      out_ += "<th scope=\"col\">" + Percent(level, page_.separator) +
              " interval</th><th scope=\"col\">Resamples defined</th>";
      Cite(std::array<std::string_view, 1>{"efron1987"});
    }
    out_ += "</tr></thead>\n<tbody>\n";
  }

  static std::string CellName(const TPageCell& cell) {
    std::string name = cell.model;
    if (cell.set) name += " \u2014 set " + *cell.set;
    // The role when the label does not say it ("Validation (test)").
    if (cell.role && (!cell.set || AsciiLower(*cell.set) != *cell.role)) name += " (" + *cell.role + ")";
    return name;
  }

  void FourValues(const TPageCell& cell) {
    const TExactValues& e = cell.agreement.exact;
    out_ += "<table class=\"values\">\n<caption>The four values of " + Esc(CellName(cell)) +
            " (n = " + std::to_string(cell.agreement.n) + ")</caption>\n";
    ValueHead(cell);
    ValueRow(cell, "r2", e.r2);
    ValueRow(cell, "ccc", e.ccc);
    ValueRow(cell, "iic", e.iic);
    ValueRow(cell, "rm2", e.rm2);
    out_ += "</tbody>\n</table>\n";
  }

  void AnalyticTable(const TPageCell& cell) {
    if (cell.analytic.empty()) return;
    out_ += "<table class=\"analytic\">\n<caption>Intervals from formulas for " + Esc(CellName(cell)) +
            "</caption>\n<thead><tr><th scope=\"col\">Value</th><th scope=\"col\">Rounded</th><th "
            "scope=\"col\">Double</th><th scope=\"col\">Interval</th></tr></thead>\n<tbody>\n";
    for (const TPageAnalytic& a : cell.analytic) {
      out_ += "<tr><th scope=\"row\">" + Name(a.name) + "</th><td class=\"num\">" + Number(a.value) +
              "</td><td class=\"num mono\">" + (a.value ? Shortest(*a.value) : std::string()) +
              "</td><td class=\"num\">";
      if (a.interval) {
        out_ += Rounded(a.interval->low, page_.separator) + " \u2013 " + Rounded(a.interval->high, page_.separator) +
                " (" + Percent(a.interval->level, page_.separator) + ")";
      }
      out_ += "</td></tr>\n";
    }
    out_ += "</tbody>\n</table>\n";
  }

  void ReportTable(const TPageCell& cell, const TReport& report) {
    out_ +=
        "<table class=\"report\">\n<caption>The external-validation report of " + Esc(CellName(cell)) + "</caption>\n";
    ValueHead(cell);
    for (const TReportEntry& entry : ReportEntries(report)) {
      if (const auto* count = std::get_if<std::int64_t>(&entry.value)) {
        TextRow(entry.name, std::to_string(*count));
      } else if (const auto* number = std::get_if<double>(&entry.value)) {
        ValueRow(cell, entry.name, *number);
      } else if (const auto* word = std::get_if<const char*>(&entry.value)) {
        TextRow(entry.name, Esc(*word));
      } else {
        ValueRow(cell, entry.name, std::nullopt, entry.why);
      }
      if (std::strcmp(entry.name, "max_abs_error_row") == 0) {
        if (cell.max_error_line) {
          out_ += "<tr><th scope=\"row\">line of max |y \u2212 p|</th><td class=\"num\">" +
                  std::to_string(*cell.max_error_line) + "</td><td></td></tr>\n";
        }
        if (cell.max_error_id) {
          out_ += "<tr><th scope=\"row\">id of max |y \u2212 p|</th><td>" + Esc(*cell.max_error_id) +
                  "</td><td></td></tr>\n";
        }
      }
    }
    out_ += "</tbody>\n</table>\n";
  }

  static std::string Verdict(const std::optional<bool>& met) {
    if (!met) return "<span class=\"verdict undecided\">\u2013 not decidable</span>";
    return *met ? "<span class=\"verdict pass\">\u2713 pass</span>" : "<span class=\"verdict fail\">\u2717 fail</span>";
  }

  // "name = value".
  std::string Is(std::string_view name, const TReportValue& value) { return Name(name) + " = " + Number(value.value); }

  // A training cell's cross-validated values, with their bootstrap bounds.
  void CrossValidated(const TPageCell& cell, const TCrossValidated& cv) {
    out_ += "<table class=\"report\">\n<caption>The cross-validated values of " + Esc(CellName(cell)) + " (" +
            Esc(cv.column) + ", " + std::to_string(cv.n) + (cv.n == 1 ? " row" : " rows") + ")</caption>\n";
    out_ += "<thead><tr><th scope=\"col\">Value</th><th scope=\"col\">Rounded</th><th scope=\"col\">Double</th>" +
            std::string(cv.intervals ? "<th scope=\"col\">Interval</th>" : "") + "</tr></thead>\n<tbody>\n";
    for (const char* name : kCrossValidatedNames) {
      const TReportValue& value = CrossValidatedValue(cv, name);
      out_ += "<tr><th scope=\"row\">" + Name(name) + "</th>";
      if (value.value) {
        out_ += "<td class=\"num\">" + Number(value.value) + "</td><td class=\"num mono\">" + Shortest(*value.value) +
                "</td>";
      } else {
        out_ += "<td colspan=\"2\">undefined: " + Esc(UndefinedText(value.why)) + "</td>";
      }
      if (cv.intervals) {
        std::string bounds;
        for (const TValueInterval& interval : cv.intervals->values) {
          if (interval.name != name) continue;
          bounds = interval.bounds ? "[" + Number(interval.bounds->lower) + ", " + Number(interval.bounds->upper) + "]"
                                   : Esc(interval.why);
        }
        out_ += "<td class=\"num\">" + bounds + "</td>";
      }
      out_ += "</tr>\n";
    }
    out_ += "</tbody>\n</table>\n";
  }

  void Criteria(const TPageCell& cell, const TReport& r) {
    const TCriteria& c = r.criteria;
    if (c.not_applicable) {
      out_ += "<p class=\"criteria\"" + (cell_id_.empty() ? "" : " id=\"" + cell_id_ + "-criteria\"") +
              ">The criteria for " + Esc(CellName(cell)) + ": " + kCriteriaNotApplicable + ".</p>\n";
      return;
    }
    const auto t = [&](const char* threshold) {
      std::string text = threshold;
      for (char& ch : text) {
        if (ch == '.') ch = page_.separator;
      }
      return text;
    };
    out_ += "<table class=\"criteria\"" + (cell_id_.empty() ? "" : " id=\"" + cell_id_ + "-criteria\"") +
            ">\n<caption>The criteria for " + Esc(CellName(cell)) +
            "</caption>\n<thead><tr><th scope=\"col\">Criterion</th><th scope=\"col\">Verdict</th><th "
            "scope=\"col\">Condition, with the values as reported</th><th scope=\"col\">Source</th>" +
            std::string(cell.criterion_shares.empty() ? "" : "<th scope=\"col\">Holds in resamples</th>") +
            "</tr></thead>\n<tbody>\n";
    const auto row = [&](const char* key, const char* name, const std::optional<bool>& met,
                         const std::string& condition, const std::string& source) {
      out_ += "<tr><th scope=\"row\">" + std::string(name) + "</th><td>" + Verdict(met) + "</td><td>" + condition +
              "</td><td>" + source + "</td>";
      if (!cell.criterion_shares.empty()) {
        const auto share = cell.criterion_shares.find(key);
        out_ +=
            "<td class=\"num\">" +
            (share == cell.criterion_shares.end() ? std::string() : Esc(ShareText(share->second, page_.separator))) +
            "</td>";
      }
      out_ += "</tr>\n";
    };
    // "needs the requirement; the values as reported".
    const auto needs = [](const std::string& requirement, const std::string& values) {
      return "needs " + requirement + "; " + values;
    };
    const std::string k_range = t("0.85") + " \u2264 ";
    const std::string k_top = " \u2264 " + t("1.15");
    row("golbraikh_tropsha", "Golbraikh\u2013Tropsha", c.golbraikh_tropsha,
        needs(Name("r2") + " &gt; " + t("0.6") + ", and " + Name("r2_r0_2_ratio") + " &lt; " + t("0.1") + " with " +
                  k_range + Name("k") + k_top + ", or " + Name("r2_r0_2_prime_ratio") + " &lt; " + t("0.1") + " with " +
                  k_range + Name("k_prime") + k_top +
                  (c.q2_cv ? ", and " + Name("q2_cv") + " &gt; " + t("0.5") + " of the training set" : std::string()),
              Is("r2", r.r2) + ", " + Is("r2_r0_2_ratio", r.r2_r0_2_ratio) + ", " + Is("k", r.k) + ", " +
                  Is("r2_r0_2_prime_ratio", r.r2_r0_2_prime_ratio) + ", " + Is("k_prime", r.k_prime) +
                  (c.q2_cv ? ", " + Is("q2_cv", *c.q2_cv) : std::string())),
        Link("golbraikh2002") + (c.q2_cv ? " " + Link("tropsha2010") : std::string()));
    row("r0_2_difference", "r<sub>0</sub><sup>2</sup> difference", c.r0_2_difference,
        needs(Name("r0_2_difference") + " &lt; " + t("0.3"), Is("r0_2_difference", r.r0_2_difference)),
        Link("golbraikh2003"));
    row("rm2", "r<sup>2</sup><sub>m</sub>", c.rm2,
        needs(
            Name("rm2_scaled_average") + " &gt; " + t("0.5") + " and " + Name("rm2_scaled_delta") + " &lt; " + t("0.2"),
            Is("rm2_scaled_average", r.rm2_scaled_average) + ", " + Is("rm2_scaled_delta", r.rm2_scaled_delta)),
        Link("ojha2011") + " " + Link("roy2013"));
    row("ccc", "CCC", c.ccc, needs(Name("ccc") + " \u2265 " + t("0.85"), Is("ccc", r.ccc)), Link("chirico2012"));
    row("q2", "Q<sup>2</sup>", c.q2,
        needs("each defined one of " + Name("q2_f1") + ", " + Name("q2_f2") + " and " + Name("q2_f3") + " \u2265 " +
                  t("0.70"),
              Is("q2_f1", r.q2_f1) + ", " + Is("q2_f2", r.q2_f2) + ", " + Is("q2_f3", r.q2_f3)),
        Link("chirico2012"));
    out_ += "</tbody>\n</table>\n";
  }

  void Figure(const TPageCell& cell) {
    const std::string name = CellName(cell);
    if (cell.figure_svg) {
      const std::string prefix = (fragment_prefix_ ? std::string(*fragment_prefix_) + "-" : std::string()) + "fig" +
                                 std::to_string(++figures_);
      const std::string desc = "Calculated against experimental values of " + name +
                               ", n = " + std::to_string(cell.agreement.n) +
                               ", on one shared range, with the identity line and the least-squares line.";
      out_ += "<figure>\n" + InlineSvg(*cell.figure_svg, prefix, "Parity plot of " + name, desc) +
              "\n<figcaption>Parity plot of " + Esc(name) +
              ": calc against expr, the identity line and the dashed "
              "least-squares line.</figcaption>\n</figure>\n";
    } else if (cell.figure_problem) {
      out_ += "<p class=\"problem\">No figure: " + Esc(*cell.figure_problem) + "</p>\n";
    }
  }

  // One model on one set: its values, report, criteria and largest errors;
  // on a page a <details> section under `id`, open when asked, its figure
  // drawn with the input's figures; in a fragment a section with its figure.
  void Cell(const TPageCell& cell, const std::string& id = "", bool open = false) {
    cell_id_ = id;
    if (fragment_prefix_) {
      out_ += "<section class=\"cell\">\n<h3>" + Esc(CellName(cell)) + "</h3>\n";
    } else {
      out_ += "<details class=\"cell\" id=\"" + id + "\"" + (open ? " open" : "") + ">\n<summary><h3>" +
              Esc(CellName(cell)) + "</h3></summary>\n";
    }
    if (cell.skipped != 0) {
      out_ += "<p>" + std::to_string(cell.skipped) + (cell.skipped == 1 ? " row" : " rows") +
              " without both values skipped.</p>\n";
    }
    if (const auto& failure = cell.agreement.Failure()) {
      out_ += "<p class=\"problem\">The window\u2019s run stops at " + Esc(StageName(failure->stage)) + ": " +
              Esc(ErrorBoxText(failure->message)) + "</p>\n";
    }
    FourValues(cell);
    AnalyticTable(cell);
    if (cell.report) {
      ReportTable(cell, *cell.report);
      Criteria(cell, *cell.report);
    }
    if (cell.cv) CrossValidated(cell, *cell.cv);
    LargestErrorsTable(cell);
    if (fragment_prefix_) {
      Figure(cell);
      out_ += "</section>\n";
    } else {
      out_ += "</details>\n";
    }
    cell_id_.clear();
  }

  // A test cell's rows with the largest errors: id or line, both values as
  // read and the residual calc − expr.
  void LargestErrorsTable(const TPageCell& cell) {
    if (cell.largest_errors.empty()) return;
    // Each row named by its id, else its line, else its place among the records.
    bool ids = false, lines = false;
    for (const TPageError& e : cell.largest_errors) ids = ids || e.id.has_value(), lines = lines || e.line > 0;
    const std::size_t count = cell.largest_errors.size();
    out_ += "<table class=\"errors\">\n<caption>The " +
            (count == 1 ? std::string("largest error") : std::to_string(count) + " largest errors") + " of " +
            Esc(CellName(cell)) + "</caption>\n<thead><tr><th scope=\"col\">" +
            (ids     ? "Id"
             : lines ? "Line"
                     : "Row") +
            "</th><th scope=\"col\">expr</th><th scope=\"col\">calc</th><th scope=\"col\">Residual "
            "(calc \u2212 expr)</th></tr></thead>\n<tbody>\n";
    for (const TPageError& e : cell.largest_errors) {
      const std::string where = ids     ? Esc(e.id.value_or(""))
                                : lines ? (e.line > 0 ? std::to_string(e.line) : std::string())
                                        : std::to_string(e.row);
      out_ += "<tr><th scope=\"row\">" + where + "</th><td class=\"num mono\">" + Shortest(e.expr) +
              "</td><td class=\"num mono\">" + Shortest(e.calc) + "</td><td class=\"num\">" +
              Rounded(e.residual, page_.separator) + "</td></tr>\n";
    }
    out_ += "</tbody>\n</table>\n";
  }

  static std::string SetName(const TPageCell& cell) {
    std::string name = cell.set.value_or("all rows");
    if (cell.role && (!cell.set || AsciiLower(*cell.set) != *cell.role)) name += " (" + *cell.role + ")";
    return name;
  }

  // A value of the summary with its interval beneath, once resampled.
  std::string SummaryValue(const TPageCell& cell, std::string_view name, const std::optional<double>& value) const {
    std::string text = "<td class=\"num\">" + Number(value);
    const auto found = cell.intervals.find(std::string(name));
    if (found != cell.intervals.end()) {
      text += "<span class=\"ci\">" + Rounded(found->second.low, page_.separator) + " \u2013 " +
              Rounded(found->second.high, page_.separator) + "</span>";
    }
    return text + "</td>";
  }

  // The criteria's verdicts counted, linked to their table.
  std::string CriteriaCount(const TReport& report, const std::string& id) const {
    const TCriteria& c = report.criteria;
    if (c.not_applicable) return "<a href=\"#" + id + "-criteria\">not applicable</a>";
    int pass = 0, fail = 0, open = 0;
    for (const std::optional<bool>& met : {c.golbraikh_tropsha, c.r0_2_difference, c.rm2, c.ccc, c.q2}) {
      (met ? (*met ? pass : fail) : open) += 1;
    }
    std::string text = std::to_string(pass) + " pass, " + std::to_string(fail) + " fail";
    if (open != 0) text += ", " + std::to_string(open) + " not decidable";
    return "<a href=\"#" + id + "-criteria\">" + text + "</a>";
  }

  static std::string CellId(std::size_t input, std::size_t cell) {
    return "cell-" + std::to_string(input + 1) + "-" + std::to_string(cell + 1);
  }

  // The page's first table: every model on every set of every input, the
  // criteria counted; then the best model of each test set.
  void Summary() {
    std::size_t cells = 0;
    std::optional<double> level;
    bool reports = false;
    for (const TPageInput& input : page_.inputs) {
      cells += input.cells.size();
      for (const TPageCell& cell : input.cells) {
        if (!level && HasIntervals(cell)) level = cell.intervals.begin()->second.level;
        reports = reports || cell.report.has_value();
      }
    }
    if (cells == 0) return;
    const bool several = page_.inputs.size() > 1;
    out_ += "<section id=\"summary\">\n<h2>Summary</h2>\n<table class=\"summary\">\n<caption>Every model on every set" +
            (level ? ", with the " + Percent(*level, page_.separator) + " intervals beneath" : std::string()) +
            "</caption>\n<thead><tr>" + (several ? "<th scope=\"col\">Input</th>" : "") +
            "<th scope=\"col\">Model</th><th scope=\"col\">Set</th><th scope=\"col\">n</th>";
    // The report's values and criteria once a cell has a report.
    const std::vector<const char*> names =
        reports ? std::vector<const char*>{"r2", "ccc", "rmse", "mae", "q2_f1", "q2_f2", "q2_f3"}
                : std::vector<const char*>{"r2", "ccc"};
    for (const char* name : names) out_ += "<th scope=\"col\">" + Name(name) + "</th>";
    out_ += std::string(reports ? "<th scope=\"col\">Criteria</th>" : "") + "</tr></thead>\n<tbody>\n";
    if (level) Cite(std::array<std::string_view, 1>{"efron1987"});
    for (std::size_t i = 0; i < page_.inputs.size(); ++i) {
      for (std::size_t j = 0; j < page_.inputs[i].cells.size(); ++j) {
        const TPageCell& cell = page_.inputs[i].cells[j];
        const TExactValues& e = cell.agreement.exact;
        const auto of = [&](TReportValue TReport::*member) {
          return cell.report ? ((*cell.report).*member).value : std::optional<double>();
        };
        out_ += "<tr>" + (several ? "<td>" + Esc(page_.inputs[i].source.name) + "</td>" : std::string()) +
                "<th scope=\"row\">" + Esc(cell.model) + "</th><td>" + Esc(SetName(cell)) + "</td><td class=\"num\">" +
                std::to_string(cell.agreement.n) + "</td>" + SummaryValue(cell, "r2", e.r2) +
                SummaryValue(cell, "ccc", e.ccc);
        if (reports) {
          out_ += SummaryValue(cell, "rmse", of(&TReport::rmse)) + SummaryValue(cell, "mae", of(&TReport::mae)) +
                  SummaryValue(cell, "q2_f1", of(&TReport::q2_f1)) + SummaryValue(cell, "q2_f2", of(&TReport::q2_f2)) +
                  SummaryValue(cell, "q2_f3", of(&TReport::q2_f3)) + "<td>" +
                  (cell.report ? CriteriaCount(*cell.report, CellId(i, j)) : std::string()) + "</td>";
        }
        out_ += "</tr>\n";
      }
    }
    out_ += "</tbody>\n</table>\n";
    BestTable(several);
    out_ += "</section>\n";
  }

  // Per test set, the model lowest on RMSE and the one highest on CCC.
  void BestTable(bool several) {
    bool any = false, shares = false;
    for (const TPageInput& input : page_.inputs) {
      for (const TPageBest& best : input.best) {
        any = true;
        shares = shares || best.rmse_share || best.ccc_share;
      }
    }
    if (!any) return;
    const std::string share_head = shares ? "<th scope=\"col\">Resamples in which it is best</th>" : "";
    out_ += "<table class=\"best\">\n<caption>The best model on each test set</caption>\n<thead><tr>" +
            std::string(several ? "<th scope=\"col\">Input</th>" : "") +
            "<th scope=\"col\">Set</th><th scope=\"col\">" + "Lowest " + Name("rmse") + "</th>" + share_head +
            "<th scope=\"col\">Highest " + Name("ccc") + "</th>" + share_head + "</tr></thead>\n<tbody>\n";
    const auto share = [&](const std::optional<double>& value) {
      if (!shares) return std::string();
      return "<td class=\"num\">" + (value ? Esc(ShareText(*value, page_.separator)) : std::string()) + "</td>";
    };
    for (const TPageInput& input : page_.inputs) {
      for (const TPageBest& best : input.best) {
        out_ += "<tr>" + (several ? "<td>" + Esc(input.source.name) + "</td>" : std::string()) + "<th scope=\"row\">" +
                Esc(best.set.value_or("all rows")) + "</th><td>" + Esc(best.rmse_model) + "</td>" +
                share(best.rmse_share) + "<td>" + Esc(best.ccc_model) + "</td>" + share(best.ccc_share) + "</tr>\n";
      }
    }
    out_ += "</tbody>\n</table>\n";
  }

  // The models side by side, for an input with more than one.
  void Comparison(const TPageInput& input) {
    std::set<std::string> models;
    for (const TPageCell& cell : input.cells) models.insert(cell.model);
    if (models.size() < 2) return;
    out_ +=
        "<section class=\"comparison\">\n<h3>The models compared</h3>\n<table>\n<caption>Each model on each set "
        "of " +
        Esc(input.source.name) +
        "</caption>\n<thead><tr><th scope=\"col\">Set</th><th scope=\"col\">Model</th>"
        "<th scope=\"col\">n</th><th scope=\"col\">" +
        Name("r2") + "</th><th scope=\"col\">" + Name("ccc") + "</th><th scope=\"col\">" + Name("iic") +
        "</th><th scope=\"col\">" + Name("rm2") + "</th><th scope=\"col\">" + Name("rmse") +
        "</th></tr></thead>\n<tbody>\n";
    for (const TPageCell& cell : input.cells) {
      const TExactValues& e = cell.agreement.exact;
      std::optional<double> rmse;
      if (cell.report) rmse = cell.report->rmse.value;
      out_ += "<tr><td>" + Esc(cell.set.value_or("all rows")) + "</td><th scope=\"row\">" + Esc(cell.model) +
              "</th><td class=\"num\">" + std::to_string(cell.agreement.n) + "</td><td class=\"num\">" + Number(e.r2) +
              "</td><td class=\"num\">" + Number(e.ccc) + "</td><td class=\"num\">" + Number(e.iic) +
              "</td><td class=\"num\">" + Number(e.rm2) + "</td><td class=\"num\">" + Number(rmse) + "</td></tr>\n";
    }
    out_ += "</tbody>\n</table>\n";
    if (!input.comparisons.empty()) {
      Cite(std::array<std::string_view, 1>{"efron1987"});
      out_ +=
          "<table>\n<caption>Differences between models, with their intervals</caption>\n<thead><tr><th "
          "scope=\"col\">Set</th><th scope=\"col\">Models</th><th scope=\"col\">Value</th><th "
          "scope=\"col\">Difference</th><th scope=\"col\">Interval</th><th scope=\"col\">Resamples in "
          "which it is better</th></tr></thead>\n<tbody>\n";
      for (const TPageComparison& c : input.comparisons) {
        out_ += "<tr><td>" + Esc(c.set.value_or("all rows")) + "</td><th scope=\"row\">" + Esc(c.second) + " \u2212 " +
                Esc(c.first) + "</th><td>" + Name(c.value) + "</td><td class=\"num\">" + Number(c.difference) +
                "</td><td class=\"num\">";
        if (c.interval) {
          out_ += Rounded(c.interval->low, page_.separator) + " \u2013 " + Rounded(c.interval->high, page_.separator);
        }
        out_ += "</td><td class=\"num\">";
        if (c.better) out_ += Esc(ShareText(*c.better, page_.separator));
        out_ += "</td></tr>\n";
      }
      out_ += "</tbody>\n</table>\n";
    }
    out_ += "</section>\n";
  }

  // The input's figure of every model on every set, else each cell's.
  void Figures(const TPageInput& input) {
    if (input.figure_svg) {
      const std::string prefix = "fig" + std::to_string(++figures_);
      const std::string name = input.source.name;
      out_ += "<figure class=\"study\">\n" +
              InlineSvg(*input.figure_svg, prefix, "Parity plots of " + name,
                        "Calculated against experimental values of each model, a panel per model and a colour per "
                        "set, with the identity line and the least-squares line.") +
              "\n<figcaption>Parity plots of " + Esc(name) +
              ": calc against expr for each model, each set in its colour, the identity line and the dashed "
              "least-squares line.</figcaption>\n</figure>\n";
      return;
    }
    for (const TPageCell& cell : input.cells) Figure(cell);
  }

  void Input(const TPageInput& input, std::size_t index) {
    out_ += "<section class=\"input\" id=\"input-" + std::to_string(index + 1) + "\">\n<h2>" + Esc(input.source.name) +
            "</h2>\n";
    if (input.problem) out_ += "<p class=\"problem\">" + Esc(*input.problem) + "</p>\n";
    Comparison(input);
    // Open: the cells of the first set that is not the training set.
    std::optional<std::optional<std::string>> open;
    for (const TPageCell& cell : input.cells) {
      if (!open && cell.role != "training") open = cell.set;
    }
    for (std::size_t j = 0; j < input.cells.size(); ++j) {
      const TPageCell& cell = input.cells[j];
      Cell(cell, CellId(index, j), open && cell.role != "training" && cell.set == *open);
    }
    Figures(input);
    out_ += "</section>\n";
  }

  void Definitions() {
    out_ +=
        "<section id=\"definitions\">\n<h2>Definitions</h2>\n<p>y are the observed (expr) values, p the "
        "calculated (calc) ones, t the training set\u2019s observed values; \u0233, p\u0304 and t\u0304 their means; "
        "s their standard deviations and s<sub>yp</sub> the covariance, over n. Each number is its formula\u2019s "
        "exact value on the input doubles, rounded to a double (\u201cDouble\u201d, written as the shortest text "
        "that reads back to it), then to 4 decimals.</p>\n<dl>\n";
    for (const TMetric& metric : Metrics()) {
      if (!used_.contains(std::string(metric.name))) continue;
      out_ += "<dt id=\"def-" + std::string(metric.name) + "\">" + std::string(metric.html) + "</dt><dd>" +
              Esc(metric.formula);
      for (std::string_view key : metric.references) out_ += " " + Link(key);
      out_ += "</dd>\n";
    }
    out_ += "</dl>\n</section>\n";
  }

  void ReferencesSection() {
    out_ += "<section id=\"references\">\n<h2>References</h2>\n<ul>\n";
    for (const TReference& reference : References()) {
      if (!cited_.contains(std::string(reference.key))) continue;
      const std::string doi(reference.doi);
      out_ += "<li id=\"ref-" + std::string(reference.key) + "\">[" + std::string(reference.key) + "] " +
              Esc(reference.citation) + " doi:<a href=\"https://doi.org/" + Esc(doi) + "\">" + Esc(doi) + "</a></li>\n";
    }
    out_ += "</ul>\n</section>\n";
  }

  void SourceRows(const TPageSource& source, const char* role) {
    out_ += "<tr><th scope=\"row\">" + Esc(source.name) + "</th><td>" + role + "</td><td class=\"num\">" +
            (source.size ? std::to_string(*source.size) : std::string("n/a")) + "</td><td class=\"mono\">" +
            Esc(source.sha256.value_or("n/a")) + "</td><td>" + Esc(source.format);
    if (source.sheet) out_ += ", sheet " + Esc(*source.sheet);
    out_ += "</td><td>";
    for (std::size_t i = 0; i < source.columns.size(); ++i) {
      out_ += (i ? "; " : "") + Esc(source.columns[i].first) + ": " + Esc(source.columns[i].second);
    }
    out_ += "</td><td>";
    for (std::size_t i = 0; i < source.notes.size(); ++i) out_ += (i ? "; " : "") + Esc(source.notes[i]);
    out_ += "</td></tr>\n";
  }

  void Provenance() {
    out_ +=
        "<section id=\"provenance\">\n<h2>Provenance</h2>\n<table>\n<caption>The inputs as read</caption>\n"
        "<thead><tr><th scope=\"col\">Input</th><th scope=\"col\">Role</th><th scope=\"col\">Bytes</th><th "
        "scope=\"col\">SHA-256</th><th scope=\"col\">Format</th><th scope=\"col\">Columns used</th><th "
        "scope=\"col\">Rows skipped and notes</th></tr></thead>\n<tbody>\n";
    for (const TPageInput& input : page_.inputs) SourceRows(input.source, "data");
    if (page_.training) SourceRows(*page_.training, "training set");
    out_ += "</tbody>\n</table>\n<p>Command: <code>";
    for (std::size_t i = 0; i < page_.command.size(); ++i) out_ += (i ? " " : "") + ShellWord(page_.command[i]);
    out_ += "</code></p>\n<p>Program: velmora-stats " + Esc(page_.version) + ". Made on " + Esc(page_.date) +
            ".</p>\n</section>\n";
  }

  // An argument as a shell would need it typed, escaped for the page.
  static std::string ShellWord(const std::string& word) {
    if (!word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                                "-_.,/:=+@%") == std::string::npos) {
      return Esc(word);
    }
    std::string quoted = "'";
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return Esc(quoted + "'");
  }

  const TPage& page_;
  std::string out_;
  std::set<std::string> used_;   // the values named on the page
  std::set<std::string> cited_;  // the references they and the criteria rest on
  int figures_ = 0;
  std::string cell_id_;                              // the id of the cell being written on a page
  std::optional<std::string_view> fragment_prefix_;  // set for a fragment
};

}  // namespace

std::string HtmlPage(const TPage& page) { return TPageWriter(page).Write(); }

std::string HtmlFragment(const TPageCell& cell, char separator, std::string_view id_prefix) {
  TPage page;
  page.separator = separator;
  return TPageWriter(page).Fragment(cell, id_prefix);
}

std::string PageDate(const char* epoch, std::time_t now) {
  std::time_t time = now;
  if (epoch != nullptr && *epoch != '\0') {
    const std::string_view text(epoch);
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // Four-digit years only: up to the end of 9999.
    if (text.find_first_not_of("0123456789") == std::string_view::npos && error == std::errc() &&
        end == text.data() + text.size() && seconds <= 253402300799) {
      time = static_cast<std::time_t>(seconds);
    }
  }
  std::tm utc{};
  if (gmtime_r(&time, &utc) == nullptr) return "";
  std::array<char, 32> buffer{};
  const std::size_t length = std::strftime(buffer.data(), buffer.size(), "%Y-%m-%dT%H:%M:%SZ", &utc);
  return std::string(buffer.data(), length);
}

}  // namespace velmora::present
