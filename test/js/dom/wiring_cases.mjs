// Components whose generated code must reach the right nodes: every node reference is taken before
// an insert changes the element's children (the test runtime places inserted values at once), and
// walks on wide elements start from the nearest named sibling. Same form as components.mjs.
import assert from 'node:assert/strict';
import { inPage } from '../lib/browser.mjs';

const click = (selector, index = 0) => inPage((m, box, selector, index) => box.querySelectorAll(selector)[index].click(), selector, index);

const row = (n, cls) => Array.from({ length: n }, (_, i) => `<li class="${cls}">${i}</li>`).join('');

export const wiring = [
  {
    name: 'handler, attribute and ref after a component reach their own nodes',
    source:
      'export const log = []; export const [t, setT] = createSignal("a"); function pay() { log.push("pay"); }' +
      'let field; export function fieldTag() { return field.tagName; } function Badge() { return <span>new</span>; }' +
      'function App() { return <div><Badge/><button onClick={pay} title={t()}>Pay</button><input ref={field}/></div>; }',
    html: '<div><span>new</span><button title="a">Pay</button><input></div>',
    check: (m) => assert.equal(m.fieldTag(), 'INPUT'),
    steps: [
      { run: click('button'), html: '<div><span>new</span><button title="a">Pay</button><input></div>', log: ['pay'] },
      { run: click('span'), html: '<div><span>new</span><button title="a">Pay</button><input></div>', log: ['pay'] },
      { run: (m) => m.setT('b'), html: '<div><span>new</span><button title="b">Pay</button><input></div>' },
    ],
  },
  {
    name: 'two inserts before one node keep their order',
    source: 'function Comp() { return <b>c</b>; } function App() { return <div>{x()}<Comp/>text</div>; }',
    html: '<div>X<b>c</b>text</div>',
  },
  {
    name: 'an element after an insert gets its own children',
    source:
      'export const [a, setA] = createSignal("1"); export const [b, setB] = createSignal("2");' +
      'function App() { return <div>{a()}<p>{b()}</p>{x()}<i title={b()}/></div>; }',
    html: '<div>1<p>2</p>X<i title="2"></i></div>',
    steps: [
      { run: (m) => m.setA('one'), html: '<div>one<p>2</p>X<i title="2"></i></div>' },
      { run: (m) => m.setB('two'), html: '<div>one<p>two</p>X<i title="two"></i></div>' },
    ],
  },
  {
    name: 'inserts between texts and elements in one parent',
    source:
      'function C() { return <u>c</u>; } export const [n, setN] = createSignal(1);' +
      'function App() { return <p>a{n()}b<C/><i>{n()}</i>{x()}<s/>{[y(), "!"]}</p>; }',
    html: '<p>a1b<u>c</u><i>1</i>X<s></s>Y!</p>',
    steps: [{ run: (m) => m.setN(2), html: '<p>a2b<u>c</u><i>2</i>X<s></s>Y!</p>' }],
  },
  {
    name: 'a wide list reaches every sibling after an insert',
    source:
      'export const [c, setC] = createSignal("a"); function Head() { return <li>head</li>; }' +
      `function App() { return <ul><Head/>${Array.from({ length: 40 }, (_, i) => `<li class={c()}>${i}</li>`).join('')}</ul>; }`,
    html: `<ul><li>head</li>${row(40, 'a')}</ul>`,
    steps: [{ run: (m) => m.setC('b'), html: `<ul><li>head</li>${row(40, 'b')}</ul>` }],
  },
  {
    name: 'wide list with static siblings between dynamic ones',
    source:
      'export const log = []; function App() { return <ol>{x()}' +
      Array.from({ length: 12 }, (_, i) => `<li>s</li><li onClick={() => log.push(${i})}>${i}</li>`).join('') +
      '</ol>; }',
    html: `<ol>X${Array.from({ length: 12 }, (_, i) => `<li>s</li><li>${i}</li>`).join('')}</ol>`,
    steps: [
      { run: click('li', 1), html: `<ol>X${Array.from({ length: 12 }, (_, i) => `<li>s</li><li>${i}</li>`).join('')}</ol>`, log: [0] },
      { run: click('li', 23), html: `<ol>X${Array.from({ length: 12 }, (_, i) => `<li>s</li><li>${i}</li>`).join('')}</ol>`, log: [0, 11] },
    ],
  },
  {
    name: 'hydratable development walkers after an insert',
    source: 'function C() { return <em>c</em>; } function App() { return <div><C/><b>{x()}</b>t<span title={y()}>s</span></div>; }',
    options: { hydratable: true, dev: true },
    html: '<div><em>c</em><b>X</b>t<span title="Y">s</span></div>',
  },
];
