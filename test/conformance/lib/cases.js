'use strict';
// Tables of small sources, each decided (accepted or refused) by the reference parsers and by ours:
// TypeScript's own parser (the parse diagnostics of createSourceFile, no type checking) for .ts,
// .tsx and .d.ts, acorn for .js and .jsx. An accepted case must also give typescript-estree's (or
// acorn's) tree and come back unchanged from print -> parse -> print.

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const ts = require('typescript');
const { runBatch } = require('./native.js');
const { parseReference: parseTypeScriptReference, compareTypeScriptTrees } = require('./typescript-reference.js');
const { parseReference: parseJavaScriptReference, compareWithReference } = require('./reference.js');

const EXTENSIONS = { ts: '.ts', tsx: '.tsx', dts: '.d.ts', js: '.js', jsx: '.jsx' };
const SCRIPT_KINDS = { ts: ts.ScriptKind.TS, tsx: ts.ScriptKind.TSX, dts: ts.ScriptKind.TS };

// TypeScript's parse errors for `code` (an empty list when it parses).
function typescriptParseErrors(code, lang) {
  const file = ts.createSourceFile(`case${EXTENSIONS[lang]}`, code, ts.ScriptTarget.Latest, false, SCRIPT_KINDS[lang]);
  return file.parseDiagnostics.map((d) => `${d.start}: ${ts.flattenDiagnosticMessageText(d.messageText, ' ')}`);
}

// The errors of TypeScript's grammar checks: what its checker reports about the program's form
// without needing a type (codes 1xxx, those of private names, 18xxx, and the few form errors
// numbered 2xxx: a type annotation on a for-of or for-in variable, an export of a global or an
// undeclared name, a redeclared name). The program has no library, so the type errors that this
// brings (2xxx) are left out; "Cannot find name" counts only at the local name of an export list
// without "from" ("export { X }"), which must name a declaration of the file.
const FORM_ERRORS_2XXX = new Set([2300, 2451, 2483, 2404, 2661]);
const CANNOT_FIND_NAME = new Set([2304, 2552]);
function exportedLocalNames(file) {
  const starts = new Set();
  (function visit(node) {
    if (ts.isExportDeclaration(node) && !node.moduleSpecifier && node.exportClause && ts.isNamedExports(node.exportClause)) {
      for (const e of node.exportClause.elements) starts.add((e.propertyName || e.name).getStart(file));
    }
    ts.forEachChild(node, visit);
  })(file);
  return starts;
}
function typescriptGrammarErrors(code, lang) {
  const name = `/case${EXTENSIONS[lang]}`;
  const host = ts.createCompilerHost({});
  const file = ts.createSourceFile(name, code, ts.ScriptTarget.Latest, true, SCRIPT_KINDS[lang]);
  host.getSourceFile = (n) => (n === name ? file : undefined);
  host.fileExists = (n) => n === name;
  const program = ts.createProgram([name], { noLib: true, noResolve: true, types: [], target: ts.ScriptTarget.Latest, jsx: ts.JsxEmit.Preserve }, host);
  const exported = exportedLocalNames(file);
  return [...program.getSyntacticDiagnostics(file), ...program.getSemanticDiagnostics(file)]
    .filter((d) => d.code < 2000 || FORM_ERRORS_2XXX.has(d.code) || (d.code >= 18000 && d.code < 19000) ||
      (CANNOT_FIND_NAME.has(d.code) && exported.has(d.start)))
    .map((d) => `TS${d.code} at ${d.start}: ${ts.flattenDiagnosticMessageText(d.messageText, ' ')}`);
}

// The reference's verdict and tree: {ok, tree, error}. With `grammar`, TypeScript's grammar checks
// count as well as its parse errors.
function reference(c) {
  if (c.lang in SCRIPT_KINDS) {
    const errors = c.grammar ? typescriptGrammarErrors(c.code, c.lang) : typescriptParseErrors(c.code, c.lang);
    if (errors.length) return { ok: false, error: errors[0] };
    // typescript-estree refuses a few forms that TypeScript's checks let through ("[`e`]" as an
    // enum member name); a refusal by either counts.
    try {
      return { ok: true, tree: parseTypeScriptReference(c.code, `case${EXTENSIONS[c.lang]}`) };
    } catch (e) {
      return { ok: false, error: `typescript-estree: ${e.message}` };
    }
  }
  try {
    return { ok: true, tree: parseJavaScriptReference(c.code, c.lang, c.sourceType || 'module').ast };
  } catch (e) {
    return { ok: false, error: e.message };
  }
}

function writeCases(cases) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'jsxc-cases-'));
  return cases.map((c, i) => {
    const file = path.join(dir, `${i}${EXTENSIONS[c.lang]}`);
    fs.writeFileSync(file, c.code);
    return { path: file, sourceType: c.sourceType };
  });
}

// Checks every case ({code, lang, ok, sourceType?}); returns the list of problems (empty when all
// agree). `ok` is the expected decision, which the reference must make too.
async function checkCases(cases) {
  const problems = [];
  const entries = writeCases(cases);
  const ours = [];
  await runBatch('--estree', entries, [], (record) => ours.push(record));
  const trips = [];
  await runBatch('--roundtrip', entries, [], (record) => trips.push(record));
  cases.forEach((c, i) => {
    const where = `${c.lang} ${JSON.stringify(c.code)}`;
    const ref = reference(c);
    if (ref.ok !== c.ok) {
      problems.push(`${where}: the reference ${ref.ok ? 'accepts it' : `refuses it (${ref.error})`}, the table says ${c.ok ? 'accept' : 'refuse'}`);
      return;
    }
    const mine = ours[i];
    if (mine.ok !== c.ok) {
      problems.push(`${where}: we ${mine.ok ? 'accept it' : `refuse it (${mine.error})`}`);
      return;
    }
    if (!c.ok) return;
    const difference = c.lang in SCRIPT_KINDS ? compareTypeScriptTrees(mine.ast, ref.tree) : compareWithReference(mine.ast, ref.tree);
    if (difference && !(c.lang in SCRIPT_KINDS && difference.startsWith('span:'))) problems.push(`${where}: tree differs: ${difference}`);
    const trip = trips[i];
    if (!trip.ok) problems.push(`${where}: the printed text does not parse: ${trip.error}`);
    else if (!trip.same_tree_ignoring_parens) problems.push(`${where}: the printed text gives another tree: ${trip.tree_difference}`);
    else if (!trip.same_text) problems.push(`${where}: printing twice gives another text`);
  });
  return problems;
}

// Shorthands for the tables.
const accept = (lang, code, extra) => ({ lang, code, ok: true, ...extra });
const refuse = (lang, code, extra) => ({ lang, code, ok: false, ...extra });

module.exports = { checkCases, accept, refuse, typescriptParseErrors, typescriptGrammarErrors };
