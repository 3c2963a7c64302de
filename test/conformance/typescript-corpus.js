'use strict';
// The TypeScript corpus: files of packages installed from npm as devDependencies of the root
// package.json (exact versions in package-lock.json). Each entry: the package, a glob over its files
// (`*` within a folder, `**/` across folders, `{a,b}` alternatives) and optionally one to leave out.
// The language comes from each file's name: ".d.ts" declaration files, ".ts", ".tsx" with JSX.

module.exports = [
  // The compiler's own declaration files of the JavaScript and DOM libraries: every construct of
  // declaration files (interfaces with overloads, generics with defaults and constraints, global
  // augmentations, "declare var", intrinsic string types, mapped and conditional types).
  { package: 'typescript', files: 'lib/*.d.ts' },
  // The compiler itself as one large JavaScript file (read as TypeScript).
  { package: 'typescript', files: 'lib/typescript.js', lang: 'ts' },
  // An observable library published with its hand-written sources: overloads, generics with
  // variadic tuples, classes with parameter properties, type guards, namespaces of operators.
  { package: 'rxjs', files: 'src/**/*.ts' },
  // A schema library's sources: deeply generic types, conditional and mapped types with "as"
  // clauses, template literal types, abstract classes, "satisfies".
  { package: 'zod', files: 'src/**/*.ts' },
  // A state-management toolkit's sources, with one React component file (.tsx): inferred generics,
  // assertion functions, declaration merging, overloaded hooks.
  { package: '@reduxjs/toolkit', files: 'src/**/*.{ts,tsx}' },
  // A data-fetching library's React bindings: components and hooks in .tsx with generic
  // arrow functions and type arguments on JSX elements.
  { package: '@tanstack/react-query', files: 'src/**/*.{ts,tsx}' },
];
