'use strict';
// jsxc, the command line: compiles JSX/TSX files or folders to stdout or to an out dir.
//
// Exit codes: 0 when everything compiled, 1 when any input failed (a compiler error, a missing or
// unreadable input, a refused write), 2 for a usage error (a wrong flag or option value; nothing is
// compiled then). The options are checked once, before any file is read.

const fs = require('node:fs');
const path = require('node:path');
const { parseArgs } = require('node:util');
const api = require('../index.js');
const { Reporter, wantsColor } = require('./cli_report.js');
const files = require('./cli_files.js');

// Every option of `transform` that the command line sets, with its flag spelling. Booleans take
// `--flag` and `--no-flag`; lists are comma-separated; `renderers` is JSON. These are also the keys
// an --options file may hold (`filename` is each input's own).
const OPTION_FLAGS = [
  { key: 'moduleName', flag: 'module-name', type: 'string', help: 'module the generated code imports its helpers from (required)' },
  { key: 'generate', flag: 'generate', type: 'string', help: 'dom | ssr | universal | dynamic (default dom)' },
  { key: 'hydratable', flag: 'hydratable', type: 'boolean', default: false, help: 'emit hydration support' },
  { key: 'dev', flag: 'dev', type: 'boolean', default: false, help: 'development mode' },
  { key: 'sourceMap', flag: 'source-map', type: 'boolean', default: false, help: 'write a .map file (inline with stdout)' },
  { key: 'contextToCustomElements', flag: 'context-to-custom-elements', type: 'boolean', default: true },
  { key: 'delegateEvents', flag: 'delegate-events', type: 'boolean', default: true },
  { key: 'delegatedEvents', flag: 'delegated-events', type: 'list', help: 'extra delegated events, e.g. pointerdown,focusin' },
  { key: 'omitQuotes', flag: 'omit-quotes', type: 'boolean', default: true },
  { key: 'omitAttributeSpacing', flag: 'omit-attribute-spacing', type: 'boolean', default: true },
  { key: 'inlineStyles', flag: 'inline-styles', type: 'boolean', default: true },
  { key: 'effectWrapper', flag: 'effect-wrapper', type: 'boolean', default: true },
  { key: 'wrapConditionals', flag: 'wrap-conditionals', type: 'boolean', default: true },
  { key: 'memoWrapper', flag: 'memo-wrapper', type: 'boolean', default: true },
  { key: 'staticMarker', flag: 'static-marker', type: 'string', help: 'default "@static"' },
  { key: 'omitNestedClosingTags', flag: 'omit-nested-closing-tags', type: 'boolean', default: false },
  { key: 'omitLastClosingTag', flag: 'omit-last-closing-tag', type: 'boolean', default: true },
  { key: 'builtIns', flag: 'built-ins', type: 'list', help: 'built-in component names, e.g. For,Show' },
  { key: 'renderers', flag: 'renderers', type: 'json', help: 'JSON array of {name, moduleName?, elements}' },
  { key: 'typescript', flag: 'typescript', type: 'string', help: 'strip (default: types removed, .js written) | preserve (.ts written)' },
];
const OPTION_KEYS = OPTION_FLAGS.map((o) => o.key);

const USAGE = 'Usage: jsxc [options] <file|folder>...  (- reads stdin)';
const HINT = 'Run "jsxc --help" to see every option.';

class UsageError extends Error {}

function help() {
  const lines = [
    USAGE,
    '',
    'Compiles .jsx, .tsx, .js and .ts files (folders are searched recursively) to stdout or --out-dir.',
    '',
    '  -o, --out-dir DIR                 write DIR/<path below the folder named>.js (and .js.map)',
    '  -w, --watch                       compile again whenever an input changes (with --out-dir)',
    '  --filename NAME                   the name of the source read from stdin (-)',
    '  --options FILE                    read options from a JSON file; flags override it',
    '  --print-options                   print the options object that the flags make, and exit',
    '  -q, --quiet                       no summary line',
    '  --color, --no-color               colour in messages (default: on a terminal, unless NO_COLOR)',
    '  -v, --version                     print the version',
    '  -h, --help                        show this help',
  ];
  for (const o of OPTION_FLAGS) {
    const spelling = o.type === 'boolean' ? (o.default ? `--no-${o.flag}` : `--${o.flag}`) : `--${o.flag} ${o.type === 'json' ? 'JSON' : 'VALUE'}`;
    const text = o.help ?? (o.default ? 'turn off (on by default)' : 'turn on');
    lines.push(`  ${spelling.padEnd(34)}${text}`);
  }
  return lines.join('\n') + '\n';
}

function readJson(text, where) {
  try {
    return JSON.parse(text);
  } catch (e) {
    throw new UsageError(`${where}: ${e.message}`);
  }
}

// The options of an --options file: an object with known keys only.
function readOptionsFile(file) {
  let text;
  try {
    text = fs.readFileSync(file, 'utf8');
  } catch (e) {
    throw new UsageError(`--options ${file}: ${files.describe(e)}`);
  }
  const where = `--options ${file}`;
  const options = readJson(text, where);
  if (typeof options !== 'object' || options === null || Array.isArray(options)) throw new UsageError(`${where}: expected a JSON object`);
  for (const key of Object.keys(options)) {
    if (OPTION_KEYS.includes(key)) continue;
    const near = OPTION_KEYS.find((k) => k.toLowerCase() === key.toLowerCase());
    const guess = near ? ` (did you mean "${near}"?)` : key === 'filename' ? ' (each input is named by its own path)' : '';
    throw new UsageError(`${where}: unknown key "${key}"${guess}; valid keys: ${OPTION_KEYS.join(', ')}`);
  }
  return options;
}

function parseCommandLine(argv) {
  const flagTypes = {
    'out-dir': { type: 'string', short: 'o' },
    options: { type: 'string' },
    help: { type: 'boolean', short: 'h' },
    version: { type: 'boolean', short: 'v' },
    watch: { type: 'boolean', short: 'w' },
    quiet: { type: 'boolean', short: 'q' },
    color: { type: 'boolean' },
    'no-color': { type: 'boolean' },
    filename: { type: 'string' },
    'print-options': { type: 'boolean' },
  };
  for (const o of OPTION_FLAGS) {
    if (o.type === 'boolean') {
      flagTypes[o.flag] = { type: 'boolean' };
      flagTypes[`no-${o.flag}`] = { type: 'boolean' };
    } else {
      flagTypes[o.flag] = { type: 'string' };
    }
  }
  let parsed;
  try {
    parsed = parseArgs({ args: argv, options: flagTypes, allowPositionals: true, strict: true });
  } catch (e) {
    const name = /'(?:-\w, )?(--?[^' ]+)/.exec(e.message)?.[1];
    if (e.code === 'ERR_PARSE_ARGS_UNKNOWN_OPTION' && name) throw new UsageError(`unknown option ${name}`);
    if (e.code === 'ERR_PARSE_ARGS_INVALID_OPTION_VALUE' && name && /argument missing/.test(e.message)) throw new UsageError(`option ${name} needs a value`);
    throw new UsageError(e.message);
  }
  const { values, positionals } = parsed;
  const options = values.options !== undefined ? readOptionsFile(values.options) : {};
  for (const o of OPTION_FLAGS) {
    if (o.type === 'boolean') {
      if (values[o.flag]) options[o.key] = true;
      if (values[`no-${o.flag}`]) options[o.key] = false;
      continue;
    }
    const text = values[o.flag];
    if (text === undefined) continue;
    if (o.type === 'string') options[o.key] = text;
    else if (o.type === 'list') options[o.key] = text.split(',').map((s) => s.trim()).filter(Boolean);
    else options[o.key] = readJson(text, `--${o.flag}`);
  }
  return {
    help: values.help,
    version: values.version,
    printOptions: values['print-options'],
    outDir: values['out-dir'],
    watch: values.watch,
    quiet: values.quiet,
    color: values['no-color'] ? false : values.color ? true : undefined,
    filename: values.filename,
    options,
    inputs: positionals,
  };
}

// The checks that need no file: made once, so that a wrong option is one message and exit 2.
function checkCommand(command) {
  const { options, inputs } = command;
  if (inputs.length === 0) throw new UsageError('no input files');
  const stdin = inputs.includes('-');
  if (stdin && inputs.length > 1) throw new UsageError('- (stdin) cannot be combined with other inputs');
  if (stdin && command.outDir !== undefined) throw new UsageError('- (stdin) writes to stdout; --out-dir does not apply');
  if (!stdin && command.filename !== undefined) throw new UsageError('--filename names the source read from stdin (-)');
  if (command.watch && command.outDir === undefined) throw new UsageError('--watch needs --out-dir');
  if (options.moduleName === undefined) throw new UsageError('--module-name is required: the module the generated code imports its helpers from');
  try {
    api.transform('', { ...options, filename: 'check.tsx' });
  } catch (e) {
    throw new UsageError(e.message);
  }
  if (command.outDir !== undefined) {
    let stat = null;
    try {
      stat = fs.statSync(command.outDir);
    } catch {}
    if (stat && !stat.isDirectory()) throw new UsageError(`--out-dir ${command.outDir}: not a folder`);
  }
}

// A `sourceMappingURL` comment on the last line of the output came from the input and points at
// the input's map: it is dropped. It is taken for a comment only if the code without it still
// parses (a line of a template literal or of a block comment would not).
const TRAILING_MAP_COMMENT = /(^|\n)[ \t]*(?:\/\/[#@][ \t]*sourceMappingURL=[^\n]*|\/\*[#@][ \t]*sourceMappingURL=[^\n]*?\*\/)[ \t]*\n*$/;

function dropMapComment(code, typed, moduleName) {
  const match = TRAILING_MAP_COMMENT.exec(code);
  if (!match) return code;
  const stripped = code.slice(0, match.index + match[1].length);
  try {
    api.transform(stripped, { moduleName, filename: typed ? 'output.ts' : 'output.js' });
  } catch {
    return code;
  }
  return stripped;
}

function withMapComment(code, url) {
  return `${code}${code.endsWith('\n') || code === '' ? '' : '\n'}//# sourceMappingURL=${url}\n`;
}

// The map names the source by the path it was compiled from; relative to the map's own folder it
// keeps working wherever the output tree is moved along with the sources.
function relinkMap(mapText, sourceFile, mapFile) {
  const map = JSON.parse(mapText);
  map.sources = [path.relative(path.dirname(mapFile), sourceFile).split(path.sep).join('/')];
  return JSON.stringify(map);
}

const isTypeScript = (file) => /\.[cm]?tsx?$/.test(file);

// The compiled result for each of `sources` ([{ code, filename }]), in order: a result or an Error.
async function compileAll(sources, options) {
  if (sources.length > 1 && typeof api.transformFiles === 'function') return api.transformFiles(sources, options);
  return sources.map(({ code, filename }) => {
    try {
      return api.transform(code, { ...options, filename });
    } catch (e) {
      return e;
    }
  });
}

// Files are read, compiled and written this many at a time: it bounds the memory held at once.
const CHUNK = 256;

// What tells one version of a file from the next, or null when there is no file.
function fileSignature(file) {
  try {
    const stat = fs.statSync(file);
    return `${stat.ino}:${stat.size}:${stat.mtimeMs}`;
  } catch {
    return null;
  }
}

// One pass over the inputs: what it compiled, how many failed, and the problems it met. In watch
// mode `state` holds each input's signature from the last pass, the inputs the last pass could
// not take (a collision, a refused write, an unreadable file) and the outputs written for each
// input; only the inputs whose signature changed, and those, are compiled. A problem that the last pass told (`reported`) is not told
// again while it lasts.
async function build(command, reporter, state, reported) {
  const { options, outDir } = command;
  const transformOptions = { ...options, typescript: options.typescript ?? 'strip' };
  const typed = transformOptions.typescript === 'preserve';
  let compiled = 0;
  let failed = 0;
  const seen = new Set();
  const problem = (where, text) => {
    failed++;
    const key = `${where}\0${text}`;
    seen.add(key);
    if (!reported || !reported.has(key)) reporter.problem(where, text);
  };

  let outReal = null;
  let outStat = null;
  if (outDir !== undefined) {
    try {
      fs.mkdirSync(outDir, { recursive: true });
      outReal = fs.realpathSync(outDir);
      outStat = fs.statSync(outReal);
    } catch (e) {
      problem(outDir, `cannot create the out dir: ${files.describe(e)}`);
      return { compiled, failed, seen, changed: 0 };
    }
  }

  const { files: inputs, problems } = files.collectInputs(command.inputs, outStat);
  for (const p of problems) problem(p.where, p.text);

  // Which inputs changed since the last pass (all of them on the first).
  const signatures = new Map();
  let changed = 0;
  const retry = state ? state.retry : new Set();
  let todo = inputs.filter((input) => {
    input.key = path.resolve(input.file);
    const signature = fileSignature(input.file);
    signatures.set(input.key, signature);
    const isNew = !state || state.signatures.get(input.key) !== signature;
    if (isNew) changed++;
    return isNew || retry.has(input.key);
  });
  const untaken = new Set();  // to be tried again on the next pass
  const todoSet = new Set(todo);

  // The outputs this watch wrote for inputs that are gone (deleted, renamed, moved out) go too,
  // unless something else has written them since.
  if (state) {
    for (const [key, outputs] of state.written) {
      if (signatures.has(key)) continue;
      state.written.delete(key);
      for (const output of outputs) {
        if (fileSignature(output.file) !== output.signature) continue;
        try {
          fs.unlinkSync(output.file);
        } catch (e) {
          if (e.code !== 'ENOENT') problem(output.file, `cannot remove: ${files.describe(e)}`);
        }
      }
    }
  }

  // With an out dir: each output has one input, is no input, and stays inside the out dir.
  if (outDir !== undefined) {
    const inputIds = files.inputIdentities(inputs);
    for (const input of inputs) input.target = files.outputName(input.relative, typed && isTypeScript(input.file));
    const byTarget = files.outputGroups(inputs, () => files.foldsCase(outReal));
    const skip = new Set();
    for (const [target, list] of byTarget) {
      if (list.length < 2) continue;
      for (const input of list) {
        skip.add(input);
        untaken.add(input.key);
      }
      if (!list.some((input) => todoSet.has(input))) continue;
      const names = list.map((input) => input.file);
      const text = names.length === 2
        ? `${names[0]} and ${names[1]} would both be written here; neither is`
        : `${names.slice(0, -1).join(', ')} and ${names[names.length - 1]} would all be written here; none of them is`;
      problem(path.join(outDir, target), text);
      failed += list.length - 1;
    }
    todo = todo.filter((input) => {
      if (skip.has(input)) return false;
      const why = files.refusal(outDir, outReal, input.target, inputIds) ?? files.refusal(outDir, outReal, `${input.target}.map`, inputIds);
      if (why) {
        problem(input.file, `not written: ${why}`);
        untaken.add(input.key);
      }
      return !why;
    });
  }

  for (let start = 0; start < todo.length; start += CHUNK) {
    const sources = [];
    for (const input of todo.slice(start, start + CHUNK)) {
      try {
        sources.push({ input, code: fs.readFileSync(input.file, 'utf8') });
      } catch (e) {
        problem(input.file, files.describe(e));
        untaken.add(input.key);
      }
    }
    const results = await compileAll(sources.map(({ input, code }) => ({ code, filename: input.file })), transformOptions);
    for (let i = 0; i < sources.length; i++) {
      if (i % 16 === 15) await new Promise(setImmediate);  // lets an interrupt in between two files
      const { input } = sources[i];
      const result = results[i];
      if (result instanceof Error) {
        reporter.compileError(input.file, result);
        failed++;
        continue;
      }
      const keepTypes = typed && isTypeScript(input.file);
      let code = dropMapComment(result.code, keepTypes, options.moduleName);
      if (outDir === undefined) {
        if (result.map) code = withMapComment(code, `data:application/json;charset=utf-8;base64,${Buffer.from(result.map).toString('base64')}`);
        process.stdout.write(code);
        compiled++;
        continue;
      }
      const target = path.join(outDir, input.target);
      try {
        fs.mkdirSync(path.dirname(target), { recursive: true });
        const mapFile = `${target}.map`;
        if (result.map) code = withMapComment(code, encodeURIComponent(path.basename(mapFile)));
        files.writeAtomic(target, code);
        if (result.map) files.writeAtomic(mapFile, relinkMap(result.map, input.file, mapFile));
        compiled++;
        if (state) {
          const outputs = result.map ? [target, mapFile] : [target];
          state.written.set(input.key, outputs.map((file) => ({ file, signature: fileSignature(file) })));
        }
      } catch (e) {
        problem(input.file, `cannot write ${target}: ${files.describe(e)}`);
        untaken.add(input.key);
      }
    }
  }
  if (state) {
    state.signatures = signatures;
    state.retry = untaken;
  }
  return { compiled, failed, seen, changed };
}

async function compileStdin(command, reporter) {
  const { options } = command;
  let code;
  try {
    code = fs.readFileSync(0, 'utf8');
  } catch (e) {
    reporter.problem('<stdin>', files.describe(e));
    return { compiled: 0, failed: 1 };
  }
  const transformOptions = { ...options, typescript: options.typescript ?? 'strip' };
  if (command.filename !== undefined) transformOptions.filename = command.filename;
  let result;
  try {
    result = api.transform(code, transformOptions);
  } catch (e) {
    reporter.compileError(command.filename ?? '<stdin>', e);
    return { compiled: 0, failed: 1 };
  }
  const typed = transformOptions.typescript === 'preserve' && isTypeScript(command.filename ?? 'stdin.tsx');
  let out = dropMapComment(result.code, typed, options.moduleName);
  if (result.map) out = withMapComment(out, `data:application/json;charset=utf-8;base64,${Buffer.from(result.map).toString('base64')}`);
  process.stdout.write(out);
  return { compiled: 1, failed: 0 };
}

// Watches every input (folders recursively) and builds again, a moment after the last change.
function watchInputs(command, reporter, state, reported) {
  let told = reported;
  let timer = null;
  let running = false;
  let again = false;
  const round = async () => {
    if (running) {
      again = true;
      return;
    }
    running = true;
    const started = performance.now();
    try {
      const { compiled, failed, seen, changed } = await build(command, reporter, state, told);
      const news = [...seen].some((key) => !told.has(key));
      told = seen;
      if ((changed > 0 || compiled > 0 || news) && !command.quiet) reporter.summary(compiled, failed, performance.now() - started);
    } catch (e) {
      reporter.problem('jsxc', String(e && e.stack ? e.stack : e));  // reported; the watch goes on
    }
    running = false;
    if (again) {
      again = false;
      schedule();
    }
  };
  const schedule = () => {
    clearTimeout(timer);
    timer = setTimeout(round, 50);
  };
  for (const input of command.inputs) {
    let stat;
    try {
      stat = fs.statSync(input);
    } catch {
      continue;
    }
    try {
      const watcher = stat.isDirectory()
        ? fs.watch(input, { recursive: true }, schedule)
        : fs.watch(path.dirname(input), (event, name) => (name === null || name === path.basename(input)) && schedule());
      // A watch can fail later (the folder removed, the system's limit of watches reached).
      watcher.on('error', (e) => reporter.problem(input, `cannot watch: ${files.describe(e)}`));
    } catch (e) {
      reporter.problem(input, `cannot watch: ${files.describe(e)}`);
    }
  }
  // A change made while the watches were being set up has no event: one look after that.
  setTimeout(schedule, 200);
}

async function main(argv, env = process.env) {
  let command;
  try {
    command = parseCommandLine(argv);
    if (command.help) {
      process.stdout.write(help());
      return 0;
    }
    if (command.version) {
      process.stdout.write(`${require('../package.json').version}\n`);
      return 0;
    }
    if (command.printOptions) {
      process.stdout.write(JSON.stringify(command.options) + '\n');
      return 0;
    }
    checkCommand(command);
  } catch (e) {
    if (!(e instanceof UsageError)) throw e;
    process.stderr.write(`jsxc: ${e.message}\n${USAGE}\n${HINT}\n`);
    return 2;
  }
  const reporter = new Reporter(process.stderr, wantsColor(command.color, process.stderr, env));
  // A reader that stops early (`jsxc src | head`) ends the run quietly, as it does for other tools.
  process.stdout.on('error', (e) => {
    if (e.code !== 'EPIPE') throw e;
    files.removePending();
    process.exit(0);
  });

  // An interrupt is handled between two files, never in the middle of writing one.
  const onSignal = (signal) => {
    files.removePending();
    process.exit(signal === 'SIGINT' ? 130 : 143);
  };
  process.on('SIGINT', onSignal);
  process.on('SIGTERM', onSignal);

  const started = performance.now();
  if (command.inputs[0] === '-') {
    const { compiled, failed } = await compileStdin(command, reporter);
    if (!command.quiet) reporter.summary(compiled, failed, performance.now() - started);
    return failed ? 1 : 0;
  }
  const state = command.watch ? { signatures: new Map(), retry: new Set(), written: new Map() } : null;
  const { compiled, failed, seen } = await build(command, reporter, state, null);
  if (!command.quiet) reporter.summary(compiled, failed, performance.now() - started);
  if (command.watch) {
    watchInputs(command, reporter, state, seen);
    return new Promise(() => {});  // until interrupted
  }
  return failed ? 1 : 0;
}

module.exports = { main, OPTION_FLAGS };
