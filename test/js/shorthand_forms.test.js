// The shorthand forms mean what their longhand means: in every mode, an element or fragment written
// as an attribute value compiles exactly as the same element in braces, and a fragment among
// children compiles exactly as its children written in its place.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { transform } = require('../../index.js');

const modes = {
  dom: { moduleName: 'r' },
  ssr: { moduleName: 'r', generate: 'ssr' },
  universal: { moduleName: 'r', generate: 'universal' },
  dynamic: { moduleName: 'r', generate: 'dynamic', renderers: [{ name: 'dom', moduleName: 'r-dom', elements: ['div', 'b', 'i'] }] },
};

const pairs = [
  ['<div a=<b/>/>', '<div a={<b/>}/>'],
  ['<view a=<></>/>', '<view a={<></>}/>'],
  ['<div title="t" a=<b>{x}</b> c={d()}/>', '<div title="t" a={<b>{x}</b>} c={d()}/>'],
  ['<Comp a=<b/> c=<>x</>/>', '<Comp a={<b/>} c={<>x</>}/>'],
  ['<div {...p} a=<b/>/>', '<div {...p} a={<b/>}/>'],
  ['<div><>{x}<i/></><b/></div>', '<div>{x}<i/><b/></div>'],
  ['<view><><>{x}</><w/></>{y}</view>', '<view>{x}<w/>{y}</view>'],
  ['<Comp><>{x}<i/></></Comp>', '<Comp>{x}<i/></Comp>'],
  ['<><>{...a}</>{b}<></></>', '<>{...a}{b}</>'],
  ['<div><p><>{...items}</></p></div>', '<div><p>{...items}</p></div>'],
];

for (const [mode, options] of Object.entries(modes)) {
  test(`shorthand forms compile as their longhand: ${mode}`, () => {
    for (const [short, long] of pairs) {
      const compiled = (jsx) => transform(`const v = ${jsx};\n`, options).code;
      assert.equal(compiled(short), compiled(long), short);
    }
  });
}

// What has no meaning is refused at the attribute it is about.
test('refusals of the shorthand forms point at their attribute', () => {
  const source = 'const v = <div>\n  <p title="x" use:my-tip={t} on:click="go()"/>\n</div>;\n';
  for (const [mode, options] of Object.entries(modes)) {
    assert.throws(() => transform(source, { ...options, filename: 'a.jsx' }), (e) => {
      assert.equal(e.message.split('\n')[0], 'GenericFailure, A use: directive is named by an identifier, as in use:tooltip', mode);
      assert.deepEqual(e.loc, { line: 2, column: 16 }, mode);
      return true;
    });
  }
  for (const mode of ['dom', 'ssr']) {
    assert.throws(() => transform('const v = <b on:click="go()"/>;\n', modes[mode]), (e) => {
      assert.equal(e.message.split('\n')[0], 'GenericFailure, An on: or oncapture: listener takes an expression, as in on:click={handler}', mode);
      assert.deepEqual(e.loc, { line: 1, column: 14 }, mode);
      return true;
    });
  }
});
