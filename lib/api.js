'use strict';
// The package's functions over the native add-on: the arguments are checked and the options read
// here (lib/options.js), then handed to the add-on positionally.
const os = require('node:os');
const { readOptions, wantsMap, failure, typeName } = require('./options.js');

// Whether every character of `code` is at most U+00FF: the add-on then copies it out as Latin-1,
// one byte a character, instead of as UTF-16 that it narrows again. The engine answers at once for
// a one-byte string (a character class above U+00FF cannot match one) and stops at the first wide
// character of a two-byte string. The builtins are the ones found here, whatever replaces them later.
const WIDE = /[^\x00-\xff]/;
const exec = RegExp.prototype.exec;
const apply = Reflect.apply;
function latin1(code) {
  return apply(exec, WIDE, [code]) === null;
}

function sourceText(code) {
  if (typeof code !== 'string') throw failure('StringExpected', `Expected a string for the source text, got ${typeName(code)}`);
  return code;
}

function bind(addon) {
  const native = addon.transform;
  const takeMap = addon.takeMap;
  const nativeFiles = addon.transformFiles;

  // The add-on gives the code, and keeps the map it made for takeMap(), called at once: the object
  // is made here, where the engine builds it with one fixed shape.
  function transform(code, options) {
    sourceText(code);
    const o = readOptions(options);
    const out = native(code, o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8], latin1(code));
    return wantsMap(o[0]) ? { code: out, map: takeMap() } : { code: out };
  }

  // The number of threads: `threads` of the options, else every core.
  function threadCount(options) {
    const threads = options === undefined || options === null ? undefined : options.threads;
    if (threads === undefined) return Math.max(1, typeof os.availableParallelism === 'function' ? os.availableParallelism() : os.cpus().length);
    if (typeof threads !== 'number' || !Number.isInteger(threads) || threads < 1) {
      throw failure(typeof threads === 'number' ? 'InvalidArg' : 'NumberExpected',
        `Expected a positive integer, got ${typeof threads === 'number' ? threads : typeName(threads)} on TransformFilesOptions.threads`);
    }
    return Math.min(threads, 1024);
  }

  // Each file gives what `transform(file.code, { ...options, filename })` gives, where `filename`
  // is the file's own when it has one and the options' otherwise: a result, or the Error that call
  // would throw, in the file's place. Bad `files` or options reject the promise.
  function transformFiles(files, options) {
    let codes, names, latin1s, o, threads;
    try {
      if (!Array.isArray(files)) throw failure('ArrayExpected', `Expected an array for the files, got ${typeName(files)}`);
      o = readOptions(options);
      threads = threadCount(options);
      const n = files.length;
      codes = new Array(n);
      names = new Array(n);
      latin1s = new Uint8Array(n);
      for (let i = 0; i < n; i++) {
        const file = files[i];
        if (typeof file !== 'object' || file === null) {
          codes[i] = failure('ObjectExpected', `Expected an object for the file, got ${typeName(file)}`);
          continue;
        }
        const code = file.code;
        const filename = file.filename;
        if (typeof code !== 'string') codes[i] = failure('StringExpected', `Expected a string for the source text, got ${typeName(code)}`);
        else if (filename !== undefined && typeof filename !== 'string') {
          codes[i] = failure('StringExpected', `Expected a string, got ${typeName(filename)} on TransformOptions.filename`);
        } else {
          codes[i] = code;
          names[i] = filename === undefined ? o[1] : filename;
          latin1s[i] = latin1(code) ? 1 : 0;
        }
      }
    } catch (error) {
      return Promise.reject(error);
    }
    if (codes.length === 0) return Promise.resolve([]);
    // Entries that failed here are Errors already, in their places; the add-on hands over the
    // others in runs of (index, code or Error, map or undefined).
    const out = new Array(codes.length);
    for (let i = 0; i < codes.length; i++) if (typeof codes[i] !== 'string') out[i] = codes[i];
    const receive = (...values) => {
      for (let i = 0; i < values.length; i += 3) {
        const code = values[i + 1];
        const map = values[i + 2];
        out[values[i]] = typeof code !== 'string' ? code : map === undefined ? { code } : { code, map };
      }
    };
    const done = nativeFiles(codes, names, Math.min(threads, codes.length), receive, o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8], latin1s);
    return done.then(() => out);
  }

  return { transform, transformFiles };
}

module.exports = { bind };
