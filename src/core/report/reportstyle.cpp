#include "report/reportstyle.h"

// Light by default, dark where the reader asks for it; on paper: A4, black on white, no
// chart cut across pages.
QString reportStyle()
{
    return QStringLiteral(R"(
:root { color-scheme: light dark; --fg: #1d2126; --muted: #5b6470; --bg: #ffffff;
  --panel: #f3f5f7; --rule: #d5dae0; --bar: #3b78c4; --range: #1d2126; --line: #2f7d4f;
  --low1: #c2410c; --low2: #7c3aed; --low3: #b45309; --low4: #be185d; --faster: #1f7a3d;
  --slower: #b42318; --shadow: rgba(0, 0, 0, 0.3); }
@media (prefers-color-scheme: dark) {
  :root { --fg: #e6e9ed; --muted: #a1aab5; --bg: #15181c; --panel: #1f242a; --rule: #39414b;
    --bar: #5b9be6; --range: #e6e9ed; --line: #5cc98a; --low1: #fb923c; --low2: #c4a3ff; --low3: #fbbf24;
    --low4: #f472b6;
    --faster: #5cc98a; --slower: #ff7b72; --shadow: rgba(255, 255, 255, 0.25); }
}
* { box-sizing: border-box; }
body { margin: 0; background: var(--bg); color: var(--fg);
  font: 15px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, "DejaVu Sans", sans-serif; }
main { max-width: 1200px; margin: 0 auto; padding: 16px; }
h1 { font-size: 1.6em; margin: 0.2em 0; }
h2 { font-size: 1.25em; margin: 1.6em 0 0.5em; border-bottom: 1px solid var(--rule); }
h3 { font-size: 1.05em; margin: 1.2em 0 0.4em; overflow-wrap: anywhere; }
.muted, .note { color: var(--muted); }
dl.facts { display: grid; grid-template-columns: max-content 1fr; gap: 2px 12px; margin: 0.5em 0;
  padding: 10px 12px; background: var(--panel); border-radius: 6px; }
dl.facts dt { color: var(--muted); }
dl.facts dd { margin: 0; overflow-wrap: anywhere; }
/* A box that scrolls sideways shows it: a shadow at each edge with more beyond it (the
   covers scroll with the content, the shadows stay with the box). */
.scroll { overflow-x: auto;
  background: linear-gradient(to right, var(--bg) 30%, transparent) left / 36px 100% no-repeat local,
    linear-gradient(to left, var(--bg) 30%, transparent) right / 36px 100% no-repeat local,
    radial-gradient(farthest-side at 0 50%, var(--shadow), transparent) left / 14px 100% no-repeat scroll,
    radial-gradient(farthest-side at 100% 50%, var(--shadow), transparent) right / 14px 100% no-repeat scroll; }
table { border-collapse: collapse; font-size: 0.92em; }
th, td { text-align: left; padding: 4px 8px; border-bottom: 1px solid var(--rule);
  vertical-align: top; }
th { background: var(--panel); }
td.num, th.num { text-align: right; font-variant-numeric: tabular-nums; }
td.num { white-space: nowrap; }
.aside { display: block; font-size: 0.85em; color: var(--muted); white-space: normal; }
td.desc { min-width: 14em; overflow-wrap: break-word; }
td.label { white-space: nowrap; }
td.reason { min-width: 9em; overflow-wrap: anywhere; }
li { overflow-wrap: anywhere; }
.faster { color: var(--faster); font-weight: 600; }
.slower { color: var(--slower); font-weight: 600; }
.group { margin: 0.8em 0 1.2em; }
.barrow { margin: 6px 0; }
.barlabel { font-size: 0.88em; overflow-wrap: anywhere; }
.barlabel .num { font-weight: 600; font-variant-numeric: tabular-nums; }
svg.bar { display: block; width: 100%; height: 20px; }
svg.bar .mean { fill: var(--bar); }
svg.bar .range { stroke: var(--range); stroke-width: 2; fill: none;
  vector-effect: non-scaling-stroke; }
.axis { position: relative; height: 1.3em; font-size: 0.78em; color: var(--muted);
  border-top: 1px solid var(--rule); }
.axis span { position: absolute; top: 0; transform: translateX(-50%); white-space: nowrap; }
.axis span:first-child { transform: none; }
.axis span:last-child { transform: translateX(-100%); }
.plots { display: grid; gap: 12px;
  grid-template-columns: repeat(auto-fill, minmax(min(100%, 440px), 1fr)); }
figure { margin: 0; break-inside: avoid; page-break-inside: avoid; }
figcaption { font-size: 0.85em; color: var(--muted); }
svg.plot { display: block; width: 100%; height: auto; }
svg.plot .line { stroke: var(--line); stroke-width: 1.3; fill: none; stroke-linejoin: round; }
svg.plot .grid { stroke: var(--rule); stroke-width: 1; }
svg.plot .low { stroke-width: 1.2; stroke-dasharray: 5 3; }
svg.plot .low1 { stroke: var(--low1); }
svg.plot .low2 { stroke: var(--low2); }
svg.plot .low3 { stroke: var(--low3); }
svg.plot .low4 { stroke: var(--low4); }
svg.plot text { fill: var(--muted); font-size: 11px; }
svg.plot .tick, svg.plot .axis { text-anchor: end; }
svg.plot .line2 { stroke: var(--low2); stroke-width: 1.3; fill: none; stroke-linejoin: round; }
svg.plot .tick2 { text-anchor: start; }
figcaption .second { color: var(--low2); }
/* A low's name in the legend, in its line's colour. */
svg.plot .lowtext { fill: var(--fg); font-size: 10px; }
svg.plot .lowtext1 { fill: var(--low1); }
svg.plot .lowtext2 { fill: var(--low2); }
svg.plot .lowtext3 { fill: var(--low3); }
svg.plot .lowtext4 { fill: var(--low4); }
pre.queue { background: var(--panel); padding: 10px; border-radius: 6px; overflow-x: auto;
  font-size: 0.82em; max-height: 24em; }
a { color: var(--bar); }
footer { margin: 2em 0 1em; font-size: 0.85em; color: var(--muted); }
@media (max-width: 600px) {
  main { padding: 10px; }
  body { font-size: 14px; }
  dl.facts { grid-template-columns: minmax(0, 1fr); }
  dl.facts dd { margin-bottom: 4px; }
}
@page { size: A4; margin: 14mm 12mm; }
@media print {
  :root { --fg: #000000; --muted: #444444; --bg: #ffffff; --panel: #f1f1f1; --rule: #bbbbbb; }
  body { font-size: 10pt; }
  main { max-width: none; padding: 0; }
  .scroll, pre.queue { overflow: visible; max-height: none; white-space: pre-wrap; }
  h2, h3 { break-after: avoid; page-break-after: avoid; }
  .group, .barrow, tr, figure, svg { break-inside: avoid; page-break-inside: avoid; }
  .plots { grid-template-columns: 1fr 1fr; }
  a.download { display: none; }
}
)");
}
