'use strict';
// The real-code corpus: files of packages installed from npm as devDependencies of the root
// package.json, with exact versions so that every run sees the same bytes. Nothing here is
// committed but this list.
//
// Each entry: the package, a glob over its files (and optionally one of files to leave out) (`*` within a folder, `**/` across folders,
// `[A-F]` classes), the language ("js" or "jsx": JSX sources published with a .js name are parsed
// as JSX), and the source type when the package needs one ("script" for CommonJS builds); without
// it, each file is read as a module, or as a script when it does not parse as a module.

module.exports = [
  // Utility functions, one ES module each, written by hand: plain ES5-style code with ES exports.
  { package: 'lodash-es', files: '*.js', lang: 'js' },
  // A large hand-written code base of classes, getters, typed arrays, and shader sources in
  // template literals; some non-ASCII text in comments and strings.
  { package: 'three', files: 'src/**/*.js', lang: 'js' },
  // Compiled but not minified ES2015+ modules: generators, classes, spread.
  { package: 'rxjs', files: 'dist/esm/**/*.js', lang: 'js' },
  // React DOM's development builds: very long CommonJS scripts with hoisted functions.
  { package: 'react-dom', files: 'cjs/react-dom{,-server.browser}.development.js', lang: 'js', sourceType: 'script' },
  // A schema library's ES module build: classes, private-ish fields, regular expressions.
  { package: 'yup', files: 'index.esm.js', lang: 'js' },
  // A JavaScript parser and a code generator, compiled to modern JavaScript: big switch
  // statements, labelled loops, classes with many methods.
  { package: '@babel/parser', files: 'lib/index.js', lang: 'js' },
  { package: '@babel/generator', files: 'lib/**/*.js', lang: 'js' },
  // An HTTP client written for current Node.js: CommonJS with private fields and methods, static
  // blocks, `??=`, optional chaining, async iteration. Its embedded WebAssembly (base64 strings)
  // is left out.
  { package: 'undici', files: 'lib/**/*.js', exclude: 'lib/{llhttp,milo}/*.js', lang: 'js' },

  // JSX: a UI kit that publishes its hand-written JSX sources (src/), with spread attributes,
  // conditional rendering, namespaced-free components and static class fields.
  // Its folder index files are left out: they use the `export default from "./X"` proposal.
  { package: 'semantic-ui-react', files: 'src/**/*.js', exclude: '**/index.js', lang: 'jsx' },
  // An icon set published as JSX sources: small components with SVG markup, template-literal
  // class names and spread props. The first two letters of the alphabet are enough.
  { package: 'react-material-icon-svg', files: 'lib/[A-B]*.js', lang: 'jsx' },
];
