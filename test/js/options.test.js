'use strict';
// The options object: every key's type rules, reading order and messages, and the pipeline's
// failures in the order in which they are checked.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { transform } = require('../../index.js');

const SOURCE = 'const a = 1;\n';
const JSX_SOURCE = 'const view = <div class="a">{count()}</div>;\n';
const MODULE_NAME_MESSAGE = 'AST-native transform requires a `moduleName` option';
const MODE_MESSAGE = 'The @korvane/jsx-compiler backend implements DOM, SSR, universal, and dynamic modes only';
const FILE_NAME_MESSAGE = 'Please provide a valid file name.';
const LOWERING_SOURCE = 'const tip = <div use:my-tip={t} />;\n';
const USE_NAME_SLOT = 'GenericFailure, A use: directive is named by an identifier, as in use:tooltip';
const EXTENSION_MESSAGE =
  'Please provide a valid file extension: .js, .mjs, .jsx or .cjs for JavaScript, or .ts, .d.ts, .mts, .cts or .tsx for TypeScript';

// The twenty-one keys in reading order: a valid value, the value when absent (null where there is no
// default to give explicitly), and a value of the wrong type with the message it must give.
const STRING = ['StringExpected', 'Expected a string, got number'];
const BOOLEAN = ['BooleanExpected', 'Expected a boolean, got number'];
const ARRAY = ['ArrayExpected', 'Expected an array, got string'];
const KEYS = [
  { key: 'filename', valid: 'App.tsx', fallback: null, wrong: [1, ...STRING] },
  { key: 'moduleName', valid: 'r-dom', fallback: null, wrong: [1, ...STRING] },
  { key: 'generate', valid: 'ssr', fallback: 'dom', wrong: [1, ...STRING] },
  { key: 'hydratable', valid: true, fallback: false, wrong: [1, ...BOOLEAN] },
  { key: 'dev', valid: true, fallback: false, wrong: [1, ...BOOLEAN] },
  { key: 'sourceMap', valid: true, fallback: false, wrong: [1, ...BOOLEAN] },
  { key: 'contextToCustomElements', valid: false, fallback: true, wrong: [1, ...BOOLEAN] },
  { key: 'delegateEvents', valid: false, fallback: true, wrong: [1, ...BOOLEAN] },
  { key: 'delegatedEvents', valid: ['pointerdown'], fallback: [], wrong: ['click', ...ARRAY] },
  { key: 'omitQuotes', valid: false, fallback: true, wrong: [1, ...BOOLEAN] },
  { key: 'omitAttributeSpacing', valid: false, fallback: true, wrong: [1, ...BOOLEAN] },
  { key: 'inlineStyles', valid: false, fallback: true, wrong: [1, ...BOOLEAN] },
  { key: 'effectWrapper', valid: false, fallback: true, wrong: [1, ...BOOLEAN] },
  { key: 'wrapConditionals', valid: false, fallback: true, wrong: [1, ...BOOLEAN] },
  { key: 'memoWrapper', valid: false, fallback: true, wrong: [1, ...BOOLEAN] },
  { key: 'staticMarker', valid: '@once', fallback: '@static', wrong: [1, ...STRING] },
  { key: 'omitNestedClosingTags', valid: true, fallback: false, wrong: [1, ...BOOLEAN] },
  { key: 'omitLastClosingTag', valid: false, fallback: true, wrong: [1, ...BOOLEAN] },
  { key: 'builtIns', valid: ['For'], fallback: [], wrong: ['For', ...ARRAY] },
  { key: 'renderers', valid: [{ name: 'dom', elements: ['div'] }], fallback: [], wrong: ['dom', ...ARRAY] },
  { key: 'typescript', valid: 'strip', fallback: 'preserve', wrong: [1, ...STRING] },
];

function thrown(fn) {
  try {
    fn();
  } catch (e) {
    return e;
  }
  assert.fail('expected a throw');
}

function expectError(fn, code, message) {
  const e = thrown(fn);
  assert.ok(e instanceof Error, 'an Error');
  assert.deepEqual({ code: e.code, message: e.message }, { code, message });
  return e;
}

const base = (extra) => ({ moduleName: 'r-dom', ...extra });

test('each key: right type, wrong type, null, undefined, default', async (t) => {
  for (const { key, valid, fallback, wrong } of KEYS) {
    await t.test(key, () => {
      const [value, code, message] = wrong;
      const suffix = ` on TransformOptions.${key}`;
      assert.equal(typeof transform(SOURCE, base({ [key]: valid })).code, 'string');
      expectError(() => transform(SOURCE, base({ [key]: value })), code, message + suffix);
      const nullMessage = message.replace(/got \w+$/, 'got null');
      expectError(() => transform(SOURCE, base({ [key]: null })), code, nullMessage + suffix);
      if (key !== 'moduleName') {
        assert.deepEqual(transform(JSX_SOURCE, base({ [key]: undefined })), transform(JSX_SOURCE, base()));
      }
      if (fallback !== null) {
        assert.deepEqual(transform(JSX_SOURCE, base({ [key]: fallback })), transform(JSX_SOURCE, base()));
      }
    });
  }
});

test('booleans are not truthy values', () => {
  for (const value of [0, 1, 'true', '', {}, []]) {
    const got = Array.isArray(value) ? 'object' : typeof value;
    expectError(() => transform(SOURCE, base({ dev: value })), 'BooleanExpected', `Expected a boolean, got ${got} on TransformOptions.dev`);
  }
});

test('string lists check every element', () => {
  const rows = [
    ['delegatedEvents', ['click', 2], 'Expected a string, got number at index 1'],
    ['delegatedEvents', [null], 'Expected a string, got null at index 0'],
    ['builtIns', ['For', 'Show', {}], 'Expected a string, got object at index 2'],
  ];
  for (const [key, value, message] of rows) {
    expectError(() => transform(SOURCE, base({ [key]: value })), 'StringExpected', `${message} on TransformOptions.${key}`);
  }
  // Array-likes are not arrays.
  expectError(() => transform(SOURCE, base({ builtIns: { length: 0 } })), 'ArrayExpected', 'Expected an array, got object on TransformOptions.builtIns');
});

test('renderer entries', () => {
  const R = ' on TransformOptions.renderers';
  const rows = [
    [[{ elements: [] }], 'InvalidArg', 'Missing field `name`' + R],
    [[{ name: 'dom' }], 'InvalidArg', 'Missing field `elements`' + R],
    [[{ name: 'dom', elements: undefined }], 'InvalidArg', 'Missing field `elements`' + R],
    [[{ name: 1, elements: [] }], 'StringExpected', 'Expected a string, got number on RendererOption.name' + R],
    [[{ name: null, elements: [] }], 'StringExpected', 'Expected a string, got null on RendererOption.name' + R],
    [[{ name: 'dom', moduleName: 1, elements: [] }], 'StringExpected', 'Expected a string, got number on RendererOption.moduleName' + R],
    [[{ name: 'dom', elements: 'div' }], 'ArrayExpected', 'Expected an array, got string on RendererOption.elements' + R],
    [[{ name: 'dom', elements: ['div', 1] }], 'StringExpected', 'Expected a string, got number at index 1 on RendererOption.elements' + R],
    [[1], 'ObjectExpected', 'Expected an object, got number at index 0' + R],
    [[{ name: 'dom', elements: [] }, null], 'ObjectExpected', 'Expected an object, got null at index 1' + R],
    // The name is read (and missing) before the elements are looked at.
    [[{ moduleName: 1 }], 'InvalidArg', 'Missing field `name`' + R],
  ];
  for (const [renderers, code, message] of rows) {
    // Validated in every mode, although only "dynamic" uses them.
    for (const generate of ['dom', 'ssr', 'universal', 'dynamic']) {
      expectError(() => transform(SOURCE, base({ generate, renderers })), code, message);
    }
  }
  const fine = [{ name: 'DOM', elements: [] }, { name: 'dom', moduleName: 'r-web', elements: ['div'] }, { name: 'dom', elements: [] }];
  for (const generate of ['dom', 'ssr', 'universal', 'dynamic']) {
    assert.equal(typeof transform(SOURCE, base({ generate, renderers: fine })).code, 'string');
  }
});

test('keys are read in order, once each, and reading stops at the first failure', () => {
  const record = (target, log) => new Proxy(target, { get: (o, k) => (log.push(k), o[k]) });
  const log = [];
  transform(SOURCE, record(base(), log));
  assert.deepEqual(log, KEYS.map((k) => k.key));

  const short = [];
  assert.throws(() => transform(SOURCE, record(base({ sourceMap: 'yes' }), short)));
  assert.deepEqual(short, ['filename', 'moduleName', 'generate', 'hydratable', 'dev', 'sourceMap']);

  const inner = [];
  transform(SOURCE, base({ renderers: [record({ name: 'dom', elements: [] }, inner)] }));
  assert.deepEqual(inner, ['name', 'moduleName', 'elements']);
});

test('conversion errors come first; the first wrong key wins', () => {
  const rows = [
    [SOURCE, { hydratable: 1, dev: 1 }, 'BooleanExpected', 'Expected a boolean, got number on TransformOptions.hydratable'],
    [SOURCE, { renderers: 1, filename: 1 }, 'StringExpected', 'Expected a string, got number on TransformOptions.filename'],
    // before the file name, the syntax error, moduleName and generate
    ['let a = (;', { filename: 'App', generate: 'html', dev: 1 }, 'BooleanExpected', 'Expected a boolean, got number on TransformOptions.dev'],
    [SOURCE, { filename: 'App.txt', renderers: [{ name: 'x' }] }, 'InvalidArg', 'Missing field `elements` on TransformOptions.renderers'],
  ];
  for (const [code, options, status, message] of rows) expectError(() => transform(code, options), status, message);
});

test('the source text must be a string; then the options are not read', () => {
  const trap = { get filename() { throw new Error('options read'); } };
  for (const args of [[], [undefined], [1, trap], [null], [{ toString: () => SOURCE }], [Buffer.from(SOURCE)]]) {
    const e = thrown(() => transform(...args));
    assert.equal(e.code, 'StringExpected');
    assert.match(e.message, /^Expected a string/);
  }
});

test('options: undefined and null mean none; other non-objects are refused', () => {
  for (const options of [undefined, null]) {
    expectError(() => transform(JSX_SOURCE, options), 'GenericFailure', MODULE_NAME_MESSAGE);
  }
  expectError(() => transform(JSX_SOURCE), 'GenericFailure', MODULE_NAME_MESSAGE);
  expectError(() => transform(JSX_SOURCE, {}), 'GenericFailure', MODULE_NAME_MESSAGE);
  expectError(() => transform(SOURCE, 'r-dom'), 'ObjectExpected', 'Expected an object for the options, got string');
  expectError(() => transform(SOURCE, 5), 'ObjectExpected', 'Expected an object for the options, got number');
  // Further arguments are ignored.
  assert.deepEqual(transform(SOURCE, base(), 'extra'), transform(SOURCE, base()));
});

test('a throwing getter is rethrown as it is', () => {
  const boom = new RangeError('from the getter');
  const options = { moduleName: 'r', get dev() { throw boom; } };
  assert.equal(thrown(() => transform(SOURCE, options)), boom);
  const entry = { get name() { throw boom; }, elements: [] };
  assert.equal(thrown(() => transform(SOURCE, base({ renderers: [entry] }))), boom);
});

test('the pipeline failures, in order', () => {
  const syntax = thrown(() => transform('let a = (;', base()));
  assert.equal(syntax.code, 'GenericFailure');
  assert.ok(syntax.message.length > 0);
  assert.doesNotMatch(syntax.message, /\d+:\d+|\n/, 'the diagnostic text only, no position or code frame');
  assert.deepEqual(syntax.loc, { line: 1, column: 10 });

  const rows = [
    ['file name without a name', SOURCE, { filename: '' }, FILE_NAME_MESSAGE],
    ['folder as file name', SOURCE, { filename: 'src/' }, FILE_NAME_MESSAGE],
    ['no extension', SOURCE, { filename: 'App' }, EXTENSION_MESSAGE],
    ['unlisted extension', SOURCE, { filename: 'App.txt' }, EXTENSION_MESSAGE],
    ['file name before syntax', 'let a = (;', { filename: 'App.vue' }, EXTENSION_MESSAGE],
    ['syntax before moduleName', 'let a = (;', {}, syntax.message],
    ['syntax before moduleName, no options', 'let a = (;', undefined, syntax.message],
    ['syntax before generate', 'let a = (;', { moduleName: 'r', generate: 'html' }, syntax.message],
    ['moduleName absent', JSX_SOURCE, { generate: 'html' }, MODULE_NAME_MESSAGE],
    ['generate in capitals', JSX_SOURCE, { moduleName: 'r', generate: 'DOM' }, MODE_MESSAGE],
    ['generate with blanks', JSX_SOURCE, { moduleName: 'r', generate: ' dom ' }, MODE_MESSAGE],
    ['generate empty', JSX_SOURCE, { moduleName: 'r', generate: '' }, MODE_MESSAGE],
    // A lowering failure: the error slot's text, status name included, and only the first one.
    ['generate before lowering', LOWERING_SOURCE, { moduleName: 'r', generate: 'html' }, MODE_MESSAGE],
    ['lowering failure', LOWERING_SOURCE, { moduleName: 'r' }, USE_NAME_SLOT],
    ['first lowering failure only', 'const a = <div use:a-b on:x="1" />;\n', { moduleName: 'r' }, USE_NAME_SLOT],
  ];
  for (const [name, code, options, message] of rows) {
    const e = expectError(() => transform(code, options), 'GenericFailure', message);
    // Syntax errors and lowering failures are about a place in the source; the others are not.
    assert.equal('loc' in e, message === syntax.message || message === USE_NAME_SLOT, name);
  }
});

test('JSX parses for .jsx, .tsx and no file name only', () => {
  const code = 'const a = 1;\nconst b = <div />;\n';
  for (const filename of [undefined, 'App.jsx', 'App.tsx', 'src/deep/App.tsx']) {
    assert.equal(typeof transform(code, base({ filename })).code, 'string', String(filename));
  }
  for (const filename of ['App.js', 'App.mjs', 'App.cjs', 'App.ts', 'App.mts', 'App.cts']) {
    const e = thrown(() => transform(code, base({ filename })));
    assert.equal(e.code, 'GenericFailure', filename);
    assert.equal(e.loc.line, 2, filename);
  }
});

test('the result object', () => {
  const plain = transform('', base());
  assert.deepEqual(Object.keys(plain), ['code']);
  assert.equal(plain.code, '');
  assert.equal('map' in transform(SOURCE, base({ sourceMap: false })), false);
  const mapped = transform(SOURCE, base({ sourceMap: true }));
  assert.deepEqual(Object.keys(mapped), ['code', 'map']);
  assert.equal(Object.getPrototypeOf(mapped), Object.prototype);
  for (const key of ['code', 'map']) {
    const d = Object.getOwnPropertyDescriptor(mapped, key);
    assert.deepEqual([typeof d.value, d.writable, d.enumerable, d.configurable], ['string', true, true, true]);
  }
});

test('"dynamic" without an entry named "dom" is "universal"', () => {
  const universal = transform(JSX_SOURCE, base({ generate: 'universal' }));
  for (const renderers of [undefined, [], [{ name: 'DOM', elements: ['div'] }, { name: 'canvas', elements: ['rect'] }]]) {
    assert.deepEqual(transform(JSX_SOURCE, base({ generate: 'dynamic', renderers })), universal);
  }
});

test('"dynamic": the "dom" entry\'s moduleName serves the DOM side only', () => {
  const code = 'const a = <div>{x}</div>;\nconst b = <rect>{y}</rect>;\n';
  const imports = (options) => {
    const out = {};
    for (const [, helper, module] of transform(code, options).code.matchAll(/^import \{ (\w+) as [\w$]+ \} from "([^"]+)";$/gm)) {
      (out[module] ??= new Set()).add(helper);
    }
    return out;
  };
  const base = { moduleName: 'r-universal', generate: 'dynamic' };
  const own = imports({ ...base, renderers: [{ name: 'canvas', elements: [] }, { name: 'dom', moduleName: 'r-dom', elements: ['div'] }] });
  assert.deepEqual(Object.keys(own).sort(), ['r-dom', 'r-universal']);
  assert.ok(own['r-dom'].has('template'));
  assert.ok(own['r-universal'].has('createElement'));
  assert.ok(!own['r-universal'].has('template'));
  const shared = imports({ ...base, renderers: [{ name: 'dom', elements: ['div'] }] });
  assert.deepEqual(Object.keys(shared), ['r-universal']);
  assert.ok(shared['r-universal'].has('template') && shared['r-universal'].has('createElement'));
});
