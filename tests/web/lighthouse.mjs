// SPDX-License-Identifier: MIT
// Lighthouse's phone audit of the page, in Debian's Chromium: for each
// address given, one JSON line with the four categories' scores, the layout
// shift, the largest paint, and the audits that cost a category points.
//
//   node tests/web/lighthouse.mjs CHROMIUM FLAGS_JSON URL...
//
// Lighthouse's default settings are its mobile preset: a phone's screen and
// simulated slow 4G and processor, so its timings are a model of a phone's,
// worked out from this machine's own. Run by tests/web/audit_cases.py.
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';

const [chromePath, flagsJson, ...urls] = process.argv.slice(2);
const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];

const chrome = await chromeLauncher.launch({
  chromePath,
  chromeFlags: JSON.parse(flagsJson),
  logLevel: 'silent',
});
try {
  for (const url of urls) {
    const { lhr } = await lighthouse(url, {
      port: chrome.port,
      output: 'json',
      logLevel: 'error',
      onlyCategories: CATEGORIES,
    });
    const audits = lhr.audits;
    const scores = {};
    const failing = {};
    for (const name of CATEGORIES) {
      const category = lhr.categories[name];
      scores[name] = category.score;
      // Only the audits that weigh in the score; the rest are advice.
      failing[name] = category.auditRefs
        .filter((ref) => ref.weight > 0 && audits[ref.id].score !== null && audits[ref.id].score < 1)
        .map((ref) => `${ref.id}: ${audits[ref.id].title} (${audits[ref.id].score})`);
    }
    console.log(JSON.stringify({
      url,
      finalUrl: lhr.finalDisplayedUrl,
      error: lhr.runtimeError ? lhr.runtimeError.message : null,
      warnings: lhr.runWarnings,
      scores,
      failing,
      cls: audits['cumulative-layout-shift'].numericValue,
      lcp: audits['largest-contentful-paint'].numericValue,
    }));
  }
} finally {
  await chrome.kill();
}
