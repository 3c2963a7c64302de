import type { TransformOptions } from './index.js';

/** A module id filter entry: a regular expression, a glob (`src/**\/*.tsx`) or a predicate. */
export type FilterPattern = RegExp | string | ((id: string) => boolean) | ReadonlyArray<RegExp | string | ((id: string) => boolean)>;

/** The plugin's options: every compiler option, plus the module filters. */
export interface JsxCompilerPluginOptions extends Omit<TransformOptions, 'filename'> {
  /** The module the compiled code imports its runtime helpers from. Required. */
  moduleName: string;
  /** Modules to compile. Default: files ending in `.jsx` or `.tsx`. */
  include?: FilterPattern;
  /** Modules to leave alone. Default: anything inside `node_modules`. */
  exclude?: FilterPattern;
}

/** The plugin object (Vite's `Plugin` and Rollup's `Plugin` shapes: name, enforce, config, configResolved, transform). */
export interface JsxCompilerPlugin {
  name: string;
  enforce: 'pre';
  config(): { esbuild: { jsx: 'preserve' } };
  configResolved(config: { mode?: string; build?: { ssr?: unknown } }): void;
  transform(code: string, id: string, options?: { ssr?: boolean }): { code: string; map: object | null } | null;
}

/**
 * Compiles `.jsx` and `.tsx` modules before every other plugin: `generate` is `"ssr"` in a server
 * build and `"dom"` otherwise, `dev` follows the mode, TypeScript is stripped, and a source map is
 * returned (each can be overridden by giving the option).
 */
export function jsxCompiler(options: JsxCompilerPluginOptions): JsxCompilerPlugin;
export default jsxCompiler;
