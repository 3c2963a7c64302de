/**
 * A JSX compiler for fine-grained reactive rendering runtimes: every JSX element, fragment and
 * component use becomes plain JavaScript that calls the helpers of the runtime named by
 * `moduleName`.
 */

/** One entry of {@link TransformOptions.renderers}. */
export interface RendererOption {
  /** The renderer's name. Required. The entry named exactly `"dom"` is the DOM side of `"dynamic"` mode. */
  name: string;
  /** The module the renderer's helpers come from. Default: the top-level `moduleName`. */
  moduleName?: string;
  /** Tag names of the native elements this renderer builds. Required. */
  elements: string[];
}

/**
 * Options of {@link transform}. Every key may be left out or set to `undefined`; any other value
 * (including `null`) must have the key's type exactly, or the call throws.
 */
export interface TransformOptions {
  /** Name of the source file: decides JS or TS, JSX or not (`.jsx`, `.tsx`), and names the map's source. Default: none (parsed as `.tsx`; the map's source is `"input.jsx"`). */
  filename?: string;
  /** Module the generated code imports its runtime helpers from. Required: the call throws without it. */
  moduleName?: string;
  /** Output mode: `"dom"`, `"ssr"`, `"universal"` or `"dynamic"` (exact spelling). Default: `"dom"`. */
  generate?: 'dom' | 'ssr' | 'universal' | 'dynamic';
  /** Emit hydration support (DOM and SSR). Default: `false`. */
  hydratable?: boolean;
  /** Development checks in the generated DOM code. Default: `false`. */
  dev?: boolean;
  /** Return a Source Map revision 3 JSON as `map`. Default: `false`. */
  sourceMap?: boolean;
  /** Pass the reactive context to custom elements. Default: `true`. */
  contextToCustomElements?: boolean;
  /** Delegate the events of the built-in list (and `delegatedEvents`) to the document. Default: `true`. */
  delegateEvents?: boolean;
  /** Event names delegated in addition to the built-in list. Default: `[]`. */
  delegatedEvents?: string[];
  /** Leave out attribute quotes in templates where HTML allows it. Default: `true`. */
  omitQuotes?: boolean;
  /** Leave out the blanks between template attributes where HTML allows it. Default: `true`. */
  omitAttributeSpacing?: boolean;
  /** Write static `style` values into the template markup. Default: `true`. */
  inlineStyles?: boolean;
  /** Wrap dynamic DOM updates in `effect` calls. Default: `true`. */
  effectWrapper?: boolean;
  /** Wrap conditional expressions in children and attributes in memos. Default: `true`. */
  wrapConditionals?: boolean;
  /** Use `memo` for conditions. Default: `true`. */
  memoWrapper?: boolean;
  /** Comment marker that makes a component prop value static. Default: `"@static"`. */
  staticMarker?: string;
  /** Leave out closing tags of nested elements where HTML allows it. Default: `false`. */
  omitNestedClosingTags?: boolean;
  /** Leave out the closing tags at the end of a template. Default: `true`. */
  omitLastClosingTag?: boolean;
  /** Component names imported from the runtime module instead of taken from scope. Default: `[]`. */
  builtIns?: string[];
  /** Renderers of `"dynamic"` mode (validated in every mode). Default: `[]`. */
  renderers?: RendererOption[];
  /**
   * TypeScript syntax in the output: `"preserve"` keeps it; `"strip"` removes types and lowers
   * enums, namespaces and parameter properties to JavaScript (no type checking; decorators kept
   * as written). Any other string throws. Default: `"preserve"`.
   */
  typescript?: 'preserve' | 'strip';
}

/** The result of {@link transform}. */
export interface TransformResult {
  /** The generated program. */
  code: string;
  /** Source Map revision 3 JSON; the property exists only when `sourceMap` is `true`. */
  map?: string;
}

/**
 * The error thrown by {@link transform}: `code` is the status name (`"GenericFailure"` for every
 * refusal of the compiler, or a conversion status such as `"StringExpected"`), `message` the text.
 * An error about a place in the source (a syntax error, or a lowering failure, placed at the JSX
 * element or fragment it is about) also carries `loc`, `frame` and, when the call named a file,
 * `filename`.
 */
export interface TransformError extends Error {
  code: string;
  /** 1-based line, and 1-based column in UTF-16 units; a byte order mark at the start is not counted. */
  loc?: { line: number; column: number };
  /** The `filename` option of the call, on an error that has `loc`. */
  filename?: string;
  /**
   * The line before, the line and the line after, numbered, with a caret under the column; tabs
   * expanded, wide characters counted as two columns, control characters shown as symbols, long
   * lines cut around the column. No colour, no trailing newline.
   */
  frame?: string;
}

/**
 * Compiles one source file. Synchronous; every call is independent, and calls from several worker
 * threads at once are safe. Throws a {@link TransformError} on any failure.
 */
export function transform(code: string, options?: TransformOptions | null): TransformResult;

/** One source of {@link transformFiles}. */
export interface TransformFile {
  /** The source text. */
  code: string;
  /** The file's name, as {@link TransformOptions.filename}. Default: the options' `filename`. */
  filename?: string;
}

/** Options of {@link transformFiles}: those of {@link transform}, shared by every file, and the thread count. */
export interface TransformFilesOptions extends TransformOptions {
  /** Native threads that compile the files (a positive integer). Default: one per core (`os.availableParallelism()`). */
  threads?: number;
}

/**
 * Compiles many source files on a pool of native threads, off the JavaScript thread. The promise
 * gives one entry per file, in order: what `transform(file.code, { ...options, filename })` would
 * return (`filename` being the file's own, else the options'), or the {@link TransformError} it
 * would throw, in the file's place (one bad file never hides the others). A malformed entry (not
 * an object) gets an `ObjectExpected` error in its place. The promise rejects only when `files`
 * is not an array or the options are wrong (with the error `transform` would throw).
 */
export function transformFiles(files: readonly TransformFile[], options?: TransformFilesOptions | null): Promise<Array<TransformResult | TransformError>>;
